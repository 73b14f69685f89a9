#pragma once

#include <string>
#include <string_view>

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

// A text shown in the world (at its node) or on the screen (in its node's UiElement rectangle).
// Setting a text that fits the reserved room allocates nothing.
class TextLabel : public Component {
    BRIMFUL_COMPONENT(TextLabel)
public:
    static constexpr std::size_t kReservedRoom = 64;

    Vec2 m_RectSize{1, 0.5f}; // world labels: the box the text is fitted into, world units
    float m_FontSize = 0.5f;  // world units, or canvas units for screen labels
    ColorRgba m_Color{1, 1, 1, 1};
    bool m_WorldSpace = true;
    int m_Alignment = 0; // -1 left, 0 centre, 1 right

    TextLabel() { m_Text.reserve(kReservedRoom); }
    void Describe(FieldVisitor& v) override {
        v.Visit("m_Text", m_Text);
        v.Visit("m_RectSize", m_RectSize);
        v.Visit("m_FontSize", m_FontSize);
        v.Visit("m_Color", m_Color);
        v.Visit("m_WorldSpace", m_WorldSpace);
        v.Visit("m_Alignment", m_Alignment);
    }
    std::string_view Text() const { return m_Text; }
    void SetText(std::string_view text) {
        m_Text.assign(text.data(), text.size());
        ++m_Version;
    }
    Vec2 RectSize() const { return m_RectSize; }
    void SetRectSize(Vec2 size) { m_RectSize = size; }
    unsigned Version() const { return m_Version; }

private:
    std::string m_Text;
    unsigned m_Version = 0;
};

} // namespace brimful

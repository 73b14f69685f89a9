#pragma once

#include <string>

#include "platform/Vec.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace brimful {

// A tinted 2D sprite in the world, a unit square scaled by the node.
class SpriteView : public Component {
    BRIMFUL_COMPONENT(SpriteView)
public:
    Sprite* m_Sprite = nullptr; // none draws a plain rounded panel
    ColorRgba m_Color{1, 1, 1, 1};
    int m_SortOrder = 0;

    void Describe(FieldVisitor& v) override {
        v.Visit("m_Sprite", m_Sprite);
        v.Visit("m_Color", m_Color);
        v.Visit("m_SortOrder", m_SortOrder);
    }
    ColorRgba Color() const { return m_Color; }
    void SetColor(ColorRgba color) { m_Color = color; }
};

} // namespace brimful

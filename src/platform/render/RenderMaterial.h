#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Vec.h"

namespace brimful {

// A shared material: every view that names it shows a change at once. Colours are named
// properties ("_BaseColor"); changing an existing property allocates nothing.
class RenderMaterial {
public:
    explicit RenderMaterial(std::string name, ColorRgba baseColor = {1, 1, 1, 1}) : m_Name(std::move(name)) {
        SetColor("_BaseColor", baseColor);
    }
    const std::string& Name() const { return m_Name; }

    void SetColor(std::string_view property, ColorRgba color) {
        for (auto& [name, value] : m_Colors)
            if (name == property) {
                value = color;
                ++m_Version;
                return;
            }
        m_Colors.emplace_back(std::string(property), color);
        ++m_Version;
    }
    ColorRgba GetColor(std::string_view property) const {
        for (const auto& [name, value] : m_Colors)
            if (name == property) return value;
        return {1, 1, 1, 1};
    }
    ColorRgba BaseColor() const { return GetColor("_BaseColor"); }
    Vec2 MainTextureScale() const { return m_MainTextureScale; }
    void SetMainTextureScale(Vec2 scale) {
        m_MainTextureScale = scale;
        ++m_Version;
    }
    // Name of the texture drawn with this material, if any ("dashes", "stripes").
    const std::string& Texture() const { return m_Texture; }
    void SetTexture(std::string texture) { m_Texture = std::move(texture); }
    unsigned Version() const { return m_Version; }

private:
    std::string m_Name;
    std::vector<std::pair<std::string, ColorRgba>> m_Colors;
    Vec2 m_MainTextureScale{1, 1};
    std::string m_Texture;
    unsigned m_Version = 0;
};

} // namespace brimful

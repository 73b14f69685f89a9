#pragma once

#include <vector>

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class Level;
class RenderMaterial;

// Repaints the walls and the balls at every level change: a wall colour other than the last one,
// and a ball colour other than the walls'.
class RandomColorChanger : public Component {
    BRIMFUL_COMPONENT(RandomColorChanger)
public:
    // A list that cannot supply a different colour would be drawn from for ever; after this many
    // draws the last candidate stands.
    static constexpr int kMaxDraws = 64;

    // Configured.
    RenderMaterial* m_WallsMat = nullptr;
    RenderMaterial* m_BallsMat = nullptr;
    std::vector<ColorRgba> m_PossibleColorsWalls{ColorRgba{1, 1, 1, 1}};
    std::vector<ColorRgba> m_PossibleColorsBalls{ColorRgba{1, 1, 1, 1}};
    ColorRgba m_CurrentColorWall{0, 0, 0, 0};

    void Describe(FieldVisitor& v) override;

protected:
    void OnEnabled() override;

private:
    void OnLevelChange(Level& level);
    // Draws from the list while the candidate is the same colour as the one to avoid.
    ColorRgba DrawOther(ColorRgba candidate, ColorRgba avoid, const std::vector<ColorRgba>& colors);
};

} // namespace brimful

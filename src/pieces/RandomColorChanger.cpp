/*
 * Subscribes to the level-change event when enabled and answers each event with two draws, walls
 * first and balls second, writing the results to the materials' "_BaseColor". The wall colour is
 * kept from one event to the next, while the ball colour is not stored. Describe states what the
 * draws need from the two lists.
 */
#include "pieces/RandomColorChanger.h"

#include <algorithm>

#include "core/EventsManager.h"
#include "platform/Engine.h"
#include "platform/render/RenderMaterial.h"

namespace brimful {

void RandomColorChanger::Describe(FieldVisitor& v) {
    v.Visit("m_WallsMat", m_WallsMat);
    v.Visit("m_BallsMat", m_BallsMat);
    const auto differs = [](const std::vector<ColorRgba>& colors, const ColorRgba& from) {
        return std::any_of(colors.begin(), colors.end(),
                           [&](const ColorRgba& c) { return !ColorRgba::Same(c, from); });
    };
    v.Field("m_PossibleColorsWalls", m_PossibleColorsWalls)
        .Require([&](const auto& walls) { return !walls.empty() && differs(walls, walls.front()); },
                 "at least two different colours");
    v.Field("m_PossibleColorsBalls", m_PossibleColorsBalls)
        .Require(
            [&](const auto& balls) {
                // Any wall colour may come up, so the balls need an alternative to each one: walls
                // of red and blue with only red balls fail, as no ball colour differs from red.
                return std::all_of(m_PossibleColorsWalls.begin(), m_PossibleColorsWalls.end(),
                                   [&](const ColorRgba& wall) { return differs(balls, wall); });
            },
            "a colour that differs from every wall colour");
    v.Visit("m_CurrentColorWall", m_CurrentColorWall);
}

void RandomColorChanger::OnEnabled() {
    Listen(EventsManager::Instance->LevelChange(), &RandomColorChanger::OnLevelChange);
}

ColorRgba RandomColorChanger::DrawOther(ColorRgba candidate, ColorRgba avoid,
                                        const std::vector<ColorRgba>& colors) {
    if (colors.empty()) return candidate;
    Random& random = GetEngine().GetRandom();
    const int count = static_cast<int>(colors.size());
    // Both calls pass the colour to avoid as the first candidate, which forces at least one draw
    // from a non-empty list.
    for (int draw = 0; draw < kMaxDraws && ColorRgba::Same(candidate, avoid); ++draw)
        candidate = colors[static_cast<std::size_t>(random.Range(0, count))];
    return candidate;
}

void RandomColorChanger::OnLevelChange(Level&) {
    ColorRgba c = DrawOther(m_CurrentColorWall, m_CurrentColorWall, m_PossibleColorsWalls);
    // Stored before the balls are drawn, because their draw avoids this member.
    m_CurrentColorWall = c;
    if (m_WallsMat) m_WallsMat->SetColor("_BaseColor", c);
    c = DrawOther(c, m_CurrentColorWall, m_PossibleColorsBalls);
    if (m_BallsMat) m_BallsMat->SetColor("_BaseColor", c);
}

} // namespace brimful

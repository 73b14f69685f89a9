#pragma once

#include <string_view>

#include "platform/Vec.h"

namespace brimful {

// How a new piece's card moves: one loop of kLoopSeconds that the card's picture (drawn by the
// game's painters) and the label over its piece follow together. A phase runs from 0 up to 1
// through the loop; kStill is the still picture shown while motion is reduced, the piece at the
// moment that tells its story with the balls' way there traced.
struct PieceCardMotion {
    static constexpr float kLoopSeconds = 2.4f;
    static constexpr float kStill = 1.0f;

    // A falling ball meets a gate, a pad or a portal's mouth.
    static constexpr float kMeet = 0.38f;
    // The balls a wall stops, one by one, and the one that passes once it has broken.
    static constexpr float kWallHits[3] = {0.16f, 0.34f, 0.52f};
    static constexpr float kWallPasser = 0.6f;
    // The phases a still picture is drawn at, and the earlier ones its traced balls show.
    static constexpr float kStory = 0.62f;
    static constexpr float kTrace[2] = {0.12f, 0.3f};

    // The phase a still picture shows in place of kStill.
    static float Shown(float phase) { return phase >= kStill ? kStory : phase; }
    // Where a sliding gate or saw is along its rail, in card units (the card's half height is 1).
    static float SlideX(float phase);
    // How many balls a wall has stopped by a phase.
    static int WallHitsBy(float phase);
};

// The text a card shows on its piece (a gate's value, a wall's count) and where, in card units from
// the picture's centre. Empty for a piece without one.
struct PieceCardLabel {
    std::string_view text;
    Vec2 at;
};

// The label of the card of a kind of piece (its key), at a phase of the loop.
PieceCardLabel PieceCardLabelAt(std::string_view kind, float phase);

} // namespace brimful

/*
 * Works out a card's label, and where its sliding piece is, from the loop's phase alone, with no
 * state between calls, so that one phase gives one result.
 */
#include "screens/PieceCardMotion.h"

#include <cmath>

namespace brimful {

namespace {
constexpr float kSlideReach = 0.9f;
constexpr float kTwoPi = 6.2831853f;
// Indexed by WallHitsBy, 0 to 3, so it needs one entry more than kWallHits.
constexpr std::string_view kWallCounts[4] = {"-3", "-2", "-1", ""};
} // namespace

float PieceCardMotion::SlideX(float phase) {
    // Level with the falling ball's line (x 0) as the ball arrives.
    return kSlideReach * std::sin(kTwoPi * (Shown(phase) - kMeet));
}

int PieceCardMotion::WallHitsBy(float phase) {
    const float p = Shown(phase);
    int hits = 0;
    // Phase 0.4 is past 0.16 and 0.34, giving 2 and the label "-1"; the still picture's 0.62 gives
    // 3 and an empty label.
    for (const float at : kWallHits) hits += p >= at ? 1 : 0;
    return hits;
}

PieceCardLabel PieceCardLabelAt(std::string_view kind, float phase) {
    const float p = PieceCardMotion::Shown(phase);
    if (kind == "Gate") return {"X2", {0, 0}};
    if (kind == "HiddenGate") return {p < PieceCardMotion::kMeet ? "????" : "X3", {0, 0}};
    if (kind == "MovingGate") return {"X2", {PieceCardMotion::SlideX(phase), 0}};
    if (kind == "Wall") return {kWallCounts[PieceCardMotion::WallHitsBy(phase)], {0, -0.35f}};
    return {};
}

} // namespace brimful

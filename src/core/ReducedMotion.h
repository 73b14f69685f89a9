#pragma once

#include "core/PlayerProgression.h"

namespace brimful {

// The player's reduced-motion preference, read when something is about to move (at most once a
// frame from the store): shakes, punches, pulses, the level's entrance and busy particle bursts are
// calmed while it is on. A scene built without a player's record (a bench, a piece on its own)
// moves fully.
struct ReducedMotion {
    static bool IsOn() {
        PlayerProgression* record = PlayerProgression::Instance;
        return record != nullptr && record->IsMotionReducedThisFrame();
    }
};

} // namespace brimful

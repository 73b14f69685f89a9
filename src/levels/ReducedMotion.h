#pragma once

#include "core/PlayerProgression.h"

namespace brimful {

// The player's reduced-motion preference, read at the moment something is about to move: shakes,
// punches, pulses, the level's entrance and busy particle bursts are calmed while it is on. A scene
// built without a player's record (a bench, a piece on its own) moves fully.
struct ReducedMotion {
    static bool IsOn() {
        const PlayerProgression* record = PlayerProgression::Instance;
        return record != nullptr && record->GetReducedMotion();
    }
};

} // namespace brimful

#pragma once

namespace brimful {

// The easing curves of the level's entrance: from 0 at t = 0 to 1 at t = 1.
struct MotionCurves {
    // Fast, then slowing to rest.
    static constexpr float EaseOutCubic(float t) {
        const float u = 1 - t;
        return 1 - u * u * u;
    }
    // Passes 1 a little and comes back: a piece that lands and settles.
    static constexpr float EaseOutBack(float t) {
        constexpr float kOvershoot = 1.70158f;
        const float u = t - 1;
        return 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
    }
};

} // namespace brimful

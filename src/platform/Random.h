#pragma once

#include <cstdint>
#include <random>

#include "platform/Vec.h"

namespace brimful {

// The one seedable source of randomness; the same seed gives the same game.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : m_Engine(seed) {}
    void Seed(std::uint64_t seed) { m_Engine.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const std::uint64_t span =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(m_Engine() % span));
    }
    // Uniform real in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        const double unit = static_cast<double>(m_Engine()) / static_cast<double>(std::mt19937_64::max());
        return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
    }
    // A uniform point inside the unit circle.
    Vec2 InsideUnitCircle() {
        for (;;) {
            const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
            if (p.SqrLength() <= 1.0f) return p;
        }
    }

private:
    std::mt19937_64 m_Engine;
};

} // namespace brimful

#pragma once

#include <chrono>

namespace brimful {

// Keeps frames from running faster than the target rate when the swap does not wait for the
// display (no vsync, or a display faster than the target), and measures each frame's length.
class FramePacer {
public:
    // Sleeps out what is left of the current frame at the target rate (0 or less: no limit) and
    // returns the real seconds since the previous call; the first call returns one frame's length.
    double Pace(int targetFrameRate);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_Last{};
    bool m_Started = false;
};

} // namespace brimful

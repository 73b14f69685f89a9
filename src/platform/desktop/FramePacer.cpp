#include "platform/desktop/FramePacer.h"

#include <thread>

namespace brimful {

namespace {
// Waits this close to the deadline are left to the swap, so vsync and the sleep never fight.
constexpr std::chrono::microseconds kSlack{500};
} // namespace

double FramePacer::Pace(int targetFrameRate) {
    const auto period = targetFrameRate > 0 ? std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(1.0 / targetFrameRate))
                                            : Clock::duration::zero();
    if (!m_Started) {
        m_Started = true;
        m_Last = Clock::now();
        return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0;
    }
    const auto deadline = m_Last + period;
    if (Clock::now() + kSlack < deadline) std::this_thread::sleep_until(deadline);
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - m_Last).count();
    m_Last = now;
    return seconds;
}

} // namespace brimful

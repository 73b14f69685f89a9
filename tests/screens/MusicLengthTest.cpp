#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "progress/RealGameTest.h"

namespace brimful {
namespace {

// The game's tune, made from its recipe at load: over a minute of music before it comes round.
class MusicLengthTest : public testing::RealGameTest {};

TEST_F(MusicLengthTest, TheTunePlaysOverAMinuteBeforeItRepeats) {
    ASSERT_NO_FATAL_FAILURE(OpenAt(1));
    const SoundSource& source = *GetScene().FindPath("Screens/Music")->GetComponent<SoundSource>();
    ASSERT_NE(source.Clip(), nullptr);
    const SoundClip& tune = *source.Clip();
    EXPECT_TRUE(source.m_Loop);
    ASSERT_GE(tune.Seconds(), 60.0f);

    // No shift by a whole number of beats under a minute gives the same music again.
    const std::vector<float>& samples = tune.Samples();
    const double rate = static_cast<double>(samples.size()) / tune.Seconds();
    constexpr double kBeat = 0.625;
    for (int beats = 1; beats * kBeat < 60.0; ++beats) {
        const auto shift = static_cast<std::size_t>(std::lround(beats * kBeat * rate));
        float largest = 0;
        for (std::size_t i = 0; i + shift < samples.size(); i += 13)
            largest = std::max(largest, std::fabs(samples[i] - samples[i + shift]));
        EXPECT_GT(largest, 0.05f) << "the tune repeats after " << beats << " beats";
    }
}

} // namespace
} // namespace brimful

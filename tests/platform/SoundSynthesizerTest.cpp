/*
 * Compares synthesized sine tones with a reference computed by std::sin in double precision. The
 * test builds a clip from a JSON recipe, rebuilds the tone's phase sample by sample, and keeps the
 * largest difference found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSynthesizer.h"

namespace brimful {
namespace {

using nlohmann::json;

struct SweepCase {
    const char* name;
    double from, to, seconds;
    int rate;
};

class SineToneTest : public ::testing::TestWithParam<SweepCase> {};

// The sine is not the library's, for speed: every sample of a tone, steady or swept, still lies
// within float precision of the sine of the tone's phase.
TEST_P(SineToneTest, SamplesFollowTheSineOfTheTonesPhase) {
    const SweepCase& c = GetParam();
    // Full volume with no attack or release leaves the bare sine, so samples can be compared
    // without an envelope.
    const json recipe = {{"wave", "sine"}, {"seconds", c.seconds}, {"from", c.from}, {"to", c.to},
                         {"volume", 1},    {"attack", 0},          {"release", 0},   {"rate", c.rate}};
    const auto clip = SoundSynthesizer::Make("tone", recipe);
    const double rate = clip->SampleRate();
    ASSERT_EQ(clip->Samples().size(), static_cast<std::size_t>(c.seconds * rate));
    double phase = 0, worst = 0;
    for (std::size_t i = 0; i < clip->Samples().size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Adds this sample's share of a cycle, with the frequency moving evenly from start to end:
        // SweptDown is at 935 Hz halfway through. The phase advances before the sine is taken, so
        // the first sample of Steady lies at 440 / 44100 of a cycle, not at 0.
        phase += (c.from + (c.to - c.from) * (t / c.seconds)) / rate;
        const double expected = std::sin(2 * 3.14159265358979323846 * (phase - std::floor(phase)));
        worst = std::max(worst, std::fabs(clip->Samples()[i] - expected));
    }
    // Floats just below 1 lie about 6e-8 apart, so this allows little more than three such steps.
    EXPECT_LT(worst, 2e-7);
}

INSTANTIATE_TEST_SUITE_P(Tones, SineToneTest,
                         ::testing::Values(SweepCase{"Steady", 440, 440, 0.5, 44100},
                                           SweepCase{"SweptDown", 1760, 110, 0.5, 44100},
                                           SweepCase{"LowAtHalfRate", 55, 55, 1.0, 22050},
                                           SweepCase{"High", 11000, 9000, 0.2, 44100}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimful

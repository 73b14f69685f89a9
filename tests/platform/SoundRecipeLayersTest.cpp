/*
 * Checks how JSON sound recipes become samples when they have layers, a fixed length or a rate of
 * their own. The tests synthesize clips and compare their sizes, rates and chosen samples with
 * each other or with values worked out from the recipe.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSynthesizer.h"

namespace brimful {
namespace {

using nlohmann::json;

TEST(SoundRecipeLayersTest, LayersAreSummedSampleBySample) {
    const json low = {
        {"wave", "square"}, {"notes", {{200, 0.0, 0.1}}}, {"volume", 0.2}, {"attack", 0}, {"release", 0}};
    // A note is pitch, start and duration, the last two in seconds. This one ends at 0.15 s and
    // the low one at 0.1 s, so the sum is as long as this layer alone.
    const json high = {
        {"wave", "square"}, {"notes", {{300, 0.05, 0.1}}}, {"volume", 0.3}, {"attack", 0}, {"release", 0}};
    const auto a = SoundSynthesizer::Make("a", low);
    const auto b = SoundSynthesizer::Make("b", high);
    const auto both = SoundSynthesizer::Make("ab", json{{"layers", {low, high}}});
    ASSERT_EQ(both->Samples().size(), b->Samples().size());
    // Every 97th sample is enough of a check. Past its end the shorter clip counts as silence.
    for (std::size_t i = 0; i < both->Samples().size(); i += 97) {
        const float first = i < a->Samples().size() ? a->Samples()[i] : 0.0f;
        EXPECT_NEAR(both->Samples()[i], first + b->Samples()[i], 1e-6f) << "sample " << i;
    }
}

TEST(SoundRecipeLayersTest, ALoopKeepsItsExactLengthWhateverItsNotes) {
    // The notes end at 0.9 s, so a length of 0.5 cuts them short while the longer ones have to be
    // filled up with silence.
    const json notes = {{"wave", "sine"}, {"notes", {{440, 0.0, 0.5}, {660, 0.5, 0.4}}}};
    struct Case {
        double length;
    };
    for (const Case c : {Case{0.5}, Case{1.0}, Case{10.0}, Case{16.0}}) {
        SCOPED_TRACE(c.length);
        const auto clip = SoundSynthesizer::Make("loop", json{{"layers", {notes}}, {"length", c.length}});
        EXPECT_EQ(clip->Samples().size(), static_cast<std::size_t>(c.length * SoundSynthesizer::kSampleRate));
    }
    // Past the longest clip the length is held to it.
    const auto longest = SoundSynthesizer::Make("loop", json{{"layers", {notes}}, {"length", 60}});
    EXPECT_EQ(longest->Samples().size(), static_cast<std::size_t>(16 * SoundSynthesizer::kSampleRate));
}

TEST(SoundRecipeLayersTest, ATuneAtHalfTheRateKeepsItsSecondsAndPitch) {
    const json tune = {
        {"layers", {{{"wave", "sine"}, {"notes", {{441, 0.0, 2.0}}}, {"attack", 0}, {"release", 0}}}},
        {"length", 2.0},
        {"rate", 22050}};
    const auto clip = SoundSynthesizer::Make("tune", tune);
    EXPECT_EQ(clip->SampleRate(), 22050);
    // 2 s at 22050 samples a second makes 44100 samples.
    EXPECT_EQ(clip->Samples().size(), 44100u);
    EXPECT_FLOAT_EQ(clip->Seconds(), 2.0f);
    // 441 Hz at 22050 samples a second: one period every 50 samples.
    EXPECT_NEAR(clip->Samples()[1000], clip->Samples()[1050], 1e-4f);
    // Sample 1012 is 12 into a period of 50, next to the quarter at 12.5 where a sine peaks.
    // Without this check a silent clip would pass the comparison above.
    EXPECT_GT(std::fabs(clip->Samples()[1012]), 0.1f);
    // Any other rate, or one that is not a number, is the full rate.
    for (const json& rate : {json(11025), json("fast"), json(48000)}) {
        json other = tune;
        other["rate"] = rate;
        EXPECT_EQ(SoundSynthesizer::Make("tune", other)->SampleRate(), SoundSynthesizer::kSampleRate) << rate;
    }
}

TEST(SoundRecipeLayersTest, OnlyTheFirstEightLayersSound) {
    // The volume is low enough for many layers to add up without going past full scale: eight make
    // 0.4, and all twenty would make 1.0.
    const json layer = {
        {"wave", "square"}, {"notes", {{100, 0.0, 0.01}}}, {"volume", 0.05}, {"attack", 0}, {"release", 0}};
    json layers = json::array();
    for (int i = 0; i < 20; ++i) layers.push_back(layer);
    const auto clip = SoundSynthesizer::Make("many", json{{"layers", layers}});
    const auto one = SoundSynthesizer::Make("one", layer);
    ASSERT_FALSE(clip->Samples().empty());
    // Comparing with one layer tells how many were summed: the factor would be 20 if the extra
    // ones counted.
    EXPECT_NEAR(clip->Samples()[10], 8 * one->Samples()[10], 1e-5f);
}

} // namespace
} // namespace brimful

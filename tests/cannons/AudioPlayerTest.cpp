/*
 * Checks that AudioPlayer limits how often its sound starts: a request plays only if at least
 * m_AudioTimer of game time has passed since the last play, and a refused one changes nothing.
 * Each test sets the interval, requests plays at chosen game times and counts the plays on the
 * SoundSource.
 */
#include <gtest/gtest.h>

#include "CannonsTestKit.h"

namespace brimful {
namespace {

using kit::TestWorld;

class AudioPlayerTest : public ::testing::Test {
protected:
    AudioPlayerTest() {
        SceneNode& node = world.scene->CreateNode("Sound");
        source = &node.AddComponent<SoundSource>();
        player = &node.AddComponent<AudioPlayer>();
        player->m_AudioSource = source;
        world.Start();
    }

    TestWorld world;
    SoundSource* source = nullptr;
    AudioPlayer* player = nullptr;
};

TEST_F(AudioPlayerTest, BurstOfRequestsWithinTheIntervalPlaysOnceAndTheNextAfterItPlaysAgain) {
    player->m_AudioTimer = 0.1f;
    // Gets past the interval counted from time 0, which would otherwise refuse the first request.
    world.Run(0.5f);
    // Ten frames of 0.005 s make 0.05 s, half the interval, so just the first request may play.
    for (int i = 0; i < 10; ++i) {
        player->Play();
        world.Frame(0.005f);
    }
    EXPECT_EQ(source->PlayCount(), 1);
    const float firstPlay = player->LastTimePlay();

    while (world.engine.Time().Time() - firstPlay < 0.1f) world.Frame(0.005f);
    player->Play();

    EXPECT_EQ(source->PlayCount(), 2);
}

TEST_F(AudioPlayerTest, RefusedRequestsDoNotMoveTheLastPlayTime) {
    player->m_AudioTimer = 0.1f;
    world.Run(0.5f);
    player->Play();
    const float played = player->LastTimePlay();
    world.Run(0.06f, 0.02f);

    player->Play();
    EXPECT_EQ(player->LastTimePlay(), played);
    world.Run(0.06f, 0.02f); // 0.12 s after the play, 0.06 s after the refused request
    player->Play();

    EXPECT_EQ(source->PlayCount(), 2);
}

TEST_F(AudioPlayerTest, FirstRequestWaitsUntilGameTimeReachesTheInterval) {
    player->m_AudioTimer = 0.1f;
    player->Play();
    EXPECT_EQ(source->PlayCount(), 0);

    // Two frames of 0.05 s reach the interval exactly, and that is enough.
    world.Run(0.1f, 0.05f);
    player->Play();
    EXPECT_EQ(source->PlayCount(), 1);
}

TEST_F(AudioPlayerTest, WithNoIntervalEveryRequestPlays) {
    player->m_AudioTimer = 0;
    // No frame passes between the calls, so all ten fall on the same game time.
    for (int i = 0; i < 10; ++i) player->Play();
    EXPECT_EQ(source->PlayCount(), 10);
}

TEST_F(AudioPlayerTest, IntervalIsGameTimeSoAFasterClockShortensItInRealTime) {
    player->m_AudioTimer = 0.1f;
    world.engine.Time().SetTimeScale(1.25f);
    world.Run(0.5f);
    player->Play();
    world.Run(0.084f, 0.021f); // 0.105 s of game time, still under 0.1 s of real time
    player->Play();
    EXPECT_EQ(source->PlayCount(), 2);
}

} // namespace
} // namespace brimful

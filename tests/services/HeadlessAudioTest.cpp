/*
 * Checks the audio and haptics devices that record calls instead of producing sound or vibration.
 * A sound source in a small scene plays through the engine into the recorder, and the tests read
 * back its lists of plays and stops. Time moves when a test calls Advance, so the end of a clip
 * can be checked exactly without waiting. The haptics test puts a recording device behind the
 * service and checks what gets through.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/haptics/HeadlessHaptics.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

class HeadlessAudioTest : public ::testing::Test {
protected:
    HeadlessAudioTest() {
        m_Engine.SetAudio(&m_Audio);
        m_Source = &m_Scene->CreateNode("speaker").AddComponent<SoundSource>();
        m_Scene->Start();
    }

    // Audio and engine are declared before the scene, so they are built first and outlive it; the
    // scene is constructed with a reference to the engine.
    HeadlessAudio m_Audio;
    Engine m_Engine;
    std::unique_ptr<Scene> m_Scene = std::make_unique<Scene>(m_Engine, "audio");
    // Owned by its node in the scene.
    SoundSource* m_Source;
    SoundClip m_Shot{"shot", std::vector<float>(4410), 44100}; // 0.1 s
    SoundClip m_Music{"music", std::vector<float>(441), 44100};
};

TEST_F(HeadlessAudioTest, RecordsEachPlayWithItsClipAndVolumesAndPlaysUntilStopped) {
    m_Source->m_Volume = 0.5f;
    m_Source->SetClip(&m_Shot);
    m_Audio.SetMasterVolume(0.25f);
    m_Source->Play();
    EXPECT_TRUE(m_Source->IsPlaying());

    // Changed after the first play to show that each record keeps the master volume of its own
    // moment: 0.25 stays in the first, 0 goes in the second.
    m_Audio.SetMasterVolume(0);
    m_Source->SetClip(&m_Music);
    m_Source->Play();
    m_Source->Stop();
    EXPECT_FALSE(m_Source->IsPlaying());

    ASSERT_EQ(m_Audio.Plays().size(), 2u);
    EXPECT_EQ(m_Audio.Plays()[0].m_Source, m_Source);
    EXPECT_EQ(m_Audio.Plays()[0].m_Clip, &m_Shot);
    EXPECT_EQ(m_Audio.Plays()[0].m_Volume, 0.5f);
    EXPECT_EQ(m_Audio.Plays()[0].m_MasterVolume, 0.25f);
    EXPECT_EQ(m_Audio.Plays()[1].m_Clip, &m_Music);
    EXPECT_EQ(m_Audio.Plays()[1].m_MasterVolume, 0.0f);
    EXPECT_EQ(m_Audio.MasterVolume(), 0.0f);
    // A single stop is recorded. Changing the clip and playing again while the first was still
    // sounding does not count as one.
    EXPECT_EQ(m_Audio.Stops(), std::vector<const SoundSource*>{m_Source});
    EXPECT_EQ(m_Audio.PlayCount(m_Shot), 1);
    EXPECT_EQ(m_Audio.PlayCount(*m_Source), 2);
}

TEST_F(HeadlessAudioTest, AClipEndsOnceItsLengthHasPassedUnlessItLoopsAndReplayingStartsItOver) {
    m_Source->SetClip(&m_Shot);
    m_Source->Play();
    // The replay at 0.06 s starts the 0.1 s clip over. After another 0.06 s it is still playing,
    // although 0.12 s have passed in all; 0.05 s more makes 0.11 s since the replay, and it has
    // ended.
    m_Audio.Advance(0.06f);
    m_Source->Play();
    m_Audio.Advance(0.06f);
    EXPECT_TRUE(m_Source->IsPlaying());
    m_Audio.Advance(0.05f);
    EXPECT_FALSE(m_Source->IsPlaying());

    m_Source->m_Loop = true;
    m_Source->Play();
    // A hundred times the clip's length, so only looping can keep it playing.
    m_Audio.Advance(10);
    EXPECT_TRUE(m_Source->IsPlaying());
}

TEST_F(HeadlessAudioTest, ASourceWithoutAClipOrOnADisabledNodeIsSilent) {
    m_Source->Play();
    EXPECT_FALSE(m_Source->IsPlaying());
    // The call is recorded even though nothing sounds, so a play count alone does not prove that a
    // clip was heard.
    EXPECT_EQ(m_Audio.Plays().size(), 1u);

    m_Source->SetClip(&m_Shot);
    m_Source->Play();
    m_Source->Node().SetActive(false);
    EXPECT_FALSE(m_Source->IsPlaying());
}

TEST(HeadlessHapticsTest, RecordsEveryPresetFeltAndNoneWhileSwitchedOff) {
    HeadlessHaptics device;
    HapticsService haptics(&device);
    haptics.Play(HapticPreset::Selection);
    haptics.SetActive(false);
    // Dropped, not held back: it does not turn up after the service is switched on again.
    haptics.Play(HapticPreset::Failure);
    haptics.SetActive(true);
    haptics.Play(HapticPreset::Success);
    haptics.Play(HapticPreset::Selection);
    EXPECT_EQ(device.Played(), (std::vector<HapticPreset>{HapticPreset::Selection, HapticPreset::Success,
                                                          HapticPreset::Selection}));
    EXPECT_EQ(device.Count(HapticPreset::Selection), 2);
    EXPECT_EQ(device.Count(HapticPreset::Failure), 0);
}

} // namespace
} // namespace brimful

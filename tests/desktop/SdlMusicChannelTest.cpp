/*
 * Checks how the mixer treats sources marked as music apart from effects: which volumes scale them
 * and who may lose a voice. Both clips hold one constant value, so a single mixed sample gives the
 * gain directly. The clips are members declared after the scene, so TearDown drops the scene
 * first, while the clips its sources point to still exist.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/desktop/SdlAudioMixer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace brimful {
namespace {

// The tune on its own channel: scaled by the music volume under the master volume (the sound switch
// silences everything), and never cut by a flood of hits.
class SdlMusicChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Engine.SetAudio(&m_Mixer);
        m_Scene = std::make_unique<Scene>(m_Engine, "audio");
    }
    void TearDown() override { m_Scene.reset(); }

    SoundSource& Source(float level, bool music) {
        auto& source = m_Scene->CreateNode("s").AddComponent<SoundSource>();
        source.SetClip(&(music ? m_Tune : m_Hit));
        source.m_Loop = music;
        // This flag sets the tune apart in the mixer; looping alone would not.
        source.m_IsMusic = music;
        source.m_Volume = level;
        return source;
    }
    float MixOne() {
        float out = 0;
        m_Mixer.Mix(&out, 1);
        return out;
    }

    SdlAudioMixer m_Mixer;
    Engine m_Engine;
    std::unique_ptr<Scene> m_Scene;
    SoundClip m_Tune{"tune", std::vector<float>(64, 0.5f)};
    SoundClip m_Hit{"hit", std::vector<float>(64, 0.25f)};
};

TEST_F(SdlMusicChannelTest, MusicFollowsBothVolumesAndEffectsTheMasterVolumeOnly) {
    struct Case {
        bool music;
        float master, musicVolume, expected;
    };
    // A tune of 0.5 at master 0.5 and music 0.5 gives 0.5 * 0.5 * 0.5 = 0.125. An effect of 0.25
    // ignores the music volume: it stays 0.25 at music 0 and becomes 0.125 at master 0.5.
    for (const Case c :
         {Case{true, 0, 1, 0}, Case{true, 1, 1, 0.5f}, Case{true, 1, 0, 0}, Case{true, 0.5f, 0.5f, 0.125f},
          Case{false, 1, 0, 0.25f}, Case{false, 0, 1, 0}, Case{false, 0.5f, 1, 0.125f}}) {
        SCOPED_TRACE(::testing::Message() << (c.music ? "music" : "effect") << " master " << c.master
                                          << " music " << c.musicVolume);
        SoundSource& source = Source(1.0f, c.music);
        m_Mixer.SetMasterVolume(c.master);
        m_Mixer.SetMusicVolume(c.musicVolume);
        m_Mixer.Play(source);
        EXPECT_FLOAT_EQ(MixOne(), c.expected);
        // The voice is still playing after one sample and would add to the next case.
        m_Mixer.Stop(source);
    }
}

TEST_F(SdlMusicChannelTest, AFloodOfEffectsNeverTakesTheMusicVoice) {
    SoundSource& tune = Source(1.0f, true);
    // Started before the hits, so the tune would be the first to go if it took part in the rule
    // that the oldest voice is replaced.
    m_Mixer.Play(tune);
    std::vector<SoundSource*> hits;
    for (int i = 0; i < 3 * SdlAudioMixer::kVoices; ++i) hits.push_back(&Source(1.0f, false));
    for (SoundSource* hit : hits) m_Mixer.Play(*hit);
    EXPECT_TRUE(m_Mixer.IsPlaying(tune));
    EXPECT_EQ(m_Mixer.PlayingVoices(), SdlAudioMixer::kVoices);
    // The newest hit still gets a voice, taken from an older hit.
    EXPECT_TRUE(m_Mixer.IsPlaying(*hits.back()));
}

} // namespace
} // namespace brimful

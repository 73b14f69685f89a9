/*
 * Checks the music and reduced-motion switches next to the sound switch. Build() wires the
 * managers, StartWith() stores the starting values and runs the frame that applies them, and the
 * tests then flip switches or pause and read the volumes, the tune, the marks and the store. Sound
 * acts on the master volume and music on a separate music volume, so the two are checked side by
 * side. NewScene() swaps the scene but keeps the store, which is how a restart of the game is
 * played out.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "progress/GameSceneFixture.h"
#include "screens/AudioManager.h"
#include "screens/MusicManager.h"
#include "screens/PauseUIPanel.h"
#include "screens/ReducedMotionManager.h"

namespace brimful {
namespace {

// The settings bar's music and motion switches beside the sound switch, on headless audio.
class MusicAndMotionSwitchTest : public testing::GameSceneFixture {
protected:
    // Pointers into the current scene, which NewScene() replaces; build a new set after it instead
    // of using an old one.
    struct Switches {
        AudioManager* sound;
        MusicManager* music;
        SoundSource* tune;
        SceneNode* musicMark;
        ReducedMotionManager* motion;
        SceneNode* motionMark;
    };

    // Call before the scene starts, and once per scene. The music manager sits on the same node as
    // the source it controls.
    Switches Build() {
        Switches s{};
        s.sound = &Add<AudioManager>("Sound");
        s.sound->m_DisableSoundImage = &Node("SoundOff");
        s.tune = &Add<SoundSource>("Music");
        s.tune->SetClip(&m_Clip);
        s.tune->m_Loop = true;
        // Marks the source as music, the channel whose volume the tests read through
        // MusicVolume().
        s.tune->m_IsMusic = true;
        s.musicMark = &Node("MusicOff");
        s.music = &s.tune->Node().AddComponent<MusicManager>();
        s.music->m_MusicSource = s.tune;
        s.music->m_DisableMusicImage = s.musicMark;
        s.motionMark = &Node("MotionReduced");
        s.motion = &Add<ReducedMotionManager>("Motion");
        s.motion->m_ReducedMotionImage = s.motionMark;
        return s;
    }
    // Starts with these stored values, set before the switches first apply them.
    void StartWith(int sound, int music, int reducedMotion) {
        Start();
        WriteFirstRunValues();
        store.SetInt("SoundStatus", sound);
        // A negative argument leaves the key as the first-run values set it, which is how the
        // fresh-install test sees the defaults.
        if (music >= 0) store.SetInt("MusicStatus", music);
        if (reducedMotion >= 0) store.SetInt("ReducedMotion", reducedMotion);
        Frames(1);
    }

    // Held by the fixture because the sources keep only its address, and it has to stay valid
    // across every scene a test builds.
    SoundClip m_Clip{"tune", std::vector<float>(4410, 0.1f)};
};

TEST_F(MusicAndMotionSwitchTest, AFreshInstallPlaysTheTuneOnTheMusicChannelWithMotionInFull) {
    const Switches s = Build();
    StartWith(1, -1, -1);
    EXPECT_TRUE(s.tune->IsPlaying());
    EXPECT_EQ(audio.MusicVolume(), 1.0f);
    EXPECT_FALSE(s.musicMark->ActiveSelf());
    EXPECT_FALSE(s.motionMark->ActiveSelf());
    EXPECT_FALSE(progression->GetReducedMotion());
}

TEST_F(MusicAndMotionSwitchTest, TheMusicSwitchIsApartFromTheSoundSwitch) {
    struct Case {
        int sound, music;
    };
    // All four combinations, so each volume is seen to follow its own switch. With sound 0 and
    // music 1 the tune still counts as playing although the master volume is 0.
    for (const Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(::testing::Message() << "sound " << c.sound << " music " << c.music);
        const Switches s = Build();
        StartWith(c.sound, c.music, 0);
        EXPECT_EQ(audio.MasterVolume(), c.sound ? 1.0f : 0.0f);
        EXPECT_EQ(audio.MusicVolume(), c.music ? 1.0f : 0.0f);
        EXPECT_EQ(s.tune->IsPlaying(), c.music != 0);
        EXPECT_EQ(s.musicMark->ActiveSelf(), c.music == 0);

        // Flipping the sound leaves the music as it was.
        s.sound->ChangeSoundStatus();
        EXPECT_EQ(audio.MusicVolume(), c.music ? 1.0f : 0.0f);
        EXPECT_EQ(s.tune->IsPlaying(), c.music != 0);
        // Clears the scene so the next case does not build a second set of switches beside this
        // one. The store carries over, but StartWith writes all three values again.
        NewScene();
    }
}

TEST_F(MusicAndMotionSwitchTest, TheMusicButtonStopsAndRestartsTheTuneAndKeepsItsChoice) {
    const Switches s = Build();
    StartWith(1, 1, 0);
    const int startedOnce = s.tune->PlayCount();
    ASSERT_EQ(startedOnce, 1);

    s.music->ChangeMusicStatus();
    EXPECT_EQ(store.GetInt("MusicStatus"), 0);
    EXPECT_FALSE(s.tune->IsPlaying());
    EXPECT_TRUE(s.musicMark->ActiveSelf());
    EXPECT_EQ(audio.MusicVolume(), 0.0f);
    EXPECT_EQ(audio.MasterVolume(), 1.0f);

    s.music->ChangeMusicStatus();
    EXPECT_EQ(store.GetInt("MusicStatus"), 1);
    EXPECT_TRUE(s.tune->IsPlaying());
    EXPECT_FALSE(s.musicMark->ActiveSelf());
    // Applying the switch again while the tune plays does not start it over.
    s.music->SetMusic();
    // One play from the start and one from switching the music back on; the extra SetMusic adds
    // none.
    EXPECT_EQ(s.tune->PlayCount(), 2);
}

TEST_F(MusicAndMotionSwitchTest, BothSwitchesPersistIntoTheNextGame) {
    {
        // The scope ends before the scene is replaced, so these pointers cannot be used
        // afterwards.
        const Switches s = Build();
        StartWith(1, 1, 0);
        s.music->ChangeMusicStatus();
        s.motion->ChangeReducedMotion();
        EXPECT_TRUE(s.motionMark->ActiveSelf());
    }
    // A new scene on the same store, as after a restart of the game.
    NewScene();
    const Switches again = Build();
    // No first-run or test values are written this time: the state has to come from what the two
    // switches stored in the earlier scene.
    Start();
    Frames(1);
    EXPECT_FALSE(again.tune->IsPlaying());
    EXPECT_TRUE(again.musicMark->ActiveSelf());
    EXPECT_TRUE(again.motionMark->ActiveSelf());
    EXPECT_TRUE(progression->GetReducedMotion());

    again.motion->ChangeReducedMotion();
    EXPECT_EQ(store.GetInt("ReducedMotion"), 0);
    EXPECT_FALSE(again.motionMark->ActiveSelf());
}

// The tune plays on while paused, at a lower level, and comes back to full level on resume; a
// switch flipped on the pause panel keeps to the paused level.
TEST_F(MusicAndMotionSwitchTest, TheTuneIsQuieterWhilePausedAndFullAgainOnResume) {
    PauseUIPanel& pause = Add<PauseUIPanel>("Pause");
    pause.m_Panel = &Node("PausePanel");
    const Switches s = Build();
    StartWith(1, 1, 0);
    ASSERT_EQ(audio.MusicVolume(), 1.0f);
    // One action and the music volume expected after it. The actions are lambdas without captures,
    // so they fit a plain function pointer and receive the panel and the manager as parameters.
    struct Step {
        const char* name;
        void (*act)(PauseUIPanel&, MusicManager&);
        float volume;
    };
    // The steps build on each other. The expected volume is 0 whenever the music is off,
    // kPausedVolume when it is on and the game is paused, and 1 otherwise; the last two steps show
    // that pausing and resuming do not bring back music that is switched off.
    const Step steps[] = {
        {"paused", [](PauseUIPanel& p, MusicManager&) { p.Pause(); }, MusicManager::kPausedVolume},
        {"music off while paused", [](PauseUIPanel&, MusicManager& m) { m.ChangeMusicStatus(); }, 0.0f},
        {"music on while paused", [](PauseUIPanel&, MusicManager& m) { m.ChangeMusicStatus(); },
         MusicManager::kPausedVolume},
        {"resumed", [](PauseUIPanel& p, MusicManager&) { p.Resume(); }, 1.0f},
        {"music off", [](PauseUIPanel&, MusicManager& m) { m.ChangeMusicStatus(); }, 0.0f},
        {"paused with music off", [](PauseUIPanel& p, MusicManager&) { p.Pause(); }, 0.0f},
        {"resumed with music off", [](PauseUIPanel& p, MusicManager&) { p.Resume(); }, 0.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(pause, *s.music);
        EXPECT_EQ(audio.MusicVolume(), step.volume);
    }
}

} // namespace
} // namespace brimful

/*
 * Plays the real game through its HUD and checks which panels, labels and marks the player then
 * finds. Some tests use the fixture's session, opened at level 3; others boot a runtime of their
 * own for each case, so that no case inherits state from the one before. Buttons are pressed by
 * node path or tapped by handler name, frames run in between, and the outcome is read from the
 * scene, the label texts and the store. The in-play buttons are used only after Play has been
 * pressed on the wallet.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "platform/ui/TextLabel.h"
#include "progress/RealGameTest.h"
#include "screens/LevelMapUI.h"
#include "screens/PauseUIPanel.h"

namespace brimful {
namespace {

// The HUD of the real game, pressed as a player presses it.
class HudInGameTest : public testing::RealGameTest {
protected:
    // A path that finds no node reads as not shown, so a check that something is hidden needs a
    // path known to exist. The in-play panel's path is vouched for by the tests that expect its
    // buttons.
    bool Shown(const char* path) {
        const SceneNode* node = GetScene().FindPath(path);
        return node != nullptr && node->ActiveInHierarchy();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session.Frame();
    }
};

TEST_F(HudInGameTest, AfterARestartTheInPlayButtonsAreThereBeforeTheFieldIsTouched) {
    ASSERT_NO_FATAL_FAILURE(OpenAt(3));
    Frames(3);
    ASSERT_TRUE(Press("Screens/Wallet/Panel/Play"));
    ASSERT_TRUE(Press("Screens/InPlay/Panel/Restart"));
    // Only frames pass here, with no touch on the field, so the buttons must come back through the
    // restart alone.
    Frames(2);
    EXPECT_TRUE(Shown("Screens/InPlay/Panel/Restart"));
    EXPECT_TRUE(Shown("Screens/InPlay/Panel/Undo"));
    EXPECT_TRUE(Press("Screens/InPlay/Panel/Pause"));
    EXPECT_TRUE(GetScene().FindComponent<PauseUIPanel>()->IsPaused());
}

TEST_F(HudInGameTest, TheLosePanelsRestartBringsTheInPlayButtonsBackAtOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenAt(3));
    Frames(3);
    ASSERT_TRUE(Press("Screens/Wallet/Panel/Play"));
    EventsManager::Instance->OnLevelLost();
    Frames(120);
    // The in-play panel has to be gone first; otherwise the last check would pass without the
    // restart bringing anything back.
    ASSERT_FALSE(Shown("Screens/InPlay/Panel"));
    ASSERT_TRUE(Press("Screens/Lose/Panel/Restart"));
    Frames(2);
    EXPECT_TRUE(Shown("Screens/InPlay/Panel/Restart"));
}

// The first two levels teach; they open with the same wallet, map and settings as every other.
TEST_F(HudInGameTest, TheTeachingLevelsOpenWithTheWalletTheMapAndTheSettings) {
    for (const int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        // Each level gets its own runtime and session. The session is built on the runtime and
        // declared after it, so it is destroyed first.
        GameRuntime fresh(Options(), nullptr, nullptr);
        PlaySession play(fresh);
        ContentReport report;
        ASSERT_TRUE(fresh.Open(report));
        ASSERT_TRUE(play.Boot(level));
        for (int i = 0; i < 30; ++i) play.Frame();
        Scene& scene = *fresh.GetEngine().CurrentScene();
        for (const char* path : {"Screens/Wallet/Panel/Coins", "Screens/Wallet/Panel/Map",
                                 "Screens/Settings/Panel/Gear", "Screens/Wallet/Panel/Play"}) {
            const SceneNode* node = scene.FindPath(path);
            ASSERT_NE(node, nullptr) << path;
            EXPECT_TRUE(node->ActiveInHierarchy()) << path;
        }
        // Being visible is not enough: the map must also open from these levels.
        EXPECT_TRUE(play.Tap("LevelMapUI.Open"));
        EXPECT_TRUE(scene.FindComponent<LevelMapUI>()->IsOpen());
    }
}

// The HUD keeps to one row: a level picked on the map during play opens with the wallet's row
// alone, not with the in-play buttons of the level left behind over it.
TEST_F(HudInGameTest, ALevelPickedOnTheMapDuringPlayOpensWithTheWalletRowAlone) {
    ASSERT_NO_FATAL_FAILURE(OpenAt(3));
    Frames(3);
    ASSERT_TRUE(Press("Screens/Wallet/Panel/Play"));
    ASSERT_TRUE(Press("Screens/InPlay/Panel/Pause"));
    ASSERT_TRUE(Press("Screens/Pause/Panel/Card/Map"));
    ASSERT_TRUE(session.Tap("LevelTile.Press"));
    Frames(2);
    EXPECT_TRUE(Shown("Screens/Wallet/Panel/Map"));
    EXPECT_FALSE(Shown("Screens/InPlay/Panel"));
}

// Past the last level the levels come round again, and the HUD says which one is played.
TEST_F(HudInGameTest, ALevelPastTheLastSaysWhichLevelItRepeats) {
    struct Case {
        int stored;
        const char* prefix;
    };
    const int last = LevelCount();
    // Keeps 7 an ordinary level before the last one, so that the first two cases stay different.
    ASSERT_GT(last, 7);
    for (const Case c : {Case{7, "LEVEL "}, Case{last, "LEVEL "}, Case{last + 1, "REPEAT "},
                         Case{2 * last + 8, "REPEAT "}}) {
        SCOPED_TRACE(c.stored);
        GameRuntime fresh(Options(), nullptr, nullptr);
        PlaySession play(fresh);
        ContentReport report;
        ASSERT_TRUE(fresh.Open(report));
        ASSERT_TRUE(play.Boot(c.stored));
        for (int i = 0; i < 3; ++i) play.Frame();
        const int shown = play.ShownLevelNumber();
        ASSERT_GE(shown, 1);
        ASSERT_LE(shown, last);
        // Up to the last level the label carries the stored number, past it the number of the
        // level really played. With 10 levels, a stored 11 expects "REPEAT " and a number from 1
        // to 10.
        const std::string expected = c.prefix + std::to_string(c.stored > last ? shown : c.stored);
        EXPECT_EQ(fresh.GetEngine()
                      .CurrentScene()
                      ->FindPath("Screens/Score/Panel/Level")
                      ->GetComponent<TextLabel>()
                      ->Text(),
                  expected);
    }
}

// Every switch of the settings bar is also on the pause panel, and both show the same state.
TEST_F(HudInGameTest, ThePausePanelHoldsEverySwitchAndAgreesWithTheSettingsBar) {
    // The marks are node paths and the key is the switch's entry in the store.
    struct Switch {
        const char* button;
        const char* pauseMark;
        const char* barMark;
        const char* key;
    };
    const Switch switches[] = {
        {"SoundSwitch", "Screens/Pause/Panel/Card/SoundSwitch/Off", "Screens/Settings/Panel/Bar/Sound/Off",
         "SoundStatus"},
        {"MusicSwitch", "Screens/Pause/Panel/Card/MusicSwitch/Off", "Screens/Settings/Panel/Bar/Music/Off",
         "MusicStatus"},
        {"HapticsSwitch", "Screens/Pause/Panel/Card/HapticsSwitch/Off",
         "Screens/Settings/Panel/Bar/Haptics/Off", "HapticsStatus"},
        {"MotionSwitch", "Screens/Pause/Panel/Card/MotionSwitch/Off", "Screens/Settings/Panel/Bar/Motion/Off",
         "ReducedMotion"},
    };
    ASSERT_NO_FATAL_FAILURE(OpenAt(3));
    Frames(3);
    ASSERT_TRUE(Press("Screens/Wallet/Panel/Play"));
    ASSERT_TRUE(Press("Screens/InPlay/Panel/Pause"));
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.button);
        const SceneNode& pauseMark = *GetScene().FindPath(s.pauseMark);
        const SceneNode& barMark = *GetScene().FindPath(s.barMark);
        // Marks are compared with each other and with their earlier state, not with the stored
        // value, so the test does not depend on which value means off. ActiveSelf reads the mark's
        // own flag, whether or not the bar around it is open.
        const bool markedBefore = pauseMark.ActiveSelf();
        ASSERT_TRUE(Press(std::string("Screens/Pause/Panel/Card/") + s.button));
        const int flipped = Store().GetInt(s.key);
        EXPECT_NE(pauseMark.ActiveSelf(), markedBefore);
        EXPECT_EQ(pauseMark.ActiveSelf(), barMark.ActiveSelf());
        // The second press must undo the first, in the store and on both marks.
        ASSERT_TRUE(Press(std::string("Screens/Pause/Panel/Card/") + s.button));
        EXPECT_NE(Store().GetInt(s.key), flipped);
        EXPECT_EQ(pauseMark.ActiveSelf(), markedBefore);
        EXPECT_EQ(pauseMark.ActiveSelf(), barMark.ActiveSelf());
    }
}

} // namespace
} // namespace brimful

/*
 * Checks pausing in the running game: a pause must freeze game time, the balls and the decision of
 * the level, and an interruption must bring it on during play but not after a win. SetUp opens
 * level 1, loads its solution and counts decisions from the event bus. Most tests then play part
 * of the solution through a ScriptPlayer, lift the finger and work the panel with this fixture's
 * own Press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "levels/Level.h"
#include "platform/ContentReport.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "progress/RealGameTest.h"
#include "screens/PauseUIPanel.h"

namespace brimful {
namespace {

// The real game on a save in memory, level 1 played by its solution and paused midway.
class PauseInGameTest : public testing::RealGameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenAt(1));
        ASSERT_NO_FATAL_FAILURE(LoadSolution(1, script));
        pause = GetScene().FindComponent<PauseUIPanel>();
        ASSERT_NE(pause, nullptr);
        EventsManager& bus = *EventsManager::Instance;
        // Wins and losses feed one counter, so it tells that the level was decided, not how. The
        // delegates capture this and must not be called once the fixture is gone.
        bus.LevelWon().Subscribe(Delegate<void(int, int)>([this](int, int) { ++decisions; }));
        bus.LevelLost().Subscribe(Delegate<void()>([this] { ++decisions; }));
    }
    float GameTimeNow() { return runtime.GetEngine().Time().Time(); }

    // Plays the solution until its cannons are empty, then lifts the finger: the balls are settling
    // and the buttons are still on screen.
    void PlayUntilTheCannonsAreEmpty() {
        ScriptPlayer player(script, runtime.Touches(), GetScene().Get<Camera>());
        // Stops at the first of three things: the script's end, empty cannons or 3600 frames.
        // BeforeFrame comes first so that the frame sees the script's touches for that moment.
        for (int frames = 0; !player.Finished() && !CannonsEmpty() && frames < 60 * 60; ++frames) {
            player.BeforeFrame(PlaySession::kFrameSeconds);
            session.Frame();
        }
        // The script may stop in the middle of a press, and Press needs finger 0 free for the
        // buttons.
        session.LiftFingers();
        session.Frame();
    }
    bool CannonsEmpty() const {
        const Level* level = session.CurrentLevel();
        // No level counts as not empty, so the caller's loop goes on; a level without cannons
        // would count as empty.
        if (level == nullptr) return false;
        for (const Cannon* cannon : level->Cannons())
            if (cannon->BallsRemaining() > 0) return false;
        return true;
    }
    // Plays the solution until balls are in flight, then lifts the finger.
    void PlayUntilBallsFly() {
        ScriptPlayer player(script, runtime.Touches(), GetScene().Get<Camera>());
        int frames = 0;
        // Ends at three live balls or after 3000 frames, whichever comes first.
        while (BallsManager::Instance->BallsSpawned().size() < 3 && frames++ < 3000) {
            player.BeforeFrame(PlaySession::kFrameSeconds);
            session.Frame();
        }
        session.LiftFingers();
        session.Frame();
    }
    // Hides the inherited Press within this fixture. It touches the centre of the element's screen
    // rectangle, so a left edge at 100 and a width of 40 give x = 120, and runs a frame each for
    // finger down and finger up. False means the node is missing or inactive; true means only that
    // the touch was made.
    bool Press(const char* path) {
        SceneNode* node = GetScene().FindPath(path);
        if (node == nullptr || !node->ActiveInHierarchy()) return false;
        Vec2 min, size;
        GetScene().Get<UiCanvas>().ScreenRect(*node->GetComponent<UiElement>(), min, size);
        const Vec2 centre{min.x + size.x * 0.5f, min.y + size.y * 0.5f};
        runtime.Touches().FingerDown(0, centre);
        session.Frame();
        runtime.Touches().FingerUp(0, centre);
        session.Frame();
        return true;
    }
    std::vector<Vec3> BallPositions() {
        std::vector<Vec3> at;
        for (const Ball* ball : BallsManager::Instance->BallsSpawned())
            at.push_back(ball->Node().WorldPosition());
        return at;
    }

    InputScript script;
    PauseUIPanel* pause = nullptr;
    int decisions = 0;
};

TEST_F(PauseInGameTest, ThePauseButtonStopsGameTimeTheBallsAndTheCheckerUntilResumed) {
    PlayUntilTheCannonsAreEmpty();
    // The level must still be undecided here, or the frozen checker below would prove nothing.
    ASSERT_EQ(decisions, 0);
    ASSERT_TRUE(Press("Screens/InPlay/Panel/Pause"));
    ASSERT_TRUE(pause->IsPaused());
    EXPECT_TRUE(GetScene().FindPath("Screens/Pause/Panel")->ActiveSelf());
    const float pausedAt = GameTimeNow();
    const std::vector<Vec3> balls = BallPositions();
    // Two empty lists would compare equal and hide a failure.
    ASSERT_FALSE(balls.empty());
    for (int frame = 0; frame < 20 * 60; ++frame) session.Frame(); // far past the checker's quiet time
    // Exact equality is meant: a paused frame must add nothing at all to game time.
    EXPECT_EQ(GameTimeNow(), pausedAt);
    EXPECT_EQ(BallPositions(), balls);
    EXPECT_EQ(decisions, 0);

    ASSERT_TRUE(Press("Screens/Pause/Panel/Card/Resume"));
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(GetScene().FindPath("Screens/Pause/Panel")->ActiveSelf());
    // Allows up to 7200 frames for the balls to settle, and stops at the first decision. Either
    // outcome will do, since the solution was cut short.
    for (int frame = 0; frame < 120 * 60 && decisions == 0; ++frame) session.Frame();
    EXPECT_GT(GameTimeNow(), pausedAt);
    EXPECT_EQ(decisions, 1);
}

TEST_F(PauseInGameTest, AnInterruptionDuringPlayPausesUntilThePlayerResumes) {
    PlayUntilBallsFly();
    runtime.Touches().NoteInterruption(); // focus lost
    session.Frame();
    ASSERT_TRUE(pause->IsPaused());
    const float pausedAt = GameTimeNow();
    // A second interruption must leave the pause in place; handling that merely toggled it would
    // resume play here.
    runtime.Touches().NoteInterruption(); // and the page hidden after it
    for (int frame = 0; frame < 300; ++frame) session.Frame();
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(GameTimeNow(), pausedAt);
    ASSERT_TRUE(Press("Screens/Pause/Panel/Card/Resume"));
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(runtime.GetEngine().Time().TimeScale(), 1.0f);
}

TEST_F(PauseInGameTest, AnInterruptionAfterTheLevelIsDecidedDoesNotPause) {
    // Plays the whole solution, unlike the other tests, so the interruption arrives after the win.
    session.Play(script);
    ASSERT_TRUE(session.Won());
    runtime.Touches().NoteInterruption();
    session.Frame();
    EXPECT_FALSE(pause->IsPaused());
}

TEST_F(PauseInGameTest, RestartFromThePausePanelResumesAndRerunsTheLevel) {
    PlayUntilBallsFly();
    int restarts = 0;
    // Subscribed just before the presses, so the count covers only a restart made from the panel.
    EventsManager::Instance->LevelRestart().Subscribe(Delegate<void()>([&] { ++restarts; }));
    ASSERT_TRUE(Press("Screens/InPlay/Panel/Pause"));
    ASSERT_TRUE(Press("Screens/Pause/Panel/Card/Restart"));
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(runtime.GetEngine().Time().TimeScale(), 1.0f);
    // Balls were in flight before the pause, so an empty list shows that the restart cleared them.
    EXPECT_TRUE(BallsManager::Instance->BallsSpawned().empty());
}

TEST_F(PauseInGameTest, TheSwitchesOnThePausePanelAndOnTheSettingsBarShowTheSameState) {
    PlayUntilBallsFly();
    ASSERT_TRUE(Press("Screens/InPlay/Panel/Pause"));
    // The switch flips the stored value, so the check for 0 below means something only if it
    // starts at 1.
    ASSERT_EQ(runtime.Store().GetInt("SoundStatus"), 1);
    ASSERT_TRUE(Press("Screens/Pause/Panel/Card/SoundSwitch"));
    EXPECT_EQ(runtime.Store().GetInt("SoundStatus"), 0);
    EXPECT_TRUE(GetScene().FindPath("Screens/Pause/Panel/Card/SoundSwitch/Off")->ActiveSelf());
    // Only the pause panel's switch was pressed, yet the settings bar must follow. ActiveSelf
    // reads the mark's own flag, so the bar need not be on screen.
    EXPECT_TRUE(GetScene().FindPath("Screens/Settings/Panel/Bar/Sound/Off")->ActiveSelf());
    ASSERT_TRUE(Press("Screens/Pause/Panel/Card/HapticsSwitch"));
    EXPECT_EQ(runtime.Store().GetInt("HapticsStatus"), 0);
    EXPECT_TRUE(GetScene().FindPath("Screens/Pause/Panel/Card/HapticsSwitch/Off")->ActiveSelf());
    EXPECT_TRUE(GetScene().FindPath("Screens/Settings/Panel/Bar/Haptics/Off")->ActiveSelf());
    EXPECT_TRUE(pause->IsPaused()); // the switches leave the game paused
}

} // namespace
} // namespace brimful

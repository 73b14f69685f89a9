/*
 * Runs the shipped game frame by frame through a win, a loss and replays of an earlier level, then
 * compares the panels, the save and the events heard with the balls lying in the cups. Booting
 * comes first in each test, because it finds the panels and subscribes the counters that the
 * checks read. Some tests let the session play a solution to its outcome; others step it
 * themselves and stop at a moment in between, to look at the state before the win is paid. The
 * replay tests seed the save with an earlier best, so that payment can be measured as a
 * difference.
 */
#include <gtest/gtest.h>

#include <string>

#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "pieces/Cup.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/render/Camera.h"
#include "platform/scene/Subscriptions.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "progress/RealGameTest.h"
#include "screens/Leaderboard.h"
#include "screens/LostUIPanel.h"
#include "screens/WinUIPanel.h"

namespace brimful {
namespace {

// The real game on a save in memory, from the moment a win is secured to the next level.
class WinCountInGameTest : public testing::RealGameTest {
protected:
    // A failed ASSERT here only leaves this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise a test would run on with null panels.
    void BootAt(int level) {
        ASSERT_NO_FATAL_FAILURE(OpenAt(level));
        session.Frame();
        win = GetScene().FindComponent<WinUIPanel>();
        lost = GetScene().FindComponent<LostUIPanel>();
        ASSERT_NE(win, nullptr);
        ASSERT_NE(lost, nullptr);
        EventsManager& bus = *EventsManager::Instance;
        // Stamps game time, not wall time, so it can be compared with the outcome's gameSeconds.
        watch.Add(bus.WinSecured(), Delegate<void()>([this] { securedAt = Now(); }));
        watch.Add(bus.LevelWon(), Delegate<void(int, int)>([this](int score, int) {
                      ++wins;
                      wonScore = score;
                  }));
        watch.Add(bus.LevelRestart(), Delegate<void()>([this] { ++restarts; }));
    }
    float Now() { return runtime.GetEngine().Time().Time(); }
    std::string Text(const char* path) {
        return std::string(GetScene().FindPath(path)->GetComponent<TextLabel>()->Text());
    }
    bool ButtonsShown() { return GetScene().FindPath("Screens/InPlay/Panel")->ActiveSelf(); }
    int CupsHold() {
        // Asks for the current level on each call, so after a level change this counts the new
        // level's cups; keep the number beforehand if the old one is needed.
        int total = 0;
        for (const Cup* cup : session.CurrentLevel()->Cups()) total += cup->BallsInBasket();
        return total;
    }
    // Plays the script a frame at a time until `done` (or the script and a minute more have run).
    template <class Done> void PlayUntil(const InputScript& script, Done done) {
        ScriptPlayer player(script, runtime.Touches(), GetScene().Get<Camera>());
        // The condition is tested before each frame, so no frame runs if it already holds. After
        // 7200 frames the loop ends without failing, so callers check the condition themselves.
        for (int frame = 0; frame < 120 * 60 && !done(); ++frame) {
            player.BeforeFrame(PlaySession::kFrameSeconds);
            session.Frame();
        }
        // Stopping in the middle of a script may leave a finger down, which would carry over into
        // the frames that follow.
        session.LiftFingers();
    }
    // A replay of level 1 from the map, with this stored best for it.
    void ReplayLevelOne(int storedBest) {
        // Starts on level 2 so that going back to level 1 is a replay, which the IsReplay check
        // below confirms.
        ASSERT_NO_FATAL_FAILURE(BootAt(2));
        Store().SetInt("LevelBestStars1", 3);
        Store().SetInt("LevelBestScore1", storedBest);
        Store().SetInt("TotalScore", 44);
        // The request has to come before the event that changes level, or the change would not
        // lead to level 1.
        GetScene().FindComponent<LevelsManager>()->RequestLevel(1);
        EventsManager::Instance->OnGoNextLevel();
        session.Frame();
        ASSERT_TRUE(GetScene().FindComponent<LevelsManager>()->IsReplay());
        InputScript script;
        ASSERT_NO_FATAL_FAILURE(LoadSolution(1, script));
        session.Play(script);
        ASSERT_TRUE(session.Won());
    }

    WinUIPanel* win = nullptr;
    LostUIPanel* lost = nullptr;
    // As a member of the derived class it is destroyed before the base's runtime, and its
    // delegates hold this fixture's address.
    Subscriptions watch;
    float securedAt = -1;
    int wins = 0, wonScore = -1, restarts = 0;
};

TEST_F(WinCountInGameTest, TheWinPanelShowsSoonAfterTheWinIsSecuredAndPaysWhatTheLastBallsAddUpTo) {
    // Level 6's cup is full long before its last balls have trickled in.
    ASSERT_NO_FATAL_FAILURE(BootAt(6));
    InputScript script;
    ASSERT_NO_FATAL_FAILURE(LoadSolution(6, script));
    const float start = Now();
    session.Play(script);
    ASSERT_TRUE(session.Won());
    const PlayOutcome outcome = session.GetOutcome();
    // Still -1 if the event never came, so this also proves that the win was secured during the
    // play.
    ASSERT_GE(securedAt, start);
    // The replay's moment is the panel's: within 1.5 s of the secured win, long before the win.
    EXPECT_LE(start + outcome.gameSeconds - securedAt, 1.5f);
    EXPECT_GT(start + outcome.gameSeconds - securedAt, 0.0f);
    EXPECT_EQ(outcome.score, CupsHold());
    EXPECT_EQ(Text("Screens/Win/Panel/Score"), std::to_string(outcome.score));
    EXPECT_EQ(Store().GetInt("TotalScore"), outcome.score);
    EXPECT_EQ(wins, 1);
}

TEST_F(WinCountInGameTest, TheScoreCountsOnBehindThePanelAndContinueTakesTheWinAsItStands) {
    ASSERT_NO_FATAL_FAILURE(BootAt(6));
    InputScript script;
    ASSERT_NO_FATAL_FAILURE(LoadSolution(6, script));
    PlayUntil(script, [&] { return win->CoversScreen(); });
    ASSERT_TRUE(win->CoversScreen());
    EXPECT_TRUE(ButtonsShown()); // up until the panel covers them
    // The buttons are still up on the frame that the panel first covers the screen and are gone
    // one frame later.
    session.Frame();
    EXPECT_FALSE(ButtonsShown());
    const int atShow = CupsHold();
    EXPECT_EQ(Text("Screens/Win/Panel/Score"), std::to_string(atShow));
    PlayUntil(script, [&] { return CupsHold() > atShow + 2; });
    // One more frame lets the panel's text catch up; the cups are then counted again, as another
    // ball may have landed in it.
    session.Frame();
    const int counted = CupsHold();
    ASSERT_GT(counted, atShow);
    EXPECT_EQ(Text("Screens/Win/Panel/Score"), std::to_string(counted));
    EXPECT_EQ(wins, 0); // balls still land: nothing is paid yet

    win->ContinueGame();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(wonScore, counted);
    EXPECT_EQ(Store().GetInt("TotalScore"), counted);
    EXPECT_EQ(Store().GetInt("CurrentLevel"), 7);
    // Gives a second payment time to show itself: the count must still be 1 after these frames.
    for (int frame = 0; frame < 120; ++frame) session.Frame();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(session.ShownLevelNumber(), 7);
}

TEST_F(WinCountInGameTest, TheInPlayButtonsStayUntilTheLosePanelCoversThemAndARestartThenTakesItAway) {
    ASSERT_NO_FATAL_FAILURE(BootAt(1));
    // A press with no line: every ball misses the cup.
    InputScript press;
    InputScript::Step hold;
    hold.kind = InputScript::Step::Kind::Press;
    hold.points = {{0, 2}};
    hold.seconds = 6;
    press.steps.push_back(hold);
    bool decided = false;
    watch.Add(EventsManager::Instance->LevelLost(), Delegate<void()>([&decided] { decided = true; }));
    PlayUntil(press, [&] { return decided; });
    ASSERT_TRUE(decided);
    EXPECT_TRUE(ButtonsShown());
    // Press fails on a covered button, so this also shows that the lose panel is not yet in the
    // way.
    EXPECT_TRUE(Press("Screens/InPlay/Panel/Restart"));
    EXPECT_EQ(restarts, 1);
    for (int frame = 0; frame < 180; ++frame) session.Frame();
    EXPECT_FALSE(lost->m_Panel->ActiveSelf()); // the pending lose panel went with the restart
    EXPECT_EQ(lost->m_OpacityGroup->Alpha(), 0.0f);
}

TEST_F(WinCountInGameTest, AReplayThatBeatsNothingLeavesTheTotalAndTheRankAsTheyWere) {
    // A stored best of 1000 is meant to be out of reach, so the total must stay at the seeded 44.
    ASSERT_NO_FATAL_FAILURE(ReplayLevelOne(1000));
    EXPECT_EQ(Store().GetInt("TotalScore"), 44);
    EXPECT_EQ(Store().GetInt("LeaderboardRank"), 50000);
    EXPECT_EQ(Text("Screens/Win/Panel/Board/Totals/Total"), "44");
    EXPECT_EQ(Text("Screens/Win/Panel/Rewards/Coins"), "+0");
}

TEST_F(WinCountInGameTest, AReplayAddsOnlyItsImprovementAndClimbsOnlyByIt) {
    ASSERT_NO_FATAL_FAILURE(ReplayLevelOne(5));
    const int score = session.GetOutcome().score;
    // Without a score above the stored best there would be no improvement to measure.
    ASSERT_GT(score, 5);
    const int gain = GetScene().FindComponent<Leaderboard>()->PositionsToGain(score - 5);
    // With a score of 12, say, the total is 44 + 12 - 5 = 51, and the rank climbs by the gain for
    // 7 points, not for 12.
    EXPECT_EQ(Store().GetInt("TotalScore"), 44 + score - 5);
    EXPECT_EQ(Store().GetInt("LeaderboardRank"), 50000 - gain);
    EXPECT_EQ(Text("Screens/Win/Panel/Board/Totals/Total"), std::to_string(44 + score - 5));
    EXPECT_EQ(Store().GetInt("LevelBestScore1"), score);
}

} // namespace
} // namespace brimful

/*
 * Checks what a level win shows on the result and leaderboard panels against what it leaves in the
 * store. One test raises the win on the bus with a chosen score and stars; the other lets a
 * checker judge a level while frames run. Both prepare the store after Start, trigger the win,
 * then compare texts and stored numbers in one helper. The panels must name the level just won
 * although the stored level has already moved on.
 */
#include <gtest/gtest.h>

#include <string>

#include "cannons/Cannon.h"
#include "levels/Level.h"
#include "levels/LevelCompleteChecker.h"
#include "progress/ResultScreenFixture.h"

namespace brimful {
namespace {

class WinRewardOrderTest : public testing::ResultScreenFixture {
protected:
    struct Expected {
        const char* levelLine;
        const char* coinsReward;
        const char* stars;
        const char* score;
        bool bestMarker;
        const char* playerRank;
        const char* playerScore;
        const char* totalScore;
        const char* maxScore;
        // Expected is filled by position, so this order must match the braced lists in the tests:
        // two swapped ints would still compile.
        int storedLevel, storedCoins, storedStars, storedTotal, storedMax, storedRank;
    };

    // A mismatch does not end the test, so one call reports every wrong text and number together.
    void ExpectShown(const Expected& e) {
        EXPECT_EQ(m_Win.level->Text(), e.levelLine);
        EXPECT_EQ(m_Win.coins->Text(), e.coinsReward);
        EXPECT_EQ(m_Win.stars->Text(), e.stars);
        EXPECT_EQ(m_Win.score->Text(), e.score);
        EXPECT_EQ(m_Win.bestMarker->ActiveSelf(), e.bestMarker);
        EXPECT_EQ(m_Board.player.rankText->Text(), e.playerRank);
        EXPECT_EQ(m_Board.player.scoreText->Text(), e.playerScore);
        EXPECT_EQ(m_Board.totalScore->Text(), e.totalScore);
        EXPECT_EQ(m_Board.maxScore->Text(), e.maxScore);
        EXPECT_EQ(store.GetInt("CurrentLevel"), e.storedLevel);
        EXPECT_EQ(store.GetInt("Coins"), e.storedCoins);
        EXPECT_EQ(store.GetInt("Stars"), e.storedStars);
        EXPECT_EQ(store.GetInt("TotalScore"), e.storedTotal);
        EXPECT_EQ(store.GetInt("MaxScore"), e.storedMax);
        EXPECT_EQ(store.GetInt("LeaderboardRank"), e.storedRank);
    }
};

TEST_F(WinRewardOrderTest, PanelsShowTheWinFromTheValuesStoredBeforeTheRewards) {
    BuildResults();
    Start();
    WriteFirstRunValues();
    // Set after the first-run values so that those cannot replace them. A score of 600 lifts the
    // total to 300 + 600 = 900 and beats the best of 100, which turns the marker on.
    store.SetInt("CurrentLevel", 7);
    store.SetInt("Coins", 1000);
    store.SetInt("TotalScore", 300);
    store.SetInt("MaxScore", 100);
    Frames(1);

    bus->OnLevelWon(600, 2);
    // Gain 600 / 50 + 10 = 22; the totals add this win's score to the total stored before it once.
    ExpectShown({"LEVEL 7 COMPLETED!", "+350", "+2", "600", true, "#49978", "900", "900", "600", 8, 1350, 2,
                 900, 600, 49978});
    EXPECT_EQ(analytics.Events().back().m_Progression, "8");

    m_Win.win->ContinueGame();
    // Starts from what the first win stored: coins 1350 + 400 = 1750, rank 49978 - (120 / 50 + 10)
    // = 49966 in whole numbers. 120 does not beat 600, so the marker goes off.
    bus->OnLevelWon(120, 1);
    ExpectShown({"LEVEL 8 COMPLETED!", "+400", "+1", "120", false, "#49966", "1020", "1020", "600", 9, 1750,
                 3, 1020, 600, 49966});
}

// A cannon with no balls and a level without cups: the checker judges it won with score 0.
TEST_F(WinRewardOrderTest, AWinJudgedByTheLevelCheckerPaysOnceAndShowsTheLevelJustWon) {
    BuildResults();
    SceneNode& levelNode = Node("Level");
    Level& level = levelNode.AddComponent<Level>();
    SceneNode& contents = Node("Contents", &levelNode);
    SceneNode& cannonNode = Node("Cannon", &contents);
    Cannon& cannon = cannonNode.AddComponent<Cannon>();
    cannon.m_BallToShoot = 0;
    cannon.m_ShootingCannon = &Node("Barrel", &cannonNode);
    cannon.m_BallsRemainingParent = &Node("Remaining", &cannonNode);
    cannon.m_BallsRemainingText = &Label("RemainingText", cannon.m_BallsRemainingParent);
    cannon.m_TapRemainderGO = &Node("Reminder", &cannonNode);
    LevelCompleteChecker& checker = Add<LevelCompleteChecker>("Checker", &levelNode);
    checker.m_Level = &level;
    level.m_LevelCompleteChecker = &checker;
    level.m_LevelObjectsParent = &contents;
    level.m_Cannons = {&cannon};
    Start();
    WriteFirstRunValues();
    store.SetInt("CurrentLevel", 3);
    level.EnableLevel();
    Frames(1);

    bus->OnGameStarted();
    int wonAfter = 0;
    // The stored level leaving 3 is the sign of the win. A win in the 199th frame passes; one in
    // the 200th leaves wonAfter at 200 and fails the assertion.
    while (store.GetInt("CurrentLevel") == 3 && wonAfter < 200) {
        Frames(1);
        ++wonAfter;
    }
    ASSERT_LT(wonAfter, 200) << "the checker never judged the level";
    // Score 0 gains the base 10 positions; level 3 pays 150 on top of the first-run 10 coins.
    ExpectShown(
        {"LEVEL 3 COMPLETED!", "+150", "+0", "0", false, "#49990", "0", "0", "0", 4, 160, 0, 0, 0, 49990});
}

} // namespace
} // namespace brimful

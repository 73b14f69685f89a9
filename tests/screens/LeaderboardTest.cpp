/*
 * Drives the leaderboard through its panel, with one fixture that builds the board and counts
 * frames until a slide ends. SetLeaderboard takes a level's score, stores the improved rank, fills
 * the rows and works out how far the list must travel; ShowLeaderboard then starts the travel,
 * which the frames carry out. Values in the store such as the rank, the seed and the total score
 * are inputs to SetLeaderboard, so tests write them before calling it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>

#include "progress/ResultScreenFixture.h"

namespace brimful {
namespace {

constexpr int kRestPadding = 40;

class LeaderboardTest : public testing::ResultScreenFixture {
protected:
    // The board is in the scene before it starts and the first-run values are stored before the
    // first frame, so tests begin from rank 50000 with the list at rest.
    void BuildBoard(int rows = 10, Vec2Int range = {5, 30}, int speed = 20) {
        LeaderboardPanelUI& panel = Add<LeaderboardPanelUI>("LeaderboardUI");
        m_Board = BuildLeaderboard(panel, nullptr, rows, range, speed, kRestPadding);
        Start();
        WriteFirstRunValues();
        Frames(1);
    }
    // Gives 0 when nothing slides and stops at limit if the slide never ends, so callers also
    // check where the list or the row ended up.
    int FramesUntilArrived(int limit = 1000) {
        int frames = 0;
        while (GetScene().Routines().CountFor(m_Board.board) > 0 && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(LeaderboardTest, EachWinGainsPositionsFromTheScoreWithinTheBounds) {
    struct Case {
        int score;
        Vec2Int range;
        int gain;
    };
    // The gains follow 10 + score / 50 with the fraction cut off towards zero, held within the
    // bounds: 600 gives 22, 49 and -49 give 10, and 10000 would give 210 but stops at 30. With the
    // bounds reversed, as in {20, 10}, the first one decides, so 600 gives 20.
    const Case cases[] = {
        {600, {5, 30}, 22},  {0, {5, 30}, 10},  {0, {5, 8}, 8},    {10000, {5, 30}, 30}, {0, {20, 10}, 20},
        {600, {20, 10}, 20}, {49, {5, 30}, 10}, {50, {5, 30}, 11}, {-600, {5, 30}, 5},   {-49, {2, 30}, 10},
    };
    BuildBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "score " << c.score << " bounds " << c.range.x << "," << c.range.y);
        // The last win stored its own rank, so each case goes back to 50000.
        store.SetInt("LeaderboardRank", 50000);
        m_Board.board->m_RangePositionsToGain = c.range;
        m_Board.panel->SetLeaderboard(c.score);
        const int rank = 50000 - c.gain;
        EXPECT_EQ(store.GetInt("LeaderboardRank"), rank);
        EXPECT_EQ(m_Board.player.rankText->Text(), "#" + std::to_string(rank));
        // The win only sets the target; the list stays at rest until it is shown. A gain of 22
        // puts the target at 40 + 22 * 68 = 1536.
        EXPECT_EQ(m_Board.list->PaddingTop(), kRestPadding);
        EXPECT_EQ(m_Board.board->NumberToReach(), kRestPadding + c.gain * 68);
    }
}

TEST_F(LeaderboardTest, RanksKeepFallingAcrossWinsWithoutALowerBound) {
    BuildBoard();
    store.SetInt("LeaderboardRank", 30);
    m_Board.panel->SetLeaderboard(600);
    EXPECT_EQ(m_Board.player.rankText->Text(), "#8");
    // 30 - 22 = 8 and then 8 - 22 = -14, stored and shown as it is.
    m_Board.panel->SetLeaderboard(600);
    EXPECT_EQ(store.GetInt("LeaderboardRank"), -14);
    EXPECT_EQ(m_Board.player.rankText->Text(), "#-14");
}

TEST_F(LeaderboardTest, RowsAreNumberedAroundThePlaceThePlayersRowStandsOnOnArrival) {
    // The list hangs 450 units above the screen centre; after a gain of 22 (1536 units of padding)
    // the row at layout position 4 stands 1842 units below the list's top.
    BuildBoard(10);
    // 1842 is the 1536 of padding, four rows of 68 and half a row of 34, which is the middle of
    // position 4.
    m_Board.player.rank->Node().GetComponent<UiElement>()->m_Rect.offset = {0, 450.0f - 1842.0f};
    store.SetInt("TotalScore", 300);
    m_Board.panel->SetLeaderboard(600);
    ASSERT_EQ(m_Board.board->PlayerSlot(), 4);

    int previousScore = INT32_MAX;
    for (int position = 0; position < 10; ++position) {
        SCOPED_TRACE(position);
        const testing::ResultScreenFixture::Row& row = m_Board.rows[static_cast<std::size_t>(position)];
        if (position == 4) { // the player's own place: nothing there repeats the player's rank
            EXPECT_EQ(row.rankText->Text(), "");
            EXPECT_EQ(row.nameText->Text(), "");
            EXPECT_FALSE(row.flag->Node().ActiveSelf());
            continue;
        }
        EXPECT_EQ(row.rankText->Text(), "#" + std::to_string(49978 + position - 4));
        EXPECT_FALSE(row.nameText->Text().empty());
        EXPECT_TRUE(row.flag->Node().ActiveSelf());
        const auto& flags = row.rank->m_PossibleFlags;
        EXPECT_NE(std::find(flags.begin(), flags.end(), row.flag->GetSprite()), flags.end());
        const int score = std::stoi(std::string(row.scoreText->Text()));
        EXPECT_LE(score, previousScore);               // in score order down the list
        EXPECT_EQ(score > 900, position < 4) << score; // better ranks above the player's 900
        previousScore = score;
    }
    EXPECT_EQ(m_Board.player.rankText->Text(), "#49978");
    EXPECT_EQ(m_Board.player.scoreText->Text(), "900"); // the level's score plus the stored total
    EXPECT_EQ(m_Board.player.nameText->Text(), "");
    EXPECT_EQ(m_Board.totalScore->Text(), "900");
    EXPECT_EQ(m_Board.maxScore->Text(), "0");
}

TEST_F(LeaderboardTest, ARankKeepsItsPersonFromWinToWinAndAnotherInstallMeetsOthers) {
    BuildBoard(10);
    store.SetInt("LeaderboardSeed", 1234);
    m_Board.panel->SetLeaderboard(0); // gain 10
    std::map<std::string, std::string> nameOfRank;
    for (const auto& row : m_Board.rows) nameOfRank[std::string(row.rankText->Text())] = row.nameText->Text();
    // 49995 - 10 gives 49985 against 49990 before, so two stretches of ten ranks lie five apart
    // and share some.
    store.SetInt("LeaderboardRank", 49995); // five better than before: ranks seen before come round
    m_Board.panel->SetLeaderboard(0);
    int met = 0;
    for (const auto& row : m_Board.rows) {
        const auto seen = nameOfRank.find(std::string(row.rankText->Text()));
        // The player's own place has an empty rank, which is also a key in the map but names no
        // person.
        if (seen == nameOfRank.end() || row.rankText->Text().empty()) continue;
        EXPECT_EQ(row.nameText->Text(), seen->second) << row.rankText->Text();
        ++met;
    }
    // Without this the loop could pass with no rank compared.
    EXPECT_GT(met, 0);

    store.SetInt("LeaderboardRank", 50000);
    m_Board.panel->SetLeaderboard(0);
    std::vector<std::string> firstInstall;
    for (const auto& row : m_Board.rows) firstInstall.emplace_back(row.nameText->Text());
    store.SetInt("LeaderboardSeed", 98765);
    // Same rank and score as the run before, so the seed is the only thing changed.
    store.SetInt("LeaderboardRank", 50000);
    m_Board.panel->SetLeaderboard(0);
    int differ = 0;
    for (std::size_t i = 0; i < firstInstall.size(); ++i)
        differ += m_Board.rows[i].nameText->Text() != firstInstall[i];
    EXPECT_GT(differ, 5);
}

TEST_F(LeaderboardTest, TheSeedIsDrawnOnceAndKeptInTheSave) {
    BuildBoard(10);
    ASSERT_FALSE(store.HasKey("LeaderboardSeed"));
    m_Board.panel->SetLeaderboard(100);
    ASSERT_TRUE(store.HasKey("LeaderboardSeed"));
    const int seed = store.GetInt("LeaderboardSeed");
    m_Board.panel->SetLeaderboard(100);
    EXPECT_EQ(store.GetInt("LeaderboardSeed"), seed);
}

TEST_F(LeaderboardTest, OtherPlayersGetNewNamesOnEveryWin) {
    BuildBoard(10);
    m_Board.panel->SetLeaderboard(100);
    std::vector<std::string> first;
    for (const auto& row : m_Board.rows) first.emplace_back(row.nameText->Text());
    // A score of 100 gains 12, more than the ten rows, so this win shows none of the ranks named
    // before.
    m_Board.panel->SetLeaderboard(100);
    int changed = 0;
    for (std::size_t i = 0; i < first.size(); ++i) changed += m_Board.rows[i].nameText->Text() != first[i];
    EXPECT_GT(changed, 0);
}

TEST_F(LeaderboardTest, TheSlideMovesGainTimesThePitchInRealTime) {
    struct Case {
        float timeScale;
    };
    // A scale of 0 stops game time, so arriving in the same number of frames shows that the slide
    // counts real time.
    const Case cases[] = {{1.0f}, {1.25f}, {0.0f}};
    BuildBoard(10, {5, 30}, 20);
    int firstFrames = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        engine.Time().SetTimeScale(c.timeScale);
        store.SetInt("LeaderboardRank", 50000);
        m_Board.panel->SetLeaderboard(600); // gain 22: 1496 layout units
        m_Board.panel->ShowLeaderboard();
        Frames(1);
        EXPECT_GT(m_Board.list->PaddingTop(), kRestPadding);
        EXPECT_TRUE(m_Board.list->NeedsLayout());
        const int frames = 1 + FramesUntilArrived();
        EXPECT_EQ(m_Board.list->PaddingTop(), kRestPadding + 1496);
        // 74 steps reach 1480, and the 75th covers only the remaining 16, so the list stops
        // exactly on its target.
        EXPECT_EQ(frames, 75); // 1496 / 20 rounded up, one step per frame of 1/60 s
        if (firstFrames < 0) firstFrames = frames;
        EXPECT_EQ(frames, firstFrames);
    }
    engine.Time().SetTimeScale(1);
}

TEST_F(LeaderboardTest, ThePlayersRowGrowsDuringTheSlideAndShrinksBackOnArrival) {
    BuildBoard(10, {5, 30}, 20);
    SceneNode& playerRow = m_Board.player.rank->Node();
    m_Board.panel->SetLeaderboard(600);
    m_Board.panel->ShowLeaderboard();
    Frames(30); // 0.5 s: grown, still sliding
    EXPECT_FLOAT_EQ(playerRow.LocalScale().x, 1.5f);
    EXPECT_GT(GetScene().Routines().CountFor(m_Board.board), 0);
    FramesUntilArrived();
    // The shrink may still be running when the slide ends, so it gets a third of a second more.
    Frames(20);
    EXPECT_FLOAT_EQ(playerRow.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(playerRow.LocalScale().y, 1.0f);
}

TEST_F(LeaderboardTest, ANewWinStartsTheSlideFromRest) {
    BuildBoard(10, {5, 30}, 20);
    m_Board.panel->SetLeaderboard(600);
    m_Board.panel->ShowLeaderboard();
    Frames(10);
    // Setting a new result drops the slide under way and puts the list back at rest, ready for a
    // fresh start.
    m_Board.panel->SetLeaderboard(0); // gain 10
    EXPECT_EQ(m_Board.list->PaddingTop(), kRestPadding);
    Frames(60);
    EXPECT_EQ(m_Board.list->PaddingTop(), kRestPadding); // the old slide does not go on
    m_Board.panel->ShowLeaderboard();
    FramesUntilArrived();
    EXPECT_EQ(m_Board.list->PaddingTop(), kRestPadding + 680);
}

TEST_F(LeaderboardTest, APanelHearingAWinShowsTheStoredTotals) {
    BuildBoard();
    store.SetInt("TotalScore", 300);
    store.SetInt("MaxScore", 100);
    // No win panel is built here, so the level's 600 is not added and the label shows 300 rather
    // than 900.
    bus->OnLevelWon(600, 2);
    EXPECT_EQ(m_Board.totalScore->Text(), "300");
    EXPECT_EQ(m_Board.maxScore->Text(), "100");
    EXPECT_EQ(store.GetInt("LeaderboardRank"), 50000); // only the win panel moves the rank
}

} // namespace
} // namespace brimful

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "progress/ResultScreenFixture.h"

namespace brimful {
namespace {

constexpr int kRestPadding = 40;

class LeaderboardTest : public testing::ResultScreenFixture {
protected:
    void BuildBoard(int rows = 10, Vec2Int range = {5, 30}, int speed = 20) {
        LeaderboardPanelUI& panel = Add<LeaderboardPanelUI>("LeaderboardUI");
        m_Board = BuildLeaderboard(panel, nullptr, rows, range, speed, kRestPadding);
        Start();
        WriteFirstRunValues();
        Frames(1);
    }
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
    const Case cases[] = {
        {600, {5, 30}, 22},  {0, {5, 30}, 10},  {0, {5, 8}, 8},    {10000, {5, 30}, 30}, {0, {20, 10}, 20},
        {600, {20, 10}, 20}, {49, {5, 30}, 10}, {50, {5, 30}, 11}, {-600, {5, 30}, 5},   {-49, {2, 30}, 10},
    };
    BuildBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "score " << c.score << " bounds " << c.range.x << "," << c.range.y);
        store.SetInt("LeaderboardRank", 50000);
        m_Board.board->m_RangePositionsToGain = c.range;
        m_Board.panel->SetLeaderboard(c.score);
        const int rank = 50000 - c.gain;
        EXPECT_EQ(store.GetInt("LeaderboardRank"), rank);
        EXPECT_EQ(m_Board.player.rankText->Text(), "#" + std::to_string(rank));
        EXPECT_EQ(m_Board.list->PaddingTop(), kRestPadding);
        EXPECT_EQ(m_Board.board->NumberToReach(), kRestPadding + c.gain * 68);
    }
}

TEST_F(LeaderboardTest, RanksKeepFallingAcrossWinsWithoutALowerBound) {
    BuildBoard();
    store.SetInt("LeaderboardRank", 30);
    m_Board.panel->SetLeaderboard(600);
    EXPECT_EQ(m_Board.player.rankText->Text(), "#8");
    m_Board.panel->SetLeaderboard(600);
    EXPECT_EQ(store.GetInt("LeaderboardRank"), -14);
    EXPECT_EQ(m_Board.player.rankText->Text(), "#-14");
}

TEST_F(LeaderboardTest, RowsAreNumberedFromSixAboveThePlayerInReversedOrder) {
    BuildBoard(10);
    store.SetInt("TotalScore", 300);
    m_Board.panel->SetLeaderboard(600);

    // The last configured row comes first after the reversal.
    for (int i = 0; i < 10; ++i) {
        const testing::ResultScreenFixture::Row& row = m_Board.rows[static_cast<std::size_t>(9 - i)];
        EXPECT_EQ(row.rankText->Text(), "#" + std::to_string(49984 - i)) << "row " << i;
        EXPECT_FALSE(row.nameText->Text().empty());
        const auto& flags = row.rank->m_PossibleFlags;
        EXPECT_NE(std::find(flags.begin(), flags.end(), row.flag->GetSprite()), flags.end());
        EXPECT_EQ(row.scoreText->Text(), "1234"); // other players keep their configured scores
    }
    EXPECT_EQ(m_Board.board->m_LeaderboardRanks.front(), m_Board.rows.back().rank);
    EXPECT_EQ(m_Board.player.scoreText->Text(), "900"); // the level's score plus the stored total
    EXPECT_EQ(m_Board.player.nameText->Text(), "");
    EXPECT_EQ(m_Board.totalScore->Text(), "900");
    EXPECT_EQ(m_Board.maxScore->Text(), "0");
}

TEST_F(LeaderboardTest, OtherPlayersGetNewNamesOnEveryWin) {
    BuildBoard(10);
    m_Board.panel->SetLeaderboard(100);
    std::vector<std::string> first;
    for (const auto& row : m_Board.rows) first.emplace_back(row.nameText->Text());
    m_Board.panel->SetLeaderboard(100);
    int changed = 0;
    for (std::size_t i = 0; i < first.size(); ++i) changed += m_Board.rows[i].nameText->Text() != first[i];
    EXPECT_GT(changed, 0);
}

TEST_F(LeaderboardTest, TheSlideMovesGainTimesThePitchInRealTime) {
    struct Case {
        float timeScale;
    };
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
    Frames(20);
    EXPECT_FLOAT_EQ(playerRow.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(playerRow.LocalScale().y, 1.0f);
}

TEST_F(LeaderboardTest, ANewWinStartsTheSlideFromRest) {
    BuildBoard(10, {5, 30}, 20);
    m_Board.panel->SetLeaderboard(600);
    m_Board.panel->ShowLeaderboard();
    Frames(10);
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
    bus->OnLevelWon(600, 2);
    EXPECT_EQ(m_Board.totalScore->Text(), "300");
    EXPECT_EQ(m_Board.maxScore->Text(), "100");
    EXPECT_EQ(store.GetInt("LeaderboardRank"), 50000); // only the win panel moves the rank
}

} // namespace
} // namespace brimful

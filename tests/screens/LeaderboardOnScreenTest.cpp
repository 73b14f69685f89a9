/*
 * Boots the whole game, raises a level win and advances it frame by frame, checking where the
 * leaderboard's rows stand on screen while the list slides. The fixture finds the scene and its
 * board, turns nodes into screen boxes and reads back the rows that the clipping view shows. The
 * test waits for the board's routine to start and then to end, checking order and position along
 * the way, and last looks at the rows around the player's bar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "screens/LeaderboardRank.h"
#include "services/TempDirectory.h"
#include "store/ContentGame.h"

namespace brimful {
namespace {

struct Box {
    float left, bottom, right, top;
    // Edges may stick out by up to half a unit: with left at 100, a box starting at 99.6 is inside
    // and one at 99.4 is not.
    bool Contains(const Box& o) const {
        constexpr float kSlack = 0.5f; // rounding of canvas units to pixels
        return o.left >= left - kSlack && o.right <= right + kSlack && o.bottom >= bottom - kSlack &&
               o.top <= top + kSlack;
    }
    // Strict on both edges, so boxes that merely touch do not overlap.
    bool OverlapsVertically(const Box& o) const { return o.bottom < top && o.top > bottom; }
};

// The win panel's leaderboard as the game scene lays it out, watched frame by frame while it slides.
class LeaderboardOnScreenTest : public ::testing::Test {
protected:
    struct ShownRow {
        float centreY;
        std::string rank;
        std::string score;
    };

    // A failed assertion here keeps the test body from running, so tests use scene and board
    // without a null check.
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        scene = game.GetEngine().CurrentScene();
        board = scene->FindComponent<Leaderboard>();
        ASSERT_NE(board, nullptr);
    }
    Box BoxOf(const SceneNode& node) const {
        Vec2 min, size;
        scene->Get<UiCanvas>().ScreenRect(*node.GetComponent<UiElement>(), min, size);
        return {min.x, min.y, min.x + size.x, min.y + size.y};
    }
    // Rows the clipping view lets through, top first.
    std::vector<ShownRow> VisibleRows() const {
        const Box view = BoxOf(board->Node()); // the clipping view carries the leaderboard
        std::vector<ShownRow> rows;
        for (LeaderboardRank* row : board->m_LeaderboardRanks) {
            const Box box = BoxOf(row->Node());
            if (!view.OverlapsVertically(box)) continue;
            rows.push_back({(box.bottom + box.top) * 0.5f, std::string(row->m_RankText->Text()),
                            std::string(row->m_ScoreText->Text())});
        }
        std::sort(rows.begin(), rows.end(),
                  [](const ShownRow& a, const ShownRow& b) { return a.centreY > b.centreY; });
        return rows;
    }
    // Drops the leading mark, so "#49978" gives 49978. An empty text would throw, so callers skip
    // rows without a rank.
    static int Number(const std::string& rank) { return std::stoi(rank.substr(1)); }

    // Declared before game, whose save path comes from it, and so destroyed after it.
    testing::TempDirectory dir;
    testing::ContentGame game{dir.Path() / "save.db"};
    Scene* scene = nullptr;
    Leaderboard* board = nullptr;
};

TEST_F(LeaderboardOnScreenTest, EverySlideFrameShowsUniqueOrderedRowsThatStayUnderThePlayersBar) {
    const SceneNode& player = board->m_PlayerRank->Node();
    const SceneNode* card = scene->FindPath("Screens/Win/Panel/Board/Card");
    ASSERT_NE(card, nullptr);
    game.Store().SetInt("TotalScore", 300);
    EventsManager::Instance->OnLevelWon(600, 2); // 22 positions gained
    // Read before another frame runs, so the win must fill the bar's labels at once; they then
    // serve as the fixed reference for the whole slide.
    const int playerRank = Number(std::string(board->m_PlayerRank->m_RankText->Text()));
    const int playerScore = std::stoi(std::string(board->m_PlayerRank->m_ScoreText->Text()));
    bool slid = false;
    int frames = 0;
    for (; frames < 1200; ++frames) {
        game.GetEngine().Frame(testing::ContentGame::kFrame);
        const bool sliding = scene->Routines().CountFor(board) > 0;
        slid = slid || sliding;
        // The slide may start some time after the win, so an idle board ends the loop only once a
        // slide has been seen.
        if (slid && !sliding) break;
        SCOPED_TRACE(frames);
        const Box bar = BoxOf(player);
        EXPECT_TRUE(BoxOf(*card).Contains(bar)); // the enlarged bar stays inside the panel
        // Zero stands for no row seen yet, which lets the first visible row carry any rank but the
        // player's.
        int previousRank = 0;
        int previousScore = INT32_MAX;
        for (const ShownRow& row : VisibleRows()) {
            if (row.rank.empty()) continue; // the player's own place
            const int rank = Number(row.rank);
            EXPECT_NE(rank, playerRank);
            // One after the other, stepping over the player's own rank.
            const int next = previousRank + 1 == playerRank ? previousRank + 2 : previousRank + 1;
            EXPECT_TRUE(previousRank == 0 || rank == next) << rank << " after " << previousRank;
            const int score = std::stoi(row.score);
            EXPECT_LE(score, previousScore);
            // A tie with the player's score belongs below the player.
            EXPECT_EQ(score > playerScore, rank < playerRank);
            previousRank = rank;
            previousScore = score;
        }
        for (LeaderboardRank* row : board->m_LeaderboardRanks) {
            const Box box = BoxOf(row->Node());
            // A row passing under the bar shows nothing at its sides.
            if (bar.OverlapsVertically(box)) {
                EXPECT_TRUE(box.left >= bar.left && box.right <= bar.right);
            }
        }
    }
    ASSERT_TRUE(slid);
    ASSERT_LT(frames, 1200);
    // Arrived: the row under the bar is the player's empty place, the neighbours one rank either side.
    const Box bar = BoxOf(player);
    std::vector<std::string> aboveAndBelow;
    for (LeaderboardRank* row : board->m_LeaderboardRanks) {
        const Box box = BoxOf(row->Node());
        const float centre = (box.bottom + box.top) * 0.5f;
        if (centre > bar.bottom && centre < bar.top) {
            EXPECT_EQ(row->m_RankText->Text(), "");
        }
        if (centre > bar.top && centre < bar.top + 68) aboveAndBelow.emplace_back(row->m_RankText->Text());
        if (centre < bar.bottom && centre > bar.bottom - 68)
            aboveAndBelow.emplace_back(row->m_RankText->Text());
    }
    ASSERT_EQ(aboveAndBelow.size(), 2u);
    // Text order matches rank order while both have the same number of digits, as #49977 and
    // #49979 do.
    std::sort(aboveAndBelow.begin(), aboveAndBelow.end());
    EXPECT_EQ(aboveAndBelow[0], "#" + std::to_string(playerRank - 1));
    EXPECT_EQ(aboveAndBelow[1], "#" + std::to_string(playerRank + 1));
}

} // namespace
} // namespace brimful

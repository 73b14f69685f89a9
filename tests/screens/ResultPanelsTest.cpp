/*
 * Raises win and loss events on a bus and steps frames by hand to check how the two result panels
 * wait, fade in and leave. A win goes through a delay, a fade and then the leaderboard climb; the
 * loss panel has the delay and the fade but must leave the leaderboard alone. The tests build
 * their parts first, then start the scene and write the first-run values, then raise events.
 * Pressing the panel's button through ContinueGame or RestartLevel hides it again, which is what
 * lets one test play several rounds in a loop.
 */
#include <gtest/gtest.h>

#include "progress/ResultScreenFixture.h"
#include "screens/LostUIPanel.h"
#include "support/AllocationCounter.h"

namespace brimful {
namespace {

class ResultPanelsTest : public testing::ResultScreenFixture {
protected:
    struct LostParts {
        LostUIPanel* lost;
        SceneNode* content;
        OpacityGroup* opacity;
    };

    // Call it before StartFirstRun, as the tests do, so the parts exist when the scene starts. The
    // content begins inactive with alpha 0, the state that a press on the button must bring back.
    LostParts BuildLostPanel(float delay, float fadeSpeed) {
        LostParts parts{};
        parts.lost = &Add<LostUIPanel>("LostUI");
        parts.content = &Node("LostPanel");
        parts.content->SetActive(false);
        parts.opacity = &parts.content->AddComponent<OpacityGroup>();
        parts.opacity->SetAlpha(0);
        parts.lost->m_Panel = parts.content;
        parts.lost->m_OpacityGroup = parts.opacity;
        parts.lost->m_TitleText = &Label("LostTitle", parts.content);
        parts.lost->m_ShortfallText = &Label("LostShortfall", parts.content);
        parts.lost->m_PanelDelay = delay;
        parts.lost->m_FadeSpeed = fadeSpeed;
        return parts;
    }

    void StartFirstRun() {
        // The values are written after Start but before the first frame. The best score test
        // spells these steps out itself because it has to slip its own MaxScore in between them.
        Start();
        WriteFirstRunValues();
        Frames(1);
    }

    // Frames until the fade begins; at most limit.
    template <class Panel> int FramesUntilFading(const Panel& panel, int limit = 600) {
        int frames = 0;
        while (panel.GetFadeType() != FadeType::Show && frames < limit) {
            Frames(1);
            ++frames;
        }
        // A result equal to limit means the fade never began. Callers catch that with ASSERT_LT
        // against 600 or by comparing with an exact count.
        return frames;
    }

    // Counts the routines that run on the board's node: 0 while the panel is still fading, 1 once
    // the climb has begun.
    int SlideRoutines() { return GetScene().Routines().CountFor(m_Board.board); }
};

TEST_F(ResultPanelsTest, FadeEndsOnTheFrameItsStepImpliesAndThenStartsTheClimb) {
    struct Case {
        float speed;
        int frames;
    };
    // The frame count is 1 divided by the speed, rounded up. At 0.03, 33 steps reach only 0.99, so
    // a 34th is needed and alpha has to stop at exactly 1.
    const Case cases[] = {{0.05f, 20}, {0.1f, 10}, {0.01f, 100}, {0.03f, 34}};
    BuildResults(10, {5, 30}, 17, 40, 0.0f, 0.05f);
    StartFirstRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        m_Win.win->m_FadeSpeed = c.speed;
        bus->OnLevelWon(100, 1);
        ASSERT_LT(FramesUntilFading(*m_Win.win), 600);
        // The frame on which the fade type turns to Show does not count as a step. One frame short
        // of the total must therefore still be below full alpha, with no climb started.
        Frames(c.frames - 1);
        EXPECT_LT(m_Win.opacity->Alpha(), 1.0f);
        EXPECT_EQ(SlideRoutines(), 0);
        Frames(1);
        EXPECT_EQ(m_Win.opacity->Alpha(), 1.0f);
        EXPECT_EQ(m_Win.win->GetFadeType(), FadeType::Idle);
        EXPECT_EQ(SlideRoutines(), 1);
        // Returns the panel to hidden and transparent, so the next speed is measured from alpha 0.
        m_Win.win->ContinueGame();
    }
}

TEST_F(ResultPanelsTest, TheDelayBeforeTheFadeRunsInGameTime) {
    struct Case {
        float timeScale;
        int frames;
    };
    // Half a second is 30 frames of 1/60 s. At a scale of 1.25 a frame is worth 1.25/60 s of game
    // time, which gives 24 frames, and at 2 it gives 15.
    const Case cases[] = {{1.0f, 30}, {1.25f, 24}, {2.0f, 15}};
    BuildResults(10, {5, 30}, 17, 40, 0.5f, 0.05f);
    StartFirstRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        engine.Time().SetTimeScale(c.timeScale);
        bus->OnLevelWon(100, 1);
        EXPECT_TRUE(m_Win.content->ActiveSelf()); // up at once, still transparent
        EXPECT_EQ(m_Win.opacity->Alpha(), 0.0f);
        EXPECT_EQ(FramesUntilFading(*m_Win.win), c.frames);
        m_Win.win->ContinueGame();
    }
}

TEST_F(ResultPanelsTest, BestScoreMarkerShowsOnlyForAStrictlyHigherScore) {
    struct Case {
        int score;
        bool marker;
        int storedBest;
    };
    // The rows build on one another, starting from a stored best of 100. 120 beats it, a second
    // 120 only equals it, 90 leaves it at 120, and 121 beats it by one.
    const Case wins[] = {{120, true, 120}, {120, false, 120}, {90, false, 120}, {121, true, 121}};
    BuildResults();
    Start();
    WriteFirstRunValues();
    store.SetInt("MaxScore", 100);
    Frames(1); // the panel learns the best score when first activated
    for (const Case& c : wins) {
        SCOPED_TRACE(c.score);
        bus->OnLevelWon(c.score, 1);
        EXPECT_EQ(m_Win.bestMarker->ActiveSelf(), c.marker);
        EXPECT_EQ(store.GetInt("MaxScore"), c.storedBest);
        EXPECT_EQ(m_Win.win->MaxScore(), c.storedBest);
        m_Win.win->ContinueGame();
    }
}

TEST_F(ResultPanelsTest, TitleAndCoinRewardNameTheLevelJustWon) {
    struct Case {
        int level;
        const char* title;
        const char* coins;
    };
    // The reward is 50 coins times the level: 7 gives 350 and 100000 gives 5000000, written
    // without separators.
    const Case cases[] = {{7, "LEVEL 7 COMPLETED!", "+350"},
                          {1, "LEVEL 1 COMPLETED!", "+50"},
                          {100000, "LEVEL 100000 COMPLETED!", "+5000000"}};
    BuildResults();
    StartFirstRun();
    for (const Case& c : cases) {
        // The level comes from the store at the time of the win, while the stars come from the
        // event, so the store has to be set first.
        store.SetInt("CurrentLevel", c.level);
        bus->OnLevelWon(10, 3);
        EXPECT_EQ(m_Win.level->Text(), c.title);
        EXPECT_EQ(m_Win.coins->Text(), c.coins);
        EXPECT_EQ(m_Win.stars->Text(), "+3");
        m_Win.win->ContinueGame();
    }
}

TEST_F(ResultPanelsTest, ContinueRaisesGoNextLevelOnceAndLeavesThePanelHidden) {
    BuildResults(10, {5, 30}, 17, 40, 0.2f, 0.05f);
    StartFirstRun();
    int nextLevel = 0;
    bus->GoNextLevel().Subscribe([&nextLevel] { ++nextLevel; });
    bus->OnLevelWon(100, 1);
    // The delay of 0.2 s is 12 frames and the fade 20 more, so 40 frames are enough to reach full
    // alpha.
    Frames(40);
    ASSERT_EQ(m_Win.opacity->Alpha(), 1.0f);

    m_Win.win->ContinueGame();
    EXPECT_EQ(nextLevel, 1);
    EXPECT_FALSE(m_Win.content->ActiveSelf());
    EXPECT_EQ(m_Win.opacity->Alpha(), 0.0f);
    EXPECT_EQ(m_Win.win->GetFadeType(), FadeType::Idle);
    // A delay or fade left running would show up within these frames as a second event or a rising
    // alpha.
    Frames(60);
    EXPECT_EQ(nextLevel, 1);
    EXPECT_EQ(m_Win.opacity->Alpha(), 0.0f);
}

TEST_F(ResultPanelsTest, APressDuringTheDelayKeepsEitherPanelHidden) {
    BuildResults(10, {5, 30}, 17, 40, 0.5f, 0.05f);
    const LostParts lost = BuildLostPanel(0.5f, 0.05f);
    StartFirstRun();

    bus->OnLevelWon(100, 1);
    // Five frames are well inside the 30 frame delay, so the press has to cancel a fade that has
    // not begun yet.
    Frames(5);
    m_Win.win->ContinueGame();
    bus->OnLevelLost();
    Frames(5);
    lost.lost->RestartLevel();
    Frames(120); // well past both delays and fades

    EXPECT_FALSE(m_Win.content->ActiveSelf());
    EXPECT_EQ(m_Win.opacity->Alpha(), 0.0f);
    EXPECT_EQ(m_Win.win->GetFadeType(), FadeType::Idle);
    EXPECT_EQ(m_Board.list->PaddingTop(), 40); // the climb never started
    EXPECT_FALSE(lost.content->ActiveSelf());
    EXPECT_EQ(lost.opacity->Alpha(), 0.0f);
    EXPECT_EQ(lost.lost->GetFadeType(), FadeType::Idle);
}

TEST_F(ResultPanelsTest, LosePanelFadesInRestartsOnceAndNeverTouchesTheLeaderboard) {
    BuildResults(10, {5, 30}, 17, 40, 0.2f, 0.05f);
    const LostParts lost = BuildLostPanel(0.2f, 0.05f);
    StartFirstRun();
    int restarts = 0;
    bus->LevelRestart().Subscribe([&restarts] { ++restarts; });

    bus->OnLevelLost();
    EXPECT_TRUE(lost.content->ActiveSelf());
    ASSERT_LT(FramesUntilFading(*lost.lost), 600);
    Frames(19);
    EXPECT_LT(lost.opacity->Alpha(), 1.0f);
    Frames(1);
    EXPECT_EQ(lost.opacity->Alpha(), 1.0f);
    EXPECT_EQ(lost.lost->GetFadeType(), FadeType::Idle);

    lost.lost->RestartLevel();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(lost.content->ActiveSelf());
    EXPECT_EQ(lost.opacity->Alpha(), 0.0f);
    // The rank, the player's row and the list's top padding of 40 must all be as they were before
    // the loss.
    EXPECT_EQ(store.GetInt("LeaderboardRank"), 50000);
    EXPECT_EQ(m_Board.player.rankText->Text(), "");
    EXPECT_EQ(m_Board.list->PaddingTop(), 40);
    EXPECT_FALSE(m_Win.content->ActiveSelf());
}

// Counts events without keeping them, so the count itself allocates nothing.
class CountingAnalytics : public AnalyticsService {
public:
    void Initialize() override {}
    bool IsInitialized() const override { return true; }
    void SendProgressionEvent(ProgressionStatus, std::string_view) override { ++m_Sent; }
    int m_Sent = 0;
};

TEST_F(ResultPanelsTest, ARepeatedWinAllocatesNothing) {
    CountingAnalytics counting;
    engine.SetAnalytics(&counting);
    BuildResults(10, {5, 30}, 20, 40, 0.2f, 0.05f);
    StartFirstRun();
    auto playWin = [this] {
        bus->OnLevelWon(600, 2);
        Frames(150); // delay, fade, the whole slide and the row's tweens
        m_Win.win->ContinueGame();
        Frames(1);
    };
    playWin(); // first use makes the tweens and routine slots
    // Counting begins after the first round, so only the second one has to run without allocating.
    testing::AllocationCounter counter;
    playWin();
    EXPECT_EQ(counter.Count(), 0u);
    // One progression event per win, and the level moving on to 3, show that both rounds really
    // ran. A round that did nothing would allocate nothing either.
    EXPECT_EQ(counting.m_Sent, 2);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 3);
}

} // namespace
} // namespace brimful

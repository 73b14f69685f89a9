#include <gtest/gtest.h>

#include <string>

#include "core/EventsManager.h"
#include "platform/ui/TextLabel.h"
#include "progress/RealGameTest.h"
#include "screens/ConfettiRain.h"
#include "screens/EndingUI.h"
#include "screens/LevelNumberUI.h"
#include "screens/WinUIPanel.h"

namespace brimful {
namespace {

// The first win of the last level ends the run: the ending counts the run's numbers up from
// nothing under a rain of confetti and stops on them.
class EndingInGameTest : public testing::RealGameTest {
protected:
    void EndTheRun(bool reducedMotion) {
        last = LevelCount();
        ASSERT_GT(last, 1);
        ASSERT_NO_FATAL_FAILURE(OpenAt(last));
        session.Frame();
        for (int n = 1; n <= last; ++n)
            Store().SetInt("LevelBestStars" + std::to_string(n), n % 4 == 0 ? 3 : 2);
        // Every level at two stars, every fourth at three.
        run = std::to_string(last) + " LEVELS, " + std::to_string(2 * last + last / 4) + " OF " +
              std::to_string(3 * last) + " STARS";
        nothing = "0 LEVELS, 0 OF " + std::to_string(3 * last) + " STARS";
        Store().SetInt("MaxScore", 777);
        Store().SetInt("ReducedMotion", reducedMotion ? 1 : 0);
        EventsManager::Instance->OnLevelWon(12, 2);
        EventsManager::Instance->OnGoNextLevel();
        ending = GetScene().FindComponent<EndingUI>();
        ASSERT_TRUE(ending->m_Panel->ActiveSelf());
    }
    void FramesFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) + 2; ++i) session.Frame();
    }
    int last = 0;
    std::string run, nothing;
    EndingUI* ending = nullptr;
};

TEST_F(EndingInGameTest, TheRunsNumbersCountUpUnderConfettiAndStopOnTheRun) {
    ASSERT_NO_FATAL_FAILURE(EndTheRun(false));
    EXPECT_EQ(ending->m_RunText->Text(), nothing);
    EXPECT_EQ(ending->m_ScoreText->Text(), "BEST SCORE 0");
    ASSERT_NE(ending->m_Confetti, nullptr);
    EXPECT_TRUE(ending->m_Confetti->IsRaining());
    EXPECT_GT(ending->m_Confetti->PiecesFalling(), 0);

    FramesFor(ending->m_CountSeconds * 0.5f);
    EXPECT_TRUE(ending->IsCounting());
    EXPECT_NE(ending->m_RunText->Text(), run);
    EXPECT_NE(ending->m_RunText->Text(), nothing);

    FramesFor(ending->m_CountSeconds * 0.5f);
    EXPECT_FALSE(ending->IsCounting());
    EXPECT_EQ(ending->m_RunText->Text(), run);
    EXPECT_EQ(ending->m_ScoreText->Text(), "BEST SCORE 777");
    EXPECT_EQ(ending->m_Star->LocalScale(), Vec3(1, 1, 1));
    // The rain stops by itself once its last pieces have fallen past the foot of the screen.
    FramesFor(ending->m_Confetti->m_Seconds + 4.0f);
    EXPECT_FALSE(ending->m_Confetti->IsRaining());
    EXPECT_EQ(ending->m_Confetti->PiecesFalling(), 0);
}

TEST_F(EndingInGameTest, WithReducedMotionTheRunStandsAtOnceAndNothingFalls) {
    ASSERT_NO_FATAL_FAILURE(EndTheRun(true));
    EXPECT_FALSE(ending->IsCounting());
    EXPECT_EQ(ending->m_RunText->Text(), run);
    EXPECT_EQ(ending->m_ScoreText->Text(), "BEST SCORE 777");
    EXPECT_EQ(ending->m_Confetti->PiecesFalling(), 0);
    session.Frame();
    EXPECT_EQ(ending->m_Star->LocalScale(), Vec3(1, 1, 1));
}

// Past the last level the win panel names the level as the HUD does: the level come round.
TEST_F(EndingInGameTest, AWinAfterTheEndingNamesTheRepeatAsTheHudDoes) {
    ASSERT_NO_FATAL_FAILURE(OpenAt(LevelCount() + 1));
    session.Frame();
    const LevelNumberUI& hud = *GetScene().FindComponent<LevelNumberUI>();
    ASSERT_EQ(hud.m_Text->Text().rfind("REPEAT ", 0), 0u) << hud.m_Text->Text();
    EventsManager::Instance->OnLevelWon(12, 2);
    const WinUIPanel& win = *GetScene().FindComponent<WinUIPanel>();
    EXPECT_EQ(win.m_LevelText->Text(), std::string(hud.m_Text->Text()) + " COMPLETED!");
}

} // namespace
} // namespace brimful

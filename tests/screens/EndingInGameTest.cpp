#include <gtest/gtest.h>

#include <string>

#include "core/EventsManager.h"
#include "platform/ui/TextLabel.h"
#include "progress/RealGameTest.h"
#include "screens/EndingUI.h"

namespace brimful {
namespace {

class EndingInGameTest : public testing::RealGameTest {};

// The first win of the last level ends the run: the ending tells it in numbers.
TEST_F(EndingInGameTest, TheEndingTellsTheRunsLevelsStarsAndBestScore) {
    const int last = LevelCount();
    ASSERT_GT(last, 1);
    ASSERT_NO_FATAL_FAILURE(OpenAt(last));
    session.Frame();
    for (int n = 1; n <= last; ++n) Store().SetInt("LevelBestStars" + std::to_string(n), n % 4 == 0 ? 3 : 2);
    Store().SetInt("MaxScore", 777);
    EventsManager::Instance->OnLevelWon(12, 2);
    EventsManager::Instance->OnGoNextLevel();
    session.Frame();
    const EndingUI& ending = *GetScene().FindComponent<EndingUI>();
    ASSERT_TRUE(ending.m_Panel->ActiveSelf());
    // Every level at two stars, every fourth at three.
    const int stars = 2 * last + last / 4;
    EXPECT_EQ(ending.m_RunText->Text(), std::to_string(last) + " LEVELS, " + std::to_string(stars) + " OF " +
                                            std::to_string(3 * last) + " STARS");
    EXPECT_EQ(ending.m_ScoreText->Text(), "BEST SCORE 777");
}

} // namespace
} // namespace brimful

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
    ASSERT_NO_FATAL_FAILURE(OpenAt(61));
    session.Frame();
    for (int n = 1; n <= 61; ++n) Store().SetInt("LevelBestStars" + std::to_string(n), n % 4 == 0 ? 3 : 2);
    Store().SetInt("MaxScore", 777);
    EventsManager::Instance->OnLevelWon(12, 2);
    EventsManager::Instance->OnGoNextLevel();
    session.Frame();
    const EndingUI& ending = *GetScene().FindComponent<EndingUI>();
    ASSERT_TRUE(ending.m_Panel->ActiveSelf());
    // 61 levels at two stars each, fifteen of them at three.
    EXPECT_EQ(ending.m_RunText->Text(), "61 LEVELS, 137 OF 183 STARS");
    EXPECT_EQ(ending.m_ScoreText->Text(), "BEST SCORE 777");
}

} // namespace
} // namespace brimful

/*
 * Opens the real game at level 5 and checks the cheer for a player's first three-star win, a
 * banner that pops up and a rain of confetti. WinWith raises the win and runs frames until the
 * panel has fully faded in, because the cheer waits for that. Continue then closes the panel, and
 * the saved progression remembers that the cheer has been given.
 */
#include <gtest/gtest.h>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "platform/ui/UiImage.h"
#include "progress/RealGameTest.h"
#include "screens/BannerPop.h"
#include "screens/ConfettiRain.h"
#include "screens/WinUIPanel.h"

namespace brimful {
namespace {

class ThreeStarsCelebrationInGameTest : public testing::RealGameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenAt(5));
        session.Frame();
        win = GetScene().FindComponent<WinUIPanel>();
        ASSERT_NE(win->m_ThreeStarsBanner, nullptr);
        ASSERT_NE(win->m_Confetti, nullptr);
    }
    SceneNode& Banner() { return win->m_ThreeStarsBanner->Node(); }
    // A win of these stars, its panel faded in, then a moment of its climb.
    void WinWith(int stars) {
        EventsManager::Instance->OnLevelWon(40, stars);
        // The cap of 600 frames keeps a fade that never finishes from hanging the test; the
        // assertion after it then reports the failure. That assertion leaves only this helper, so
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        for (int i = 0; i < 600 && win->m_OpacityGroup->Alpha() < 1.0f; ++i) session.Frame();
        ASSERT_EQ(win->m_OpacityGroup->Alpha(), 1.0f);
        for (int i = 0; i < 5; ++i) session.Frame();
    }
    void Continue() {
        win->ContinueGame();
        session.Frame();
    }
    WinUIPanel* win = nullptr;
};

TEST_F(ThreeStarsCelebrationInGameTest, TheFirstThreeStarWinIsCheeredOnceAndNeverAgain) {
    ASSERT_NO_FATAL_FAILURE(WinWith(2));
    EXPECT_FALSE(Banner().ActiveSelf()) << "two stars are not cheered";
    EXPECT_FALSE(win->m_Confetti->IsRaining());
    // A two-star win must not use up the one cheer, or the three-star win that follows would go
    // without.
    EXPECT_FALSE(PlayerProgression::Instance->HasCelebratedThreeStars());
    Continue();

    ASSERT_NO_FATAL_FAILURE(WinWith(3));
    EXPECT_TRUE(win->CelebratesThreeStars());
    EXPECT_TRUE(Banner().ActiveSelf());
    EXPECT_TRUE(win->m_Confetti->IsRaining());
    EXPECT_TRUE(PlayerProgression::Instance->HasCelebratedThreeStars());
    Continue();
    EXPECT_FALSE(Banner().ActiveSelf()) << "the banner leaves with the panel";
    EXPECT_EQ(win->m_Confetti->PiecesFalling(), 0);

    ASSERT_NO_FATAL_FAILURE(WinWith(3));
    EXPECT_FALSE(win->CelebratesThreeStars());
    EXPECT_FALSE(Banner().ActiveSelf());
    EXPECT_FALSE(win->m_Confetti->IsRaining());
}

TEST_F(ThreeStarsCelebrationInGameTest,
       TheBannerWaitsForThePanelAndPopsToItsSizeOrIsSimplyThereWithReducedMotion) {
    EventsManager::Instance->OnLevelWon(40, 3);
    session.Frame();
    ASSERT_LT(win->m_OpacityGroup->Alpha(), 1.0f);
    EXPECT_FALSE(Banner().ActiveSelf()) << "cheered only once the panel is up";
    for (int i = 0; i < 600 && win->m_OpacityGroup->Alpha() < 1.0f; ++i) session.Frame();
    ASSERT_TRUE(Banner().ActiveSelf());
    EXPECT_TRUE(win->m_ThreeStarsBanner->IsPopping());
    // The loop stops on the frame when alpha reaches 1, so the pop has just begun and the banner
    // is still below its full size.
    EXPECT_LT(Banner().LocalScale().x, 1.0f);
    for (int i = 0; i < 60; ++i) session.Frame();
    EXPECT_FALSE(win->m_ThreeStarsBanner->IsPopping());
    EXPECT_EQ(Banner().LocalScale().x, 1.0f);

    Store().SetInt("ReducedMotion", 1);
    session.Frame();
    // With reduced motion, Show puts the banner at full scale at once and Play drops no confetti.
    win->m_ThreeStarsBanner->Show();
    EXPECT_FALSE(win->m_ThreeStarsBanner->IsPopping());
    EXPECT_EQ(Banner().LocalScale().x, 1.0f);
    win->m_Confetti->Play();
    EXPECT_EQ(win->m_Confetti->PiecesFalling(), 0);
}

} // namespace
} // namespace brimful

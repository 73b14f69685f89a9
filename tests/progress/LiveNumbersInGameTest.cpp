/*
 * Plays level 1 by its recorded solution and compares the numbers on screen with what the game
 * counted and stored. Listeners on the bus sample the score label at the moment of each catch and
 * of the win, since looking only at the end would miss a label that lags behind. Other tests raise
 * the catch and restart events by hand to check the resets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventsManager.h"
#include "platform/ContentReport.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TextLabel.h"
#include "progress/RealGameTest.h"
#include "screens/ScoreUIPanel.h"
#include "screens/WalletUIPanel.h"

namespace brimful {
namespace {

// The real game on a save in memory, level 1 played by its solution.
class LiveNumbersInGameTest : public testing::RealGameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenAt(1));
        ASSERT_NO_FATAL_FAILURE(LoadSolution(1, script));
    }
    // Presses the button once it is on screen (panels fade in after a decision).
    bool TapWhenShown(const char* operation) {
        for (int frame = 0; frame < 600; ++frame) {
            if (session.Tap(operation)) return true;
            session.Frame();
        }
        return false;
    }
    std::string HudScore() {
        return std::string(GetScene().FindComponent<ScoreUIPanel>()->m_ScoreText->Text());
    }

    InputScript script;
};

TEST_F(LiveNumbersInGameTest, TheHudScoreCountsEachBallThatLandsAndEndsAtTheWinsScore) {
    // The listeners below write to these locals by reference, so they are valid only while this
    // test body runs.
    std::vector<std::string> shownAtEachCatch;
    std::string shownAtWin;
    EventsManager& bus = *EventsManager::Instance;
    // Heard after the scene's own handlers, so the HUD has been refreshed by then.
    bus.BallOnCup().Subscribe(Delegate<void()>([&] { shownAtEachCatch.push_back(HudScore()); }));
    bus.LevelWon().Subscribe(Delegate<void(int, int)>([&](int, int) { shownAtWin = HudScore(); }));
    session.Play(script);
    ASSERT_TRUE(session.Won());
    // Without a catch the loop below would check nothing and pass.
    ASSERT_FALSE(shownAtEachCatch.empty());
    for (std::size_t i = 0; i < shownAtEachCatch.size(); ++i)
        EXPECT_EQ(shownAtEachCatch[i], std::to_string(i + 1)) << "catch " << i;
    EXPECT_EQ(shownAtWin, std::to_string(session.GetOutcome().score));
}

// The score is shown to be other than zero before each reset, first by the win and then by a catch
// raised by hand. Otherwise a label stuck at "0" would pass.
TEST_F(LiveNumbersInGameTest, TheScoreStartsAgainWithTheNextLevelAndOnARestart) {
    session.Play(script);
    ASSERT_TRUE(session.Won());
    ASSERT_NE(HudScore(), "0");
    ASSERT_TRUE(TapWhenShown("WinUIPanel.ContinueGame"));
    EXPECT_EQ(HudScore(), "0");
    EventsManager::Instance->OnBallOnCup();
    EXPECT_EQ(HudScore(), "1");
    EventsManager::Instance->OnLevelRestart();
    EXPECT_EQ(HudScore(), "0");
}

TEST_F(LiveNumbersInGameTest, TheWalletShowsTheSavesCoinsAndStarsAfterAWin) {
    WalletUIPanel& wallet = *GetScene().FindComponent<WalletUIPanel>();
    session.Play(script);
    ASSERT_TRUE(session.Won());
    SettingsStore& store = runtime.Store();
    // More than 10 coins means that the win has paid, so the label is compared with a changed
    // value and not with the one it showed at the start.
    ASSERT_GT(store.GetInt("Coins"), 10);
    EXPECT_EQ(wallet.m_CoinsText->Text(), std::to_string(store.GetInt("Coins")));
    EXPECT_EQ(wallet.m_StarsText->Text(), std::to_string(store.GetInt("Stars")));
}

} // namespace
} // namespace brimful

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "levels/Chapters.h"
#include "levels/LevelsManager.h"
#include "levels/ParTable.h"
#include "platform/input/InputScript.h"
#include "platform/render/PolylineView.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "progress/RealGameTest.h"
#include "screens/HintBook.h"
#include "screens/HintUI.h"
#include "screens/LevelTile.h"
#include "screens/LostUIPanel.h"
#include "screens/ParUI.h"
#include "screens/SkipAndHintRules.h"
#include "screens/SkipOfferUI.h"
#include "screens/WinUIPanel.h"

namespace brimful {
namespace {

// The real game: hints bought on the lose and pause panels, the skip offered after three losses,
// and par on the win panel and the map.
class HelpInGameTest : public testing::RealGameTest {
protected:
    void BootAt(int level, int coins) {
        ASSERT_NO_FATAL_FAILURE(OpenAt(level));
        Store().SetInt("Coins", coins);
        session.Frame();
    }
    SceneNode& NodeAt(const std::string& path) {
        SceneNode* node = GetScene().FindPath(path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }
    std::string TextAt(const std::string& path) {
        return std::string(NodeAt(path).GetComponent<TextLabel>()->Text());
    }
    bool Shown(const std::string& path) { return NodeAt(path).ActiveInHierarchy(); }
    bool PressWhenShown(const std::string& path) {
        for (int frame = 0; frame < 600; ++frame) {
            if (Press(path)) return true;
            session.Frame();
        }
        return false;
    }
    int Stored(const std::string& key) { return Store().GetInt(key); }
    // The fire button held until every cannon is empty, with no line drawn: a loss on every level.
    void Lose(int) {
        InputScript pressOnly;
        InputScript::Step press;
        press.kind = InputScript::Step::Kind::Press;
        press.points.push_back({0, -1});
        press.seconds = 40;
        pressOnly.steps.push_back(press);
        session.Play(pressOnly);
        ASSERT_TRUE(session.Decided());
        ASSERT_FALSE(session.Won());
        session.LiftFingers(); // the loss came while the button was still held
        // The lose panel's delay and fade-in.
        for (int frame = 0; frame < 120; ++frame) session.Frame();
    }
    void Win(int level) {
        InputScript script;
        ASSERT_NO_FATAL_FAILURE(LoadSolution(level, script));
        session.Play(script);
        ASSERT_TRUE(session.Won());
    }
    // A level's help value, under its save slot (a level moved in the campaign keeps its old number).
    int LevelValue(std::string_view prefix, int level) const {
        return PlayerProgression::Instance->GetNumbered(prefix, level);
    }
    static std::string Tile(int index) {
        return "Screens/Map/Panel/Card/Tiles/Tile" + std::string(index < 10 ? "0" : "") +
               std::to_string(index);
    }
    std::string MarkOnMap(int level) {
        EXPECT_TRUE(Press("Screens/Wallet/Panel/Map") ||
                    (Press("Screens/InPlay/Panel/Pause") && Press("Screens/Pause/Panel/Card/Map")));
        const std::string mark = TextAt(Tile(level - 1) + "/HelpMark");
        EXPECT_TRUE(Press("Screens/Map/Panel/Card/Close"));
        return mark;
    }

    static constexpr const char* kLoseHint = "Screens/Lose/Panel/Help/HintButton";
    static constexpr const char* kPauseHint = "Screens/Pause/Panel/Card/Help/HintButton";
    static constexpr const char* kSkip = "Screens/Lose/Panel/Help/SkipButton";
};

TEST_F(HelpInGameTest, HintsShowTheSolutionsLinesOneByOneTheFirstFreeThenForRisingCoins) {
    ASSERT_NO_FATAL_FAILURE(BootAt(4, 500));
    const auto& lines = HintBook::Shipped().LinesOf(4);
    ASSERT_EQ(lines.size(), 2u);
    const HintUI& hints = *GetScene().FindComponent<HintUI>();
    for (const PolylineView* ghost : hints.m_Ghosts) EXPECT_FALSE(ghost->Node().ActiveSelf());

    ASSERT_NO_FATAL_FAILURE(Lose(4));
    EXPECT_EQ(TextAt(std::string(kLoseHint) + "/Label"), "FREE HINT");
    ASSERT_TRUE(Press(kLoseHint)); // buys the line and plays the level again with it
    EXPECT_FALSE(Shown("Screens/Lose/Panel"));
    EXPECT_EQ(Stored("Coins"), 500);
    EXPECT_EQ(LevelValue("LevelHints", 4), 1);
    EXPECT_EQ(Stored("ChapterFreeHintUsed1"), 1);
    const PolylineView& first = *hints.m_Ghosts[0];
    ASSERT_TRUE(first.Node().ActiveInHierarchy());
    ASSERT_EQ(first.PositionCount(), 2);
    EXPECT_FLOAT_EQ(first.GetPosition(0).x, lines[0].from.x);
    EXPECT_FLOAT_EQ(first.GetPosition(0).y, lines[0].from.y);
    EXPECT_FLOAT_EQ(first.GetPosition(1).x, lines[0].to.x);
    EXPECT_FLOAT_EQ(first.GetPosition(1).y, lines[0].to.y);
    EXPECT_FALSE(hints.m_Ghosts[1]->Node().ActiveSelf());

    // The second line, from the pause panel during play: it costs a win's pay of level 4.
    ASSERT_TRUE(Press("Screens/InPlay/Panel/Pause"));
    EXPECT_EQ(TextAt(std::string(kPauseHint) + "/Label"), "HINT 200");
    ASSERT_TRUE(Press(kPauseHint));
    EXPECT_FALSE(Shown("Screens/Pause/Panel")); // play resumes with the line to see
    EXPECT_EQ(Stored("Coins"), 300);
    EXPECT_EQ(LevelValue("LevelHints", 4), 2);
    EXPECT_TRUE(hints.m_Ghosts[1]->Node().ActiveInHierarchy());
    EXPECT_FALSE(Shown(kPauseHint));
    EXPECT_EQ(TextAt("Screens/Pause/Panel/Card/Help/HintMessage"), "NO MORE HINTS");

    // A win with the lines shown is a hinted win: paid in full, never a par, marked on the map.
    ASSERT_TRUE(Press("Screens/InPlay/Panel/Restart"));
    ASSERT_NO_FATAL_FAILURE(Win(4));
    EXPECT_EQ(LevelValue("LevelHintedWin", 4), 1);
    EXPECT_EQ(Stored("Coins"), 300 + 200);
    EXPECT_FALSE(GetScene().FindComponent<ParUI>()->LastWinMetPar());
    ASSERT_TRUE(PressWhenShown("Screens/Win/Panel/Continue"));
    EXPECT_EQ(MarkOnMap(4), "HINT");
    EXPECT_EQ(MarkOnMap(1), "");
}

// A hint shows a known solution's lines: drawn after it, a win within par is no feat of its own.
TEST_F(HelpInGameTest, AWinWithAHintIsPaidInFullButIsNoPar) {
    ASSERT_EQ(ParTable::Shipped().ParOf(1), 1);
    ASSERT_NO_FATAL_FAILURE(BootAt(1, 10));
    Store().SetInt("LevelHints1", 1);
    ASSERT_NO_FATAL_FAILURE(Win(1));
    EXPECT_FALSE(GetScene().FindComponent<ParUI>()->LastWinMetPar());
    EXPECT_FALSE(Shown("Screens/Win/Panel/Help/Par"));
    EXPECT_EQ(Stored("Coins"), 10 + 50);
    EXPECT_EQ(Stored("Stars"), Stored("LevelBestStars1"));
    EXPECT_EQ(Stored("LevelParMet1"), 0);
    EXPECT_EQ(Stored("LevelHintedWin1"), 1);
}

TEST_F(HelpInGameTest, EachChapterHasAFreeHintOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(BootAt(22, 0));
    ASSERT_EQ(GetScene().FindComponent<Chapters>()->ChapterOf(22), 2);
    Store().SetInt("ChapterFreeHintUsed1", 1);
    EventsManager::Instance->OnCoinsChanged();
    const HintUI& hints = *GetScene().FindComponent<HintUI>();
    EXPECT_EQ(hints.NextPrice(), 0);
    EXPECT_TRUE(hints.CanShowHint());
    Store().SetInt("ChapterFreeHintUsed2", 1);
    EXPECT_EQ(hints.NextPrice(), SkipAndHintRules::HintPrice(22, 1));
    EXPECT_FALSE(hints.CanShowHint()); // no coins
}

// A chapter's free hint is kept under the chapter's number, whatever save slots the levels of that
// number carry (level 4 saves under another number).
TEST_F(HelpInGameTest, AChaptersFreeHintIsKeptUnderTheChaptersNumber) {
    ASSERT_NO_FATAL_FAILURE(BootAt(48, 0));
    ASSERT_EQ(GetScene().FindComponent<Chapters>()->ChapterOf(48), 4);
    ASSERT_NE(PlayerProgression::Instance->LevelSaveSlot(4), 4);
    const HintUI& hints = *GetScene().FindComponent<HintUI>();
    EXPECT_EQ(hints.NextPrice(), 0);
    Store().SetInt("ChapterFreeHintUsed4", 1);
    EventsManager::Instance->OnCoinsChanged();
    EXPECT_EQ(hints.NextPrice(), SkipAndHintRules::HintPrice(48, 1));
}

TEST_F(HelpInGameTest, AHintThatCannotBePaidForSaysWhatItCostsAndOffersNoButton) {
    ASSERT_NO_FATAL_FAILURE(BootAt(2, 40));
    Store().SetInt("ChapterFreeHintUsed1", 1);
    ASSERT_NO_FATAL_FAILURE(Lose(2));
    EXPECT_FALSE(Shown(kLoseHint));
    EXPECT_EQ(TextAt("Screens/Lose/Panel/Help/HintMessage"), "A HINT COSTS 50 COINS");
    EXPECT_EQ(Stored("Coins"), 40);
    EXPECT_EQ(Stored("LevelHints2"), 0);
}

TEST_F(HelpInGameTest, TheThirdLossOffersASkipWhichMovesOnAndLeavesTheLevelOpenAndMarked) {
    ASSERT_NO_FATAL_FAILURE(BootAt(2, 120));
    Store().SetInt("LevelLosses2", 1);
    ASSERT_NO_FATAL_FAILURE(Lose(2));
    EXPECT_EQ(Stored("LevelLosses2"), 2);
    EXPECT_FALSE(Shown(kSkip));
    ASSERT_TRUE(Press("Screens/Lose/Panel/Restart"));
    ASSERT_NO_FATAL_FAILURE(Lose(2));
    EXPECT_EQ(Stored("LevelLosses2"), 3);
    ASSERT_TRUE(Shown(kSkip));
    EXPECT_EQ(TextAt(std::string(kSkip) + "/Label"), "FREE SKIP");
    ASSERT_TRUE(Press(kSkip));
    EXPECT_FALSE(Shown("Screens/Lose/Panel"));
    EXPECT_EQ(session.ShownLevelNumber(), 3);
    EXPECT_EQ(Stored("CurrentLevel"), 3);
    EXPECT_EQ(Stored("LevelSkipped2"), 1);
    EXPECT_EQ(Stored("Coins"), 120); // the chapter's free skip
    EXPECT_EQ(Stored("Stars"), 0);   // nothing is paid for a skipped level
    EXPECT_EQ(MarkOnMap(2), "SKIP");

    // The chapter's next skip costs a win's pay of its level; without the coins it says so and stays.
    Store().SetInt("LevelLosses3", 2);
    ASSERT_NO_FATAL_FAILURE(Lose(3));
    ASSERT_TRUE(Shown(kSkip));
    EXPECT_EQ(TextAt(std::string(kSkip) + "/Label"), "SKIP 150");
    ASSERT_TRUE(Press(kSkip));
    EXPECT_EQ(TextAt("Screens/Lose/Panel/Help/SkipMessage"), "A SKIP COSTS 150 COINS");
    EXPECT_EQ(Stored("CurrentLevel"), 3);
    EXPECT_EQ(Stored("Coins"), 120);
    ASSERT_TRUE(Press("Screens/Lose/Panel/Restart"));

    // The skipped level plays from the map; won, it is no longer marked.
    ASSERT_TRUE(Press("Screens/InPlay/Panel/Pause") && Press("Screens/Pause/Panel/Card/Map"));
    ASSERT_TRUE(Press(Tile(1)));
    ASSERT_EQ(session.ShownLevelNumber(), 2);
    ASSERT_NO_FATAL_FAILURE(Win(2));
    EXPECT_EQ(Stored("LevelSkipped2"), 0);
    ASSERT_TRUE(PressWhenShown("Screens/Win/Panel/Continue"));
    EXPECT_EQ(MarkOnMap(2), "PAR"); // its solution draws its par of lines
}

TEST_F(HelpInGameTest, TheContentsLastLevelIsNeverSkipped) {
    ASSERT_NO_FATAL_FAILURE(OpenAt(1));
    const int last = GetScene().FindComponent<LevelsManager>()->LevelCount();
    // The level before the last is offered a skip; the last one, lost as often, is not.
    for (const int level : {last - 1, last}) {
        SCOPED_TRACE(level);
        GetScene().FindComponent<LevelsManager>()->RequestLevel(level);
        Store().SetInt("CurrentLevel", level);
        Store().SetInt("LevelLosses" + std::to_string(level), 5);
        EventsManager::Instance->OnGoNextLevel();
        session.Frame();
        ASSERT_EQ(session.ShownLevelNumber(), level);
        EventsManager::Instance->OnLevelLost();
        EXPECT_EQ(GetScene().FindComponent<SkipOfferUI>()->IsOffered(), level != last);
        EXPECT_EQ(Shown(kSkip), level != last);
        GetScene().FindComponent<LostUIPanel>()->RestartLevel();
    }
}

TEST_F(HelpInGameTest, AWinWithinParSaysSoPaysABonusMarksTheMapAndTheFirstIsCelebratedOnce) {
    ASSERT_EQ(ParTable::Shipped().ParOf(1), 1); // level 1's solution draws one line
    ASSERT_NO_FATAL_FAILURE(BootAt(1, 10));
    ASSERT_NO_FATAL_FAILURE(Win(1));
    const ParUI& par = *GetScene().FindComponent<ParUI>();
    EXPECT_EQ(par.LinesDrawn(), 1);
    EXPECT_TRUE(par.LastWinMetPar());
    EXPECT_TRUE(Shown("Screens/Win/Panel/Help/Par"));
    EXPECT_EQ(TextAt("Screens/Win/Panel/Help/Par/Label"), "PAR 1  +" + std::to_string(ParUI::Bonus(1)));
    EXPECT_EQ(ParUI::Bonus(1), 30);
    EXPECT_TRUE(Shown("Screens/Win/Panel/Help/FirstPar"));
    EXPECT_EQ(Stored("Coins"), 10 + 50 + 30);
    EXPECT_EQ(Stored("LevelParMet1"), 1);
    EXPECT_EQ(Stored("FirstParCelebrated"), 1);
    ASSERT_TRUE(PressWhenShown("Screens/Win/Panel/Continue"));
    EXPECT_EQ(MarkOnMap(1), "PAR");

    // Levels 2 and 3 follow, the first par already celebrated; level 4's solution draws more lines
    // than its par: no par.
    for (const int level : {2, 3}) {
        ASSERT_NO_FATAL_FAILURE(Win(level));
        EXPECT_FALSE(Shown("Screens/Win/Panel/Help/FirstPar")) << level;
        ASSERT_TRUE(PressWhenShown("Screens/Win/Panel/Continue"));
    }
    ASSERT_EQ(ParTable::Shipped().ParOf(4), 1);
    ASSERT_NO_FATAL_FAILURE(Win(4));
    EXPECT_EQ(par.LinesDrawn(), 2);
    EXPECT_FALSE(par.LastWinMetPar());
    EXPECT_FALSE(Shown("Screens/Win/Panel/Help/Par"));
    ASSERT_TRUE(PressWhenShown("Screens/Win/Panel/Continue"));

    // Level 1 again from the map: par again, but a replay pays nothing and the first is past.
    const int coins = Stored("Coins");
    ASSERT_TRUE(Press("Screens/Wallet/Panel/Map"));
    ASSERT_TRUE(Press(Tile(0)));
    ASSERT_NO_FATAL_FAILURE(Win(1));
    EXPECT_TRUE(par.LastWinMetPar());
    EXPECT_EQ(TextAt("Screens/Win/Panel/Help/Par/Label"), "PAR 1  +0");
    EXPECT_FALSE(Shown("Screens/Win/Panel/Help/FirstPar"));
    EXPECT_EQ(Stored("Coins"), coins);
}

} // namespace
} // namespace brimful

/*
 * Drives the running game on an in-memory save and checks what the level map shows, what replaying
 * a solved level changes and when the ending appears. Every test starts with BootAt, which fills
 * the two pointers the helpers lean on. Several then write keys straight into the store and open
 * the map afterwards, so that the tiles are built from the state under test. Buttons are pressed
 * by scene path, and the results are read back from labels, tiles and the store. The replay and
 * reward tests play a level's stored solution, while the ending test raises the win event itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EventsManager.h"
#include "levels/Chapters.h"
#include "levels/LevelsManager.h"
#include "platform/ContentReport.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "progress/RealGameTest.h"
#include "screens/EndingUI.h"
#include "screens/LevelMapUI.h"
#include "screens/LevelTile.h"
#include "screens/ParUI.h"
#include "screens/PauseUIPanel.h"
#include "screens/WinUIPanel.h"

namespace brimful {
namespace {

// The real game on a save in memory: the level map, replays of solved levels and the ending.
class LevelMapInGameTest : public testing::RealGameTest {
protected:
    // Has to come first in a test: OpenMap, WinAndContinue and the tests use the level the scene
    // was opened at, and map and levels are dereferenced without a check. Both pointers are
    // borrowed from the scene and are not freed here.
    void BootAt(int level) {
        ASSERT_NO_FATAL_FAILURE(OpenAt(level));
        session.Frame();
        map = GetScene().FindComponent<LevelMapUI>();
        levels = GetScene().FindComponent<LevelsManager>();
        ASSERT_NE(map, nullptr);
        ASSERT_NE(levels, nullptr);
    }
    SceneNode& NodeAt(const std::string& path) {
        SceneNode* node = GetScene().FindPath(path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }
    std::string TextAt(const std::string& path) {
        return std::string(NodeAt(path).GetComponent<TextLabel>()->Text());
    }
    // The map as the player reaches it: from the wallet between levels, or from the pause panel
    // during play (a level whose tutorial starts play at once has no "between").
    bool OpenMap() {
        // A failed press on the wallet's button is what leads to the pause route below. There the
        // && chain keeps the order: the panel's map button is tried only once the pause button has
        // been pressed.
        if (Press("Screens/Wallet/Panel/Map")) return map->IsOpen();
        return Press("Screens/InPlay/Panel/Pause") && Press("Screens/Pause/Panel/Card/Map") && map->IsOpen();
    }
    // The index counts from 0 on the page that is open, and is padded to two digits: 3 gives
    // Tile03, 12 gives Tile12. Only on the first page does index i hold level i + 1; after a page
    // turn the same path shows another level.
    static std::string Tile(int index) {
        return "Screens/Map/Panel/Card/Tiles/Tile" + std::string(index < 10 ? "0" : "") +
               std::to_string(index);
    }
    LevelTile& TileAt(int index) { return *NodeAt(Tile(index)).GetComponent<LevelTile>(); }
    void PlaySolution(int level) {
        InputScript script;
        ASSERT_NO_FATAL_FAILURE(LoadSolution(level, script));
        session.Play(script);
    }
    // Tries the press before each frame, so a button that appears late is pressed as soon as it
    // can be. After 600 failed tries it returns false, and the calling test fails instead of
    // hanging.
    bool PressWhenShown(const std::string& path) {
        for (int frame = 0; frame < 600; ++frame) {
            if (Press(path)) return true;
            session.Frame();
        }
        return false;
    }
    // A win as the level checker ends one, then the win panel's continue.
    void WinAndContinue(int score, int stars) {
        // The panel's method is called directly, not through its button, so no frames have to pass
        // for the panel to appear.
        EventsManager::Instance->OnLevelWon(score, stars);
        GetScene().FindComponent<WinUIPanel>()->ContinueGame();
        session.Frame();
    }

    // Null until BootAt has run.
    LevelMapUI* map = nullptr;
    LevelsManager* levels = nullptr;
};

TEST_F(LevelMapInGameTest, TheMapShowsEveryLevelWithItsBestsTheCurrentOneMarkedAndLaterOnesLocked) {
    BootAt(3);
    // Written after the boot but before the map opens, so the tiles can show these values only if
    // they read the save on opening.
    Store().SetInt("LevelBestStars1", 2);
    Store().SetInt("LevelBestScore1", 57);
    ASSERT_TRUE(Press("Screens/Wallet/Panel/Map"));
    ASSERT_TRUE(map->IsOpen());
    EXPECT_EQ(runtime.GetEngine().Time().TimeScale(), 0.0f); // nothing moves behind the map
    struct Case {
        int index;
        LevelTile::State state;
        const char* score;
        int starsLit;
    };
    // With level 3 current, indices 0 and 1 are solved, 2 is current and 3 and 9 are locked. Level
    // 2 has no stored bests and still counts as solved: the state follows from the current level's
    // number, and the missing bests show as an empty score and no lit star.
    const Case cases[] = {{0, LevelTile::State::Solved, "57", 2},
                          {1, LevelTile::State::Solved, "", 0},
                          {2, LevelTile::State::Current, "", 0},
                          {3, LevelTile::State::Locked, "", 0},
                          {9, LevelTile::State::Locked, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const LevelTile& tile = TileAt(c.index);
        EXPECT_EQ(tile.LevelNumber(), c.index + 1);
        EXPECT_EQ(tile.m_NumberText->Text(), std::to_string(c.index + 1));
        EXPECT_EQ(tile.GetState(), c.state);
        EXPECT_EQ(tile.m_ScoreText->Text(), c.score);
        EXPECT_EQ(tile.m_LockMark->ActiveSelf(), c.state == LevelTile::State::Locked);
        int lit = 0;
        // Each comparison adds 1 or 0. A star counts as lit when its red channel equals the won
        // colour's, which works only while lit and unlit stars differ in red.
        for (const UiImage* star : tile.m_Stars) lit += star->m_Color.r == tile.m_StarWonColor.r;
        EXPECT_EQ(lit, c.starsLit);
    }
    // Page by page, every level once and in order, each page under the heading of its one chapter;
    // a chapter's first level always opens a page, and spare tiles are hidden.
    const Chapters& chapters = *map->m_Chapters;
    // The next level number due, carried from page to page. It rises by one for each visible tile,
    // so a level left out, repeated or out of order makes the number check below fail.
    int expected = 1;
    for (int page = 0; page < map->PageCount(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        if (page > 0) {
            ASSERT_TRUE(Press("Screens/Map/Panel/Card/Next"));
        }
        const int chapter = chapters.ChapterOf(expected);
        EXPECT_EQ(TextAt("Screens/Map/Panel/Card/Title"), "CHAPTER " + std::to_string(chapter));
        EXPECT_EQ(TextAt("Screens/Map/Panel/Card/Chapter/Name"), chapters.Name(chapter));
        for (const LevelTile* tile : map->m_Tiles) {
            if (!tile->Node().ActiveSelf()) {
                // A tile may be hidden only once the next level due belongs to another chapter. If
                // spare tiles follow the very last level, expected is already one past it, and
                // ChapterOf must not answer with the last chapter for that number.
                EXPECT_NE(chapters.ChapterOf(expected), chapter)
                    << "a tile hidden before its chapter's end, at level " << expected;
                continue;
            }
            EXPECT_EQ(tile->LevelNumber(), expected);
            EXPECT_EQ(chapters.ChapterOf(tile->LevelNumber()), chapter);
            ++expected;
        }
    }
    EXPECT_EQ(expected, levels->LevelCount() + 1) << "every level is on a page";

    ASSERT_TRUE(Press("Screens/Map/Panel/Card/Close"));
    EXPECT_FALSE(map->IsOpen());
    EXPECT_EQ(runtime.GetEngine().Time().TimeScale(), 1.0f);
}

TEST_F(LevelMapInGameTest, TheMapOpensOnThePageOfTheCurrentLevelsChapter) {
    BootAt(1);
    const Chapters& chapters = *map->m_Chapters;
    ASSERT_GE(chapters.Count(), 2);
    const int second = chapters.FirstLevel(2);
    // The game was booted at level 1 and only the stored number moves, so the map has to take its
    // page from the store and not from the level on screen.
    Store().SetInt("CurrentLevel", second);
    ASSERT_TRUE(OpenMap());
    EXPECT_EQ(TextAt("Screens/Map/Panel/Card/Title"), "CHAPTER 2");
    EXPECT_EQ(TileAt(0).LevelNumber(), second);
    EXPECT_EQ(TileAt(0).GetState(), LevelTile::State::Current);
    // The page before it is the first chapter's, ending at its last level.
    ASSERT_TRUE(Press("Screens/Map/Panel/Card/Previous"));
    EXPECT_EQ(TextAt("Screens/Map/Panel/Card/Title"), "CHAPTER 1");
    // Each visible tile overwrites the one before, which leaves the number of the page's last
    // shown level.
    int last = 0;
    for (const LevelTile* tile : map->m_Tiles)
        if (tile->Node().ActiveSelf()) last = tile->LevelNumber();
    EXPECT_EQ(last, chapters.LastLevel(1));
}

// A save written before the levels were put in their present order keeps each level's bests under
// the number it had then; every tile shows the bests of its own level.
TEST_F(LevelMapInGameTest, AnOldSavesBestsStayWithTheirLevelsWhereverTheyMoved) {
    BootAt(1);
    // slots[i] is the number under which level i + 1 keeps its bests; the two differ for a level
    // that has moved.
    const std::vector<int> slots = levels->SaveSlots();
    bool moved = false;
    for (std::size_t i = 0; i < slots.size(); ++i) moved |= slots[i] != static_cast<int>(i) + 1;
    ASSERT_TRUE(moved) << "no level has moved: the old save would show nothing new";
    for (const int slot : slots) {
        // Values derived from the slot make a mix-up visible: slot 7 gets 1 + 7 % 3 = 2 stars and
        // the score 7. Stars repeat every three slots, but no two different slots share a score.
        Store().SetInt("LevelBestStars" + std::to_string(slot), 1 + slot % 3);
        Store().SetInt("LevelBestScore" + std::to_string(slot), slot);
    }
    // One past the last level is what the store holds once the last level has been won, so no
    // level is still to come. The map need not open on its first page then, hence the paging back
    // before the walk.
    Store().SetInt("CurrentLevel", levels->LevelCount() + 1);
    ASSERT_TRUE(OpenMap());
    while (map->Page() > 0) map->PreviousPage();
    int seen = 0;
    for (int page = 0; page < map->PageCount(); ++page, map->NextPage())
        for (const LevelTile* tile : map->m_Tiles) {
            if (!tile->Node().ActiveSelf()) continue;
            // Level numbers count from 1, the vector from 0.
            const int slot = slots[static_cast<std::size_t>(tile->LevelNumber() - 1)];
            SCOPED_TRACE("level " + std::to_string(tile->LevelNumber()) + ", saved as " +
                         std::to_string(slot));
            EXPECT_EQ(tile->m_ScoreText->Text(), std::to_string(slot));
            int lit = 0;
            for (const UiImage* star : tile->m_Stars) lit += star->m_Color.r == tile->m_StarWonColor.r;
            EXPECT_EQ(lit, 1 + slot % 3);
            ++seen;
        }
    // Hidden tiles are skipped without a check in the loop, so this count is what shows that no
    // level was missed.
    EXPECT_EQ(seen, levels->LevelCount());
}

TEST_F(LevelMapInGameTest, ALockedTileDoesNothing) {
    BootAt(2);
    // Taken before the map opens, so a level change caused by opening it would be noticed too.
    const int changes = session.LevelChanges();
    ASSERT_TRUE(OpenMap());
    // Index 5 is level 6, well past the current level 2. The press itself succeeds, as the tile
    // can be touched; only its effect must be missing.
    ASSERT_TRUE(Press(Tile(5)));
    EXPECT_TRUE(map->IsOpen());
    EXPECT_EQ(session.LevelChanges(), changes);
}

TEST_F(LevelMapInGameTest, AReplayOfASolvedLevelUpdatesItsBestsButPaysNothingAndKeepsTheCurrentLevel) {
    BootAt(2);
    // Low bests on purpose of the max checks below: a replay scoring 20 must raise the 3 to 20,
    // while one scoring 2 would have to leave it alone.
    Store().SetInt("LevelBestStars1", 1);
    Store().SetInt("LevelBestScore1", 3);
    // Read after the boot, so the comparison covers only what the replay changes.
    const int coins = Store().GetInt("Coins");
    const int stars = Store().GetInt("Stars");
    ASSERT_EQ(session.ShownLevelNumber(), 2);
    ASSERT_TRUE(OpenMap());
    ASSERT_TRUE(Press(Tile(0)));
    EXPECT_FALSE(map->IsOpen());
    ASSERT_EQ(session.ShownLevelNumber(), 1);
    EXPECT_TRUE(levels->IsReplay());
    EXPECT_EQ(TextAt("Screens/Score/Panel/Level"), "LEVEL 1");

    PlaySolution(1);
    ASSERT_TRUE(session.Won());
    const PlayOutcome won = session.GetOutcome();
    // The stored number must stay at 2 although level 1 was just won, since Continue uses it to
    // find the way back.
    EXPECT_EQ(Store().GetInt("CurrentLevel"), 2);
    EXPECT_EQ(Store().GetInt("Coins"), coins);
    EXPECT_EQ(Store().GetInt("Stars"), stars);
    EXPECT_EQ(Store().GetInt("LevelBestScore1"), std::max(3, won.score));
    EXPECT_EQ(Store().GetInt("LevelBestStars1"), std::max(1, won.stars));
    EXPECT_EQ(TextAt("Screens/Win/Panel/Title"), "LEVEL 1 COMPLETED!");

    // Continue goes back to the level the stored number names, played for real again.
    ASSERT_TRUE(PressWhenShown("Screens/Win/Panel/Continue"));
    EXPECT_EQ(session.ShownLevelNumber(), 2);
    EXPECT_FALSE(levels->IsReplay());
    EXPECT_EQ(TextAt("Screens/Score/Panel/Level"), "LEVEL 2");
}

TEST_F(LevelMapInGameTest, AWinOfTheCurrentLevelKeepsItsBestsAndPaysAsBefore) {
    BootAt(1);
    PlaySolution(1);
    ASSERT_TRUE(session.Won());
    const PlayOutcome won = session.GetOutcome();
    EXPECT_EQ(Store().GetInt("CurrentLevel"), 2);
    // Level 1's solution draws its one line, its par: the par bonus comes beside the reward.
    EXPECT_EQ(Store().GetInt("Coins"), 60 + ParUI::Bonus(1));
    EXPECT_EQ(Store().GetInt("LevelBestScore1"), won.score);
    EXPECT_EQ(Store().GetInt("LevelBestStars1"), won.stars);
}

TEST_F(LevelMapInGameTest, TheMapOpensFromThePausePanelAndAPickedLevelEndsThePause) {
    BootAt(3);
    // Level 3 waits with the wallet on screen, so play is started by its event to bring up the
    // pause button.
    EventsManager::Instance->OnGameStarted();
    session.Frame();
    ASSERT_TRUE(Press("Screens/InPlay/Panel/Pause"));
    ASSERT_TRUE(Press("Screens/Pause/Panel/Card/Map"));
    ASSERT_TRUE(map->IsOpen());
    ASSERT_TRUE(Press(Tile(1)));
    // Both the pause and the open map hold time still. Picking a level has to undo both, or the
    // new level would start frozen.
    EXPECT_FALSE(GetScene().FindComponent<PauseUIPanel>()->IsPaused());
    EXPECT_EQ(runtime.GetEngine().Time().TimeScale(), 1.0f);
    EXPECT_EQ(session.ShownLevelNumber(), 2);
    EXPECT_TRUE(levels->IsReplay());
}

TEST_F(LevelMapInGameTest, TheEndingAppearsOnceAfterTheLastLevelIsFirstWon) {
    BootAt(1);
    const int count = levels->LevelCount();
    // The store is changed first because OnGoNextLevel loads the level that the stored number
    // names.
    Store().SetInt("CurrentLevel", count);
    EventsManager::Instance->OnGoNextLevel();
    ASSERT_EQ(session.ShownLevelNumber(), count);
    SceneNode& ending = NodeAt("Screens/Ending/Panel");
    WinAndContinue(20, 3);
    EXPECT_TRUE(ending.ActiveSelf());
    EXPECT_EQ(Store().GetInt("CurrentLevel"), count + 1);
    // Play goes on in the repeat order behind it; the map is offered.
    EXPECT_EQ(session.ShownLevelNumber(), levels->LevelNumberFor(count + 1));
    ASSERT_TRUE(Press("Screens/Ending/Panel/Card/Map"));
    EXPECT_FALSE(ending.ActiveSelf());
    EXPECT_TRUE(map->IsOpen());
    for (int i = 0; i < map->PageCount(); ++i) {
        for (const LevelTile* tile : map->m_Tiles)
            if (tile->Node().ActiveSelf()) {
                // The stored number is now past every level, so none is left to be locked.
                EXPECT_NE(tile->GetState(), LevelTile::State::Locked) << tile->LevelNumber();
            }
        map->NextPage();
    }
    // The open map keeps the time scale at 0, so it is closed before more wins are run.
    map->Close();
    // Every later win, the last level's in the repeat order included, shows no ending.
    for (int win = 0; win < count; ++win) {
        WinAndContinue(20, 3);
        // Checked after each win, so a panel that appeared and was hidden again by a later win
        // would still be caught.
        ASSERT_FALSE(ending.ActiveSelf()) << "win " << win;
    }
}

} // namespace
} // namespace brimful

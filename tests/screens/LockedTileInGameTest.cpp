/*
 * Opens the real game at level 5, goes to the level map and presses a locked tile, then an open
 * one. The locked press must leave the map open and the level unchanged and name the level that
 * opens it; the open press must close the map and change level once.
 */
#include <gtest/gtest.h>

#include "platform/ui/TextLabel.h"
#include "progress/RealGameTest.h"
#include "screens/LevelMapUI.h"
#include "screens/LevelTile.h"

namespace brimful {
namespace {

class LockedTileInGameTest : public testing::RealGameTest {
protected:
    // Returns the element's lower corner on screen and writes its extent to size. The path must
    // lead to a node with a UiElement, as neither lookup is checked.
    Vec2 Min(const char* path, Vec2& size) {
        Vec2 min;
        GetScene().Get<UiCanvas>().ScreenRect(*GetScene().FindPath(path)->GetComponent<UiElement>(), min,
                                              size);
        return min;
    }
};

// A locked level shows its number whole with a padlock under it, and a press says what opens it.
TEST_F(LockedTileInGameTest, APressOnALockedTileSaysWhichLevelOpensItAndPlaysNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenAt(5));
    for (int i = 0; i < 3; ++i) session.Frame();
    ASSERT_TRUE(Press("Screens/Wallet/Panel/Map"));
    const LevelMapUI& map = *GetScene().FindComponent<LevelMapUI>();
    ASSERT_TRUE(map.IsOpen());
    // Tiles are numbered from zero, so Tile11 stands for level 12 and Tile03 for level 4.
    const char* tile = "Screens/Map/Panel/Card/Tiles/Tile11";
    ASSERT_EQ(GetScene().FindPath(tile)->GetComponent<LevelTile>()->GetState(), LevelTile::State::Locked);
    const int changes = session.LevelChanges();

    ASSERT_TRUE(Press(tile));
    EXPECT_TRUE(map.IsOpen());
    EXPECT_EQ(session.LevelChanges(), changes);
    EXPECT_EQ(map.m_LockedText->Text(), "LEVEL 12 OPENS AFTER LEVEL 11");

    Vec2 numberSize, lockSize;
    const Vec2 number = Min("Screens/Map/Panel/Card/Tiles/Tile11/Number", numberSize);
    const Vec2 lock = Min("Screens/Map/Panel/Card/Tiles/Tile11/Lock/Padlock", lockSize);
    EXPECT_TRUE(GetScene().FindPath("Screens/Map/Panel/Card/Tiles/Tile11/Lock/Padlock")->ActiveInHierarchy());
    // Screen y grows upwards here: the padlock's top edge, its corner plus its height, may touch
    // the number's bottom edge but not pass it.
    EXPECT_LE(lock.y + lockSize.y, number.y) << "the padlock sits under the number, not over its digits";

    ASSERT_TRUE(Press("Screens/Map/Panel/Card/Tiles/Tile03")); // level 4 is open: it plays
    EXPECT_FALSE(map.IsOpen());
    EXPECT_EQ(session.LevelChanges(), changes + 1);
}

} // namespace
} // namespace brimful

/*
 * Sets up a manager with a row of levels, writes a level number to the store and checks which
 * level is switched on, reset and announced. The manager reads the stored number when it first
 * becomes active and again on each go-next event, so the number has to be stored before either.
 * Numbers past the end of the list wrap around, after a set count of levels has been dropped from
 * its front. The fixture keeps its own list of all the levels, so it can still name the dropped
 * ones.
 */
#include <gtest/gtest.h>

#include <limits>

#include "levels/LevelRig.h"
#include "levels/LevelsManager.h"

namespace brimful {
namespace {

using testing::LevelRig;
using testing::PieceWorld;

// Records the level each LevelChange names.
struct ChangeLog {
    std::vector<Level*> levels;
    void OnLevelChange(Level& level) { levels.push_back(&level); }
};

class LevelsManagerTest : public ::testing::Test {
protected:
    PieceWorld world;
    LevelRig rig{world};
    LevelsManager* manager = nullptr;
    std::vector<LevelRig::Parts> levels;
    std::vector<int> resets;
    ChangeLog changes;

    // The second number is how many levels are dropped from the front once the stored number runs
    // past the list.
    void Build(int count, int levelsToRestart, int storedLevel) {
        SceneNode& node = world.Node("Levels");
        manager = &node.AddComponent<LevelsManager>();
        manager->m_LevelToRestart = levelsToRestart;
        // Sized in full before the loop, because the delegates below keep pointers to its elements
        // and a growing vector would leave those dangling.
        resets.assign(static_cast<std::size_t>(count), 0);
        for (int i = 0; i < count; ++i) {
            levels.push_back(rig.MakeLevel("L" + std::to_string(i + 1), &node));
            int* counter = &resets[static_cast<std::size_t>(i)];
            levels.back().resets->OnReset.Add(nullptr, "Count", Delegate<void()>([counter] { ++*counter; }));
            manager->m_Levels.push_back(levels.back().level);
        }
        // Subscribed before the world starts, since the first activation already announces a
        // level.
        world.bus->LevelChange().Subscribe(&changes, &ChangeLog::OnLevelChange);
        world.store.SetInt("CurrentLevel", storedLevel);
        world.Start();
        world.Frame();
    }
    // The change log is declared after the world and so destroyed before it; its handler has to
    // leave the bus first.
    void TearDown() override { world.bus->LevelChange().Unsubscribe(&changes, &ChangeLog::OnLevelChange); }

    void GoNext(int storedLevel) {
        world.store.SetInt("CurrentLevel", storedLevel);
        world.bus->OnGoNextLevel();
    }
    // The 1-based number of the one level that is switched on; 0 if none or several are.
    int Shown() const {
        int shown = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const bool on = levels[i].contents->ActiveSelf();
            // A level's contents and its checker must be on or off together, also for the levels
            // that are not shown.
            EXPECT_EQ(on, levels[i].checker->Enabled()) << "level " << i + 1;
            if (!on) continue;
            if (shown != 0) return 0;
            shown = static_cast<int>(i) + 1;
        }
        return shown;
    }
};

TEST_F(LevelsManagerTest, StoredNumbersMapOntoTheListAndTheFrontIsDroppedOnceTheyRunPastIt) {
    Build(10, 3, 1);
    // The shown number counts in the original ten levels, the listed one is what the manager has
    // left. For 11, three levels are dropped and L4 to L10 remain; (11 - 1) % 7 = 3 selects the
    // fourth of them, L7. In the same way 14 gives L10 and 15 wraps back to L4. The list then
    // stays at seven, so the drop happens only once.
    struct Step {
        int stored;
        int shown;
        std::size_t listed;
    };
    // The first row is the switch made at first activation; numbers that cannot be a level
    // (0, -5, the lowest int) play level 1, the first one left in the list.
    const Step steps[] = {{1, 1, 10}, {7, 7, 10},  {10, 10, 10},
                          {11, 7, 7}, {14, 10, 7}, {15, 4, 7},
                          {0, 4, 7},  {-5, 4, 7},  {std::numeric_limits<int>::min(), 4, 7}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        // Build has already made the switch of the first row.
        if (i > 0) GoNext(s.stored);
        SCOPED_TRACE("stored level " + std::to_string(s.stored));
        EXPECT_EQ(Shown(), s.shown);
        EXPECT_EQ(manager->CurrentLevel(), levels[static_cast<std::size_t>(s.shown - 1)].level);
        EXPECT_EQ(manager->m_Levels.size(), s.listed);
        // One announcement per switch, also for the last rows, where L4 follows L4.
        ASSERT_EQ(changes.levels.size(), i + 1);
        EXPECT_EQ(changes.levels.back(), manager->CurrentLevel());
    }
    EXPECT_TRUE(manager->HaveLevelsBeenRemoved());
    // The dropped levels never came back on: only L1's first showing reset any of them.
    EXPECT_EQ(std::vector<int>(resets.begin(), resets.begin() + 3), (std::vector<int>{1, 0, 0}));
}

TEST_F(LevelsManagerTest, TestingSwitchIsClearedWhenTheManagerIsCreated) {
    SceneNode& node = world.Node("Levels");
    manager = &node.AddComponent<LevelsManager>();
    // Set before the world starts, so that start-up has something to clear; the stored number is
    // obeyed all the same.
    manager->m_IsTesting = true;
    manager->m_LevelToRestart = 1;
    for (int i = 0; i < 3; ++i) {
        levels.push_back(rig.MakeLevel("L" + std::to_string(i + 1), &node));
        manager->m_Levels.push_back(levels.back().level);
    }
    world.store.SetInt("CurrentLevel", 4);
    world.Start();
    world.Frame();
    EXPECT_FALSE(manager->m_IsTesting);
    // 4 is past the three levels, so L1 is dropped, and (4 - 1) % 2 = 1 selects the second of the
    // remaining two.
    EXPECT_EQ(manager->m_Levels.size(), 2u);
    EXPECT_EQ(Shown(), 3); // 4 over L2, L3
}

class SingleLevelTest : public LevelsManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(SingleLevelTest, EveryStoredNumberSelectsTheOnlyLevel) {
    // No levels are to be dropped here, so even a number far past the end leaves the list its
    // single level.
    Build(1, 0, GetParam());
    EXPECT_EQ(Shown(), 1);
    GoNext(GetParam() + 1);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(manager->m_Levels.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(StoredNumbers, SingleLevelTest, ::testing::Values(0, 1, 2, 5, 1000),
                         [](const auto& info) { return "Stored" + std::to_string(info.param); });

TEST_F(LevelsManagerTest, GoNextLevelWithAnUnchangedNumberSwitchesTheSameLevelAgain) {
    Build(3, 0, 2);
    ASSERT_EQ(Shown(), 2);
    ASSERT_EQ(resets[1], 1);
    GoNext(2);
    EXPECT_EQ(Shown(), 2);
    // Going to the level that is already on is a full switch: it is reset a second time and
    // announced a second time.
    EXPECT_EQ(resets[1], 2);
    EXPECT_EQ(changes.levels.size(), 2u);
    EXPECT_EQ(changes.levels.back(), levels[1].level);
}

TEST_F(LevelsManagerTest, LevelRestartResetsTheCurrentLevelWithoutAnnouncingIt) {
    Build(3, 0, 3);
    ASSERT_EQ(changes.levels.size(), 1u);
    world.bus->OnLevelRestart();
    EXPECT_EQ(changes.levels.size(), 1u);
    // One reset comes from the first showing and one from the restart; the other levels are
    // untouched.
    EXPECT_EQ(resets, (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(Shown(), 3);
}

TEST_F(LevelsManagerTest, GetLevelsCollectsEveryLevelBelowTheManagerInTreeOrder) {
    Build(3, 0, 1);
    SceneNode& group = world.Node("Group", &manager->Node());
    // Switched off before the search, to show that inactive branches are searched too.
    group.SetActive(false);
    LevelRig::Parts nested = rig.MakeLevel("Nested", &group);
    // The list is rebuilt rather than added to: the three levels it already held appear once each,
    // followed by the nested one.
    manager->GetLevels();
    const std::vector<Level*> expected{levels[0].level, levels[1].level, levels[2].level, nested.level};
    EXPECT_EQ(manager->m_Levels, expected);
}

} // namespace
} // namespace brimful

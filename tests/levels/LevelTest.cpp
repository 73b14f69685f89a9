/*
 * Checks one level by itself, with no manager to switch it: when its cups count as all completed,
 * what is shown or hidden, and how its reset hooks run. The tests build the level with the rig,
 * start the world and then call EnableLevel themselves where they need it shown, because a started
 * level begins hidden. Events are counted through a log on the world's bus.
 */
#include <gtest/gtest.h>

#include "levels/LevelRig.h"

namespace brimful {
namespace {

using testing::EventLog;
using testing::LevelRig;
using testing::PieceWorld;

class LevelTest : public ::testing::Test {
protected:
    PieceWorld world;
    LevelRig rig{world};
};

TEST_F(LevelTest, AllCupsCompletedOnlyOnceTheLastCupCompletes) {
    LevelRig::Parts parts = rig.MakeLevel("Level");
    Cup& first = rig.MakeCup(parts, 2, 10);
    Cup& second = rig.MakeCup(parts, 1, 10);
    world.Start();
    parts.level->EnableLevel();
    world.Frame();
    EventLog log(*world.bus);
    rig.Feed(first, 2);
    // Two balls meet the first cup's target of 2, but the second cup is still empty, so the level
    // as a whole is not complete.
    EXPECT_EQ(log.Count("CupCompleted"), 1);
    EXPECT_EQ(log.Count("AllCupsCompleted"), 0);
    rig.Feed(second, 1);
    EXPECT_EQ(log.Count("AllCupsCompleted"), 1);
    // Later balls complete nothing again.
    rig.Feed(first, 3);
    rig.Feed(second, 3);
    EXPECT_EQ(log.Count("AllCupsCompleted"), 1);
}

TEST_F(LevelTest, CreatedLevelHidesItsContentsAndSilencesItsChecker) {
    LevelRig::Parts parts = rig.MakeLevel("Level");
    // The contents are active when built, so finding them inactive later shows that starting the
    // level hid them.
    ASSERT_TRUE(parts.contents->ActiveSelf());
    world.Start();
    world.Frame();
    EXPECT_FALSE(parts.contents->ActiveSelf());
    EXPECT_FALSE(parts.checker->Enabled());
    // Disabling a level that is already off has to leave it off.
    parts.level->DisableLevel();
    EXPECT_FALSE(parts.contents->ActiveSelf());
    EXPECT_FALSE(parts.checker->Enabled());
}

TEST_F(LevelTest, LevelWithoutResetHooksIsShownAndRestartsAsANoOp) {
    LevelRig::Parts parts = rig.MakeLevel("Level");
    // Drops the hook MakeLevel installed, leaving enable and restart an empty list to run.
    parts.level->m_Resettables.clear();
    world.Start();
    parts.level->EnableLevel();
    EXPECT_TRUE(parts.contents->ActiveInHierarchy());
    EXPECT_TRUE(parts.checker->IsActiveAndEnabled());
    parts.level->RestartLevel();
    EXPECT_TRUE(parts.contents->ActiveInHierarchy());
    EXPECT_TRUE(parts.checker->IsActiveAndEnabled());
}

TEST_F(LevelTest, EnableAndRestartRunEveryResetListInOrder) {
    LevelRig::Parts parts = rig.MakeLevel("Level");
    std::vector<int> calls;
    // The hooks write through this pointer, so the vector must stay alive for as long as the level
    // can be reset.
    std::vector<int>* log = &calls;
    auto& first = parts.level->Node().AddComponent<Resettable>();
    auto& second = parts.level->Node().AddComponent<Resettable>();
    first.OnReset.Add(nullptr, "A", Delegate<void()>([log] { log->push_back(1); }));
    first.OnReset.Add(nullptr, "B", Delegate<void()>([log] { log->push_back(2); }));
    second.OnReset.Add(nullptr, "C", Delegate<void()>([log] { log->push_back(3); }));
    // Replaces the rig's own hook list, so just A, B and C are recorded: both entries of the first
    // list, then the second list.
    parts.level->m_Resettables = {&first, &second};
    world.Start();
    EXPECT_TRUE(calls.empty());
    parts.level->EnableLevel();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    parts.level->RestartLevel();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_TRUE(parts.contents->ActiveSelf());
    EXPECT_TRUE(parts.checker->Enabled());
    parts.level->EnableLevel(); // the current level switched on again resets again
    // Three hooks over three passes, enable, restart and enable, make nine calls.
    EXPECT_EQ(calls.size(), 9u);
}

TEST_F(LevelTest, ResetHooksPutThePiecesBack) {
    LevelRig::Parts parts = rig.MakeLevel("Level");
    Cup& cup = rig.MakeCup(parts, 2, 10);
    Cannon& cannon = rig.MakeCannon(parts, 4);
    world.Start();
    parts.level->EnableLevel();
    world.Frame();
    // One ball more than the target of 2, so the reset has to clear both a surplus and the
    // completed state.
    rig.Feed(cup, 3);
    world.bus->OnGameStarted();
    // The checker must be armed here, or the check after the restart would pass without any reset.
    ASSERT_TRUE(parts.checker->IsArmed());
    cannon.StartShooting();
    world.RunFor(0.3f);
    // At least one ball has to be gone for the return to 4 to prove a refill.
    ASSERT_LT(cannon.BallsRemaining(), 4);
    parts.level->RestartLevel();
    EXPECT_EQ(cup.BallsInBasket(), 0);
    EXPECT_FALSE(cup.IsCompleted());
    EXPECT_EQ(cannon.BallsRemaining(), 4);
    EXPECT_FALSE(parts.checker->IsArmed());
    EXPECT_FLOAT_EQ(world.engine.Time().TimeScale(), 1.0f);
}

} // namespace
} // namespace brimful

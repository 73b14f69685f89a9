#include <gtest/gtest.h>

#include "cannons/BallsTriggerDespawner.h"
#include "levels/LevelRig.h"
#include "levels/LevelsManager.h"
#include "pieces/BreakableWall.h"
#include "pieces/Multiplier.h"
#include "pieces/Saw.h"
#include "platform/render/SpriteView.h"
#include "support/AllocationCounter.h"

namespace brimful {
namespace {

using testing::EventLog;
using testing::LevelRig;
using testing::PieceWorld;

// A small level with two cannons. The right one drops its balls straight into the right cup. The
// left one drops its balls through a gate that doubles each of them onto a drawn line, which rolls
// them left past a wall (which takes three of them) into the left cup. Without the line they fall
// onto a saw instead.
class LevelPlayTest : public ::testing::Test {
protected:
    static constexpr int kRightShots = 8;
    static constexpr int kLeftShots = 10;
    static constexpr int kGateValue = 2;
    static constexpr int kWallBalls = 3;
    static constexpr int kLeftCaught = kLeftShots * (kGateValue + 1) - kWallBalls;

    PieceWorld world;
    LevelRig rig{world};
    LevelRig::Parts parts;
    Cup* leftCup = nullptr;
    Cup* rightCup = nullptr;
    Cannon* leftCannon = nullptr;
    Cannon* rightCannon = nullptr;
    BreakableWall* wall = nullptr;
    Shape2D* line = nullptr;

    SceneNode& Trigger(const std::string& name, Vec3 at, Vec2 size, SceneNode* parent) {
        SceneNode& node = world.Node(name, parent);
        node.SetLocalPosition(at);
        auto& shape = node.AddComponent<Shape2D>();
        shape.m_IsTrigger = true;
        shape.m_Size = size;
        return node;
    }

    void Build(bool withLine) {
        SceneNode& levels = world.Node("Levels");
        auto& manager = levels.AddComponent<LevelsManager>();
        parts = rig.MakeLevel("Level1", &levels);
        manager.m_Levels = {parts.level};
        world.store.SetInt("CurrentLevel", 1);
        SceneNode* contents = parts.contents;

        leftCup = &rig.MakeCup(parts, 20, 28, {-7, -1, 0}, {6, 1.5f});
        rightCup = &rig.MakeCup(parts, 6, 50, {10, 0, 0}, {3, 1});
        leftCannon = &rig.MakeCannon(parts, kLeftShots, {0, 8, 0});
        rightCannon = &rig.MakeCannon(parts, kRightShots, {10, 6, 0});

        SceneNode& gateNode = Trigger("Gate", {0, 6.5f, 0}, {1, 0.4f}, contents);
        auto& gate = gateNode.AddComponent<Multiplier>();
        gate.m_Value = kGateValue;
        gate.m_Colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
        gate.m_BallTemplate = world.ballPrefab;
        gate.m_TextValue = &world.Node("Text", &gateNode).AddComponent<TextLabel>();
        gate.m_Sprite = &world.Node("Panel", &gateNode).AddComponent<SpriteView>();
        gate.m_MultiplyAudioPlayer = &world.Audio(world.Node("Sound", &gateNode));
        parts.resets->OnReset.Add(&gate, &Multiplier::LevelReset);

        SceneNode& wallNode = Trigger("Wall", {-2, 1.8f, 0}, {0.3f, 1.6f}, contents);
        wall = &wallNode.AddComponent<BreakableWall>();
        wall->m_BallsToDestroy = kWallBalls;
        wall->m_ComponentsParent = &world.Node("Parts", &wallNode);
        wall->m_BallsRemainingText = &wall->m_ComponentsParent->AddComponent<TextLabel>();
        wall->m_HighlightFx = &wall->m_ComponentsParent->AddComponent<HighlightFx>();
        parts.resets->OnReset.Add(wall, &BreakableWall::LevelReset);

        Trigger("Saw", {0, -2, 0}, {8, 0.5f}, contents).AddComponent<Saw>();
        Trigger("Floor", {0, -8, 0}, {60, 1}, contents).AddComponent<BallsTriggerDespawner>();

        if (withLine) {
            SceneNode& lineNode = world.Node("Line");
            line = &lineNode.AddComponent<Shape2D>();
            line->m_Kind = Shape2D::Kind::Edge;
            line->SetPoints({{4, 3.5f}, {-4, 1}});
        }
        world.scene->Get<ObjectPool>().Prewarm(*world.ballPrefab, 80);
        world.Start();
        world.Frame();
    }

    // Fires the level's cannons and runs until the level is decided (or a minute has passed).
    void Play(const EventLog& log) {
        world.bus->OnGameStarted();
        leftCannon->StartShooting();
        rightCannon->StartShooting();
        for (int frame = 0; frame < 64 * 60; ++frame) {
            world.Frame();
            if (log.Count("LevelWon") + log.Count("LevelLost") > 0) return;
        }
    }
};

TEST_F(LevelPlayTest, DrawnLineLeadsTheClonesIntoTheirCupAndTheLevelIsWon) {
    Build(true);
    EventLog log(*world.bus);
    Play(log);
    ASSERT_EQ(log.Count("LevelWon"), 1);
    EXPECT_EQ(log.Count("LevelLost"), 0);
    EXPECT_EQ(rightCup->BallsInBasket(), kRightShots);
    EXPECT_EQ(leftCup->BallsInBasket(), kLeftCaught);
    EXPECT_EQ(log.wonScore, kRightShots + kLeftCaught);
    // 27 balls against a target of 20 and three stars at 28: a fill of 7/8 gives two stars; the right
    // cup's 8 against 6 and 50 gain none, and the level has its weakest cup's stars.
    EXPECT_EQ(leftCup->StarsGained(), 2);
    EXPECT_EQ(rightCup->StarsGained(), 0);
    EXPECT_EQ(log.wonStars, 0);
    EXPECT_EQ(log.Count("DestroyBall"), kWallBalls);
    EXPECT_EQ(log.Count("AllCupsCompleted"), 1);
    EXPECT_EQ(world.LiveBalls(), 0);
    EXPECT_FALSE(wall->m_ComponentsParent->ActiveSelf());
}

TEST_F(LevelPlayTest, WithoutTheLineTheClonesMeetTheSawAndTheLevelIsLost) {
    Build(false);
    EventLog log(*world.bus);
    Play(log);
    ASSERT_EQ(log.Count("LevelLost"), 1);
    EXPECT_EQ(log.Count("LevelWon"), 0);
    EXPECT_EQ(rightCup->BallsInBasket(), kRightShots);
    EXPECT_EQ(leftCup->BallsInBasket(), 0);
    EXPECT_EQ(log.Count("DestroyBall"), kLeftShots * (kGateValue + 1));
}

TEST_F(LevelPlayTest, RestartedPlayAllocatesNothingOnceThePoolsAreWarm) {
    Build(true);
    {
        EventLog log(*world.bus);
        Play(log);
        ASSERT_EQ(log.Count("LevelWon"), 1);
    }
    world.bus->OnLevelRestart();
    world.Frame();
    std::size_t allocations = 0;
    {
        testing::AllocationCounter counter;
        world.bus->OnGameStarted();
        leftCannon->StartShooting();
        rightCannon->StartShooting();
        // Shooting, cloning, the wall breaking, the cups filling and the decision.
        for (int frame = 0; frame < 64 * 12; ++frame) world.Frame();
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // The counted stretch held a whole play, up to its decision.
    EXPECT_TRUE(leftCup->IsCompleted());
    EXPECT_TRUE(rightCup->IsCompleted());
    EXPECT_FALSE(parts.checker->IsArmed());
    EXPECT_EQ(world.LiveBalls(), 0);
}

} // namespace
} // namespace brimful

/*
 * Touches breakable walls, saws and plain destroyers with balls and checks which balls are
 * destroyed and what the piece shows afterwards. A PieceWorld supplies the scene, ball pool and
 * event bus; each test builds its pieces, calls Begin(), and then delivers contacts by hand
 * through world.Touch(). An EventLog created after Begin() records the events that follow, so its
 * counts cover only the touches made in the test.
 */
#include <gtest/gtest.h>

#include "pieces/BreakableWall.h"
#include "pieces/PieceWorld.h"
#include "pieces/Saw.h"
#include "platform/ui/TextLabel.h"

namespace brimful {
namespace {

using testing::EventLog;
using testing::PieceWorld;

class BallDestroyersTest : public ::testing::Test {
protected:
    PieceWorld world;

    // Without gravity the spawned balls do not fall, so the contacts are the ones the test
    // delivers.
    void SetUp() override { world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0}); }

    // Call it before Begin(), so that the wall starts with its references and ball count in place.
    // Label and mesh hang under a separate parts node, which lets the wall hide everything visible
    // while its own node and trigger stay active.
    BreakableWall& Wall(int balls) {
        SceneNode& node = world.Node("Wall");
        node.AddComponent<Shape2D>().m_IsTrigger = true;
        auto& wall = node.AddComponent<BreakableWall>();
        wall.m_BallsToDestroy = balls;
        wall.m_Size = {3, 0.5f};
        SceneNode& parts = world.Node("Parts", &node);
        wall.m_ComponentsParent = &parts;
        wall.m_BallsRemainingText = &world.Node("Label", &parts).AddComponent<TextLabel>();
        SceneNode& mesh = world.Node("Mesh", &parts);
        // The depth of 0.25 differs from 1 so that a later resize can be seen to leave it alone.
        mesh.SetLocalScale({1, 1, 0.25f});
        wall.m_MeshView = &mesh.AddComponent<MeshView>();
        wall.m_HighlightFx = &mesh.AddComponent<HighlightFx>();
        return wall;
    }

    void Begin() {
        world.Start();
        world.Frame();
    }
};

// With a count of 3 the parts stay active after the first and second ball and go off with the
// third, when the label reads "-0". The broken wall must then ignore a fourth ball, and its count
// must stay at 0 and not go negative.
TEST_F(BallDestroyersTest, WallCountsDownBreaksOnItsLastBallAndThenLetsBallsPass) {
    BreakableWall& wall = Wall(3);
    Begin();
    EventLog log(*world.bus);
    EXPECT_EQ(wall.m_BallsRemainingText->Text(), "-3");
    const char* labels[] = {"-2", "-1", "-0"};
    for (int i = 0; i < 3; ++i) {
        Ball& ball = world.SpawnBall({0, 0, 0});
        world.Touch(wall.Node(), ball);
        EXPECT_FALSE(ball.m_MeshView->Enabled()) << "ball " << i;
        EXPECT_EQ(wall.m_BallsRemainingText->Text(), labels[i]);
        EXPECT_EQ(wall.m_HighlightFx->FlashCount(), i + 1);
        EXPECT_EQ(wall.m_ComponentsParent->ActiveSelf(), i < 2);
    }
    EXPECT_EQ(log.Count("DestroyBall"), 3);

    Ball& fourth = world.SpawnBall({0, 0, 0});
    world.Touch(wall.Node(), fourth);
    EXPECT_EQ(log.Count("DestroyBall"), 3);
    EXPECT_TRUE(fourth.m_MeshView->Enabled());
    EXPECT_EQ(wall.BallsRemaining(), 0);
    // The destroyed balls go back to the pool half a second later.
    world.RunFor(0.6f);
    // Three balls were returned and the fourth, which passed through, is the one still live.
    EXPECT_EQ(world.LiveBalls(), 1);
}

// The one-second wait shows that time alone does not rebuild the wall. After the reset the next
// ball takes the label from "-2" to "-1", so the count itself was restored and not just the text.
TEST_F(BallDestroyersTest, LevelResetStandsTheWallUpWithItsFullCount) {
    BreakableWall& wall = Wall(2);
    Begin();
    for (int i = 0; i < 2; ++i) world.Touch(wall.Node(), world.SpawnBall({0, 0, 0}));
    ASSERT_FALSE(wall.m_ComponentsParent->ActiveSelf());
    world.RunFor(1.0f);
    EXPECT_FALSE(wall.m_ComponentsParent->ActiveSelf()); // broken until reset
    wall.LevelReset();
    EXPECT_TRUE(wall.m_ComponentsParent->ActiveSelf());
    EXPECT_EQ(wall.m_BallsRemainingText->Text(), "-2");
    EventLog log(*world.bus);
    world.Touch(wall.Node(), world.SpawnBall({0, 0, 0}));
    EXPECT_EQ(log.Count("DestroyBall"), 1);
    EXPECT_EQ(wall.m_BallsRemainingText->Text(), "-1");
}

// Width 3 and height 0.5 come from m_Size while the mesh keeps its depth. The wall's own node
// stays at scale one, so its other children are not stretched.
TEST_F(BallDestroyersTest, SetSizeScalesOnlyTheVisibleWall) {
    BreakableWall& wall = Wall(1);
    Begin();
    wall.SetSize();
    EXPECT_EQ(wall.m_MeshView->Node().LocalScale(), (Vec3{3, 0.5f, 0.25f}));
    EXPECT_EQ(wall.Node().LocalScale(), Vec3::One());
}

// Comparing the whole list of nodes catches a missed, repeated or reordered ball, which a count of
// 12 alone might not.
TEST_F(BallDestroyersTest, SawDestroysEveryBallThatTouchesIt) {
    SceneNode& node = world.Node("Saw");
    node.AddComponent<Shape2D>().m_IsTrigger = true;
    node.AddComponent<Saw>();
    Begin();
    EventLog log(*world.bus);
    std::vector<const SceneNode*> touched;
    for (int i = 0; i < 12; ++i) {
        Ball& ball = world.SpawnBall({0, 0, 0});
        touched.push_back(&ball.Node());
        world.Touch(node, ball);
    }
    EXPECT_EQ(log.destroyed, touched);
    world.RunFor(0.6f);
    EXPECT_EQ(world.LiveBalls(), 0);
}

// The rock has a shape but no tag. The wall is built with a count of 1, so a single wrongly
// counted touch would already break it.
TEST_F(BallDestroyersTest, UntaggedShapesAreIgnoredByEveryDestroyer) {
    BreakableWall& wall = Wall(1);
    SceneNode& sawNode = world.Node("Saw");
    sawNode.AddComponent<Saw>();
    SceneNode& plainNode = world.Node("Destroyer");
    plainNode.AddComponent<BallDestroyer>();
    SceneNode& rock = world.Node("Rock");
    Shape2D& rockShape = rock.AddComponent<Shape2D>();
    Begin();
    EventLog log(*world.bus);
    for (SceneNode* piece : {&wall.Node(), &sawNode, &plainNode}) world.Touch(*piece, rockShape);
    EXPECT_TRUE(log.names.empty());
    EXPECT_EQ(wall.m_BallsRemainingText->Text(), "-1");
    EXPECT_TRUE(wall.m_ComponentsParent->ActiveSelf());
    // A plain destroyer destroys tagged balls just like a saw.
    world.Touch(plainNode, world.SpawnBall({0, 0, 0}));
    EXPECT_EQ(log.Count("DestroyBall"), 1);
}

} // namespace
} // namespace brimful

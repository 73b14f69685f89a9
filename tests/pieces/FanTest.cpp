/*
 * Places balls in and beside a fan's stream and checks how they speed up, where the stream's edges
 * lie and what a reset restores. MakeFan sets up the node, and Begin starts the world once the fan
 * is complete. The balls are moved by running frames, while the test of the edges asks InStream
 * directly and never starts the world.
 */
#include <gtest/gtest.h>

#include "pieces/Fan.h"
#include "pieces/PieceWorld.h"

namespace brimful {
namespace {

using testing::PieceWorld;

class FanTest : public ::testing::Test {
protected:
    PieceWorld world;

    // Without gravity, a change in a ball's velocity can be put down to the fan.
    void SetUp() override { world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0}); }

    // A fan at the origin blowing along its up turned by `degrees`, its stream 1 wide and 4 long.
    Fan& MakeFan(float degrees = 0, float push = 20, float most = 6) {
        SceneNode& node = world.Node("Fan");
        node.SetLocalEuler({0, 0, degrees});
        auto& fan = node.AddComponent<Fan>();
        fan.m_Push = push;
        fan.m_MostSpeed = most;
        fan.m_Stream = {1, 4};
        fan.m_Blades = &world.Node("Blades", &node);
        fan.m_StreamLook = &world.Node("Stream", &node);
        return fan;
    }
    void Begin() {
        world.Start();
        world.Frame();
    }
};

TEST_F(FanTest, ABallInTheStreamGainsThePushEverySecondUpToTheMostSpeed) {
    // Turned by -90 degrees the stream covers x from 0 to 4 and y from -0.5 to 0.5, so a ball at y
    // 0.2 is inside and one at 1.2 is not.
    MakeFan(-90, 20, 6); // blowing right
    Begin();
    Ball& ball = world.SpawnBall({0.5f, 0.2f, 0});
    Ball& aside = world.SpawnBall({0.5f, 1.2f, 0}); // beside the stream
    world.RunFor(0.125f);
    EXPECT_NEAR(ball.Rb2D().Velocity().x, 20 * 0.125f, 0.35f);
    EXPECT_NEAR(ball.Rb2D().Velocity().y, 0, 1e-4f);
    EXPECT_EQ(aside.Rb2D().Velocity().x, 0);
    // Reaching 6 at 20 per second takes 0.3 seconds, so after 0.625 in all the ball has hit the
    // limit, yet at roughly x 3.4 it is still in the stream.
    world.RunFor(0.5f);
    EXPECT_NEAR(ball.Rb2D().Velocity().x, 6, 1e-3f);
    // Out of the stream's end it keeps its speed and gains no more.
    world.RunFor(0.5f);
    ASSERT_GT(ball.Node().WorldPosition().x, 4.0f);
    EXPECT_NEAR(ball.Rb2D().Velocity().x, 6, 1e-3f);
}

TEST_F(FanTest, TheStreamStartsAtTheFanAndRunsAlongItsUp) {
    Fan& fan = MakeFan(0);
    // Moves the stream to x 0.5 to 1.5 and y 1 to 5. The points lie just inside or outside each
    // edge, such as y 4.9 and 5.1.
    fan.Node().SetLocalPosition({1, 1, 0});
    struct Case {
        Vec3 point;
        bool in;
    } cases[] = {
        {{1, 1.1f, 0}, true},  {{1, 4.9f, 0}, true},   {{1.45f, 3, 0}, true}, {{1, 0.9f, 0}, false},
        {{1, 5.1f, 0}, false}, {{1.55f, 3, 0}, false}, {{0.55f, 3, 0}, true}, {{0.4f, 3, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(fan.InStream(c.point), c.in) << c.point.x << ", " << c.point.y;
}

TEST_F(FanTest, ABallCutByASawIsNotPushedAndOneInTheStreamIsCounted) {
    Fan& fan = MakeFan(0);
    Begin();
    Ball& ball = world.SpawnBall({0, 1, 0});
    ball.DestroyBall(); // shapeless for the moment it stays listed
    world.Frame();
    EXPECT_EQ(ball.Rb2D().Velocity().y, 0);
    EXPECT_EQ(fan.BallsInStream(), 0);
    world.SpawnBall({0, 1, 0});
    world.Frame();
    EXPECT_EQ(fan.BallsInStream(), 1);
}

TEST_F(FanTest, TheBladesTurnWhileItBlowsAndLevelResetPutsThemBack) {
    Fan& fan = MakeFan(0);
    Begin();
    world.RunFor(0.1f);
    EXPECT_NE(fan.m_Blades->LocalEuler().z, 0);
    EXPECT_EQ(fan.m_StreamLook->LocalScale(), (Vec3{1, 4, 1}));
    // The stream's look is stretched to 4 long and centred at half of that, so it begins at the
    // fan.
    EXPECT_EQ(fan.m_StreamLook->LocalPosition(), (Vec3{0, 2, 0}));
    world.SpawnBall({0, 1, 0});
    world.Frame();
    // No frame follows the reset, as a running fan would turn its blades and count the ball again.
    fan.LevelReset();
    EXPECT_EQ(fan.m_Blades->LocalEuler().z, 0);
    EXPECT_EQ(fan.BallsInStream(), 0);
}

} // namespace
} // namespace brimful

#include <gtest/gtest.h>

#include "pieces/OneWayGate.h"
#include "pieces/PieceWorld.h"

namespace brimful {
namespace {

using testing::PieceWorld;

class OneWayGateTest : public ::testing::Test {
protected:
    PieceWorld world;

    // A gate at the origin, 3 wide and 0.3 deep, its arrows along its up turned by `degrees`.
    OneWayGate& Gate(float degrees = 0, float bounce = 0.5f) {
        SceneNode& node = world.Node("Gate");
        node.SetLocalEuler({0, 0, degrees});
        Shape2D& area = node.AddComponent<Shape2D>();
        area.m_IsTrigger = true;
        area.m_Size = {3, 0.3f};
        auto& gate = node.AddComponent<OneWayGate>();
        gate.m_Bounce = bounce;
        gate.m_Chevrons = &world.Node("Chevrons", &node);
        return gate;
    }
    void Begin() {
        world.Start();
        world.Frame();
    }
};

TEST_F(OneWayGateTest, AGatePointingUpHoldsUpEveryBallThatFallsOnItForGood) {
    OneWayGate& gate = Gate();
    Begin();
    Ball& ball = world.SpawnBall({0.2f, 2.0f, 0});
    float lowest = 100;
    for (int i = 0; i < 64 * 4; ++i) {
        world.Frame();
        lowest = std::min(lowest, ball.Node().WorldPosition().y);
    }
    EXPECT_GE(gate.Refused(), 1);
    EXPECT_EQ(gate.Passed(), 0);
    // Never past its far side, however slow it came at the end.
    EXPECT_GT(lowest, -0.15f);
    EXPECT_GT(ball.Node().WorldPosition().y, 0);
}

TEST_F(OneWayGateTest, ABallMovingAlongTheArrowsPassesUntouched) {
    OneWayGate& gate = Gate();
    world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
    Begin();
    Ball& ball = world.SpawnBall({0.5f, -1.0f, 0});
    ball.Rb2D().SetVelocity({0.5f, 6});
    world.RunFor(0.5f);
    EXPECT_EQ(gate.Passed(), 1);
    EXPECT_EQ(gate.Refused(), 0);
    EXPECT_GT(ball.Node().WorldPosition().y, 1.5f);
    EXPECT_NEAR(ball.Rb2D().Velocity().y, 6, 1e-3f);
}

TEST_F(OneWayGateTest, ARefusedBallIsSetBackOnItsSideAndKeepsItsShareOfSpeed) {
    // Arrows to the right (up turned by -90 degrees): balls from the right moving left are refused.
    struct Case {
        float bounce;
        Vec3 at;      // where the contact found the ball, in the gate's depth or beyond its middle
        Vec2 in;      // its velocity
        bool refused; // whether it is thrown back
        float xAfter; // where it is afterwards (only when refused)
        Vec2 out;     // its velocity afterwards
    } cases[] = {
        {0.5f, {0.1f, 0.3f, 0}, {-4, 1}, true, 0.15f + 0.1f + OneWayGate::kClearance, {2, 1}},
        {0.0f, {0.1f, 0.3f, 0}, {-4, 1}, true, 0.15f + 0.1f + OneWayGate::kClearance, {0, 1}},
        {1.0f, {0.6f, 0.3f, 0}, {-4, 0}, true, 0.6f, {4, 0}}, // already clear: left where it is
        {0.5f, {-0.1f, 0.3f, 0}, {-4, 0}, false, 0, {-4, 0}}, // beyond the middle: it is through
        {0.5f, {0.1f, 0.3f, 0}, {4, 0}, false, 0, {4, 0}},    // along the arrows
    };
    for (const Case& c : cases) {
        PieceWorld w;
        w.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
        SceneNode& node = w.Node("Gate");
        node.SetLocalEuler({0, 0, -90});
        Shape2D& area = node.AddComponent<Shape2D>();
        area.m_IsTrigger = true;
        area.m_Size = {3, 0.3f};
        auto& gate = node.AddComponent<OneWayGate>();
        gate.m_Bounce = c.bounce;
        w.Start();
        w.Frame();
        Ball& ball = w.SpawnBall(c.at);
        ball.m_CircleShape->m_Radius = 0.1f;
        ball.Rb2D().SetVelocity(c.in);
        w.Touch(node, ball);
        EXPECT_EQ(gate.Refused(), c.refused ? 1 : 0) << c.at.x << " " << c.in.x;
        const Vec2 v = ball.Rb2D().Velocity();
        EXPECT_NEAR(v.x, c.out.x, 1e-4f) << c.bounce << " " << c.at.x;
        EXPECT_NEAR(v.y, c.out.y, 1e-4f) << c.bounce << " " << c.at.x;
        if (c.refused) {
            EXPECT_NEAR(ball.Node().WorldPosition().x, c.xAfter, 1e-4f) << c.at.x;
        }
        EXPECT_NEAR(ball.Node().WorldPosition().y, c.at.y, 1e-5f);
    }
}

TEST_F(OneWayGateTest, LevelResetPutsTheChevronsBackAndClearsTheCounts) {
    OneWayGate& gate = Gate();
    gate.m_Chevrons->SetLocalPosition({0, 0, 0});
    world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
    Begin();
    Ball& ball = world.SpawnBall({4, 4, 0});
    ball.Rb2D().SetVelocity({0, 3});
    world.Touch(gate.Node(), ball);
    EXPECT_GT(gate.m_Chevrons->LocalPosition().y, 0);
    gate.LevelReset();
    EXPECT_EQ(gate.Passed(), 0);
    EXPECT_EQ(gate.m_Chevrons->LocalPosition().y, 0);
}

} // namespace
} // namespace brimful

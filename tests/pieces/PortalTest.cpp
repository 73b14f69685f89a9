/*
 * Checks how a portal moves a ball from its mouth to its exit: where the ball comes out, which way
 * and how fast, and that it is carried once until the portal forgets it. One test lets a ball fall
 * in through the physics; the others call Touch directly, which keeps positions and speeds exact.
 * Carried tells which balls the portal currently remembers.
 */
#include <gtest/gtest.h>

#include "pieces/PieceWorld.h"
#include "pieces/Portal.h"

namespace brimful {
namespace {

using testing::PieceWorld;

class PortalTest : public ::testing::Test {
protected:
    PieceWorld world;

    // A mouth at the origin and its exit at (3, 2), the exit's up turned by `exitDegrees`.
    Portal& Pair(float exitDegrees, float gap = 0.5f, float least = 1.0f) {
        // The mouth stays at the origin as a trigger, so a ball can enter it without bouncing off.
        // Call before Begin, so the portal has its exit when the world starts.
        SceneNode& mouth = world.Node("Mouth");
        Shape2D& area = mouth.AddComponent<Shape2D>();
        area.m_Kind = Shape2D::Kind::Circle;
        area.m_Radius = 0.4f;
        area.m_IsTrigger = true;
        SceneNode& exit = world.Node("Exit");
        exit.SetLocalPosition({3, 2, 0});
        exit.SetLocalEuler({0, 0, exitDegrees});
        auto& portal = mouth.AddComponent<Portal>();
        portal.m_Exit = &exit;
        portal.m_ExitGap = gap;
        portal.m_LeastExitSpeed = least;
        return portal;
    }
    void Begin() {
        world.Start();
        world.Frame();
    }
};

TEST_F(PortalTest, ABallFallingIntoTheMouthLeavesTheExitAlongItsUpAtTheSpeedItCameIn) {
    // Turning the up direction (0, 1) by -90 degrees gives (1, 0), so the fall has to become
    // motion along x.
    Portal& portal = Pair(-90); // the exit points right
    Begin();
    Ball& ball = world.SpawnBall({0, 2, 0});
    float speedIn = 0;
    // The speed is read before each frame, so when the loop ends it holds the value from just
    // before the carrying frame. The limit of 128 frames keeps a ball that misses from looping
    // forever; the size check then fails.
    for (int i = 0; i < 128 && portal.Carried().empty(); ++i) {
        speedIn = ball.Rb2D().Velocity().Length();
        world.Frame();
    }
    ASSERT_EQ(portal.Carried().size(), 1u);
    const Vec3 at = ball.Node().WorldPosition();
    // Where it left: half a unit out of the exit, give or take what one step moved it since.
    EXPECT_NEAR(at.x, 3.5f, 0.25f);
    EXPECT_NEAR(at.y, 2.0f, 0.1f);
    const Vec2 v = ball.Rb2D().Velocity();
    // The band around the entry speed leaves room for the change within the frame that carried the
    // ball, since gravity is still on here.
    EXPECT_GT(v.x, speedIn - 0.5f);
    EXPECT_LT(v.x, speedIn + 1.0f);
    EXPECT_NEAR(v.y, 0, 0.3f);
}

TEST_F(PortalTest, EachBallIsCarriedOnceWhileItLivesAndAgainOnceItHasGoneOrTheLevelRestarts) {
    Portal& portal = Pair(0);
    // Without gravity and with the ball far from the mouth, only the explicit Touch calls can
    // carry it.
    world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
    Begin();
    Ball& ball = world.SpawnBall({5, 5, 0});
    ball.Rb2D().SetVelocity({0, -4});
    world.Touch(portal.Node(), ball);
    // The exit at (3, 2) points up, and the gap of 0.5 puts the ball at (3, 2.5).
    EXPECT_EQ(ball.Node().WorldPosition(), (Vec3{3, 2.5f, 0}));
    // Back in the mouth, it is not carried again.
    ball.Node().SetWorldPosition({5, 5, 0});
    world.Touch(portal.Node(), ball);
    EXPECT_EQ(ball.Node().WorldPosition(), (Vec3{5, 5, 0}));

    // A reset clears the memory of carried balls, so the very ball refused a moment ago is taken
    // again.
    portal.LevelReset();
    world.Touch(portal.Node(), ball);
    EXPECT_EQ(ball.Node().WorldPosition(), (Vec3{3, 2.5f, 0}));

    // A ball that has gone is forgotten, so its pooled node comes back as a new ball.
    world.scene->Get<ObjectPool>().Despawn(ball.Node());
    EXPECT_TRUE(portal.Carried().empty());
}

TEST_F(PortalTest, ABallThatCreptInLeavesAtTheLeastExitSpeed) {
    struct Case {
        Vec2 in;
        float least;
        float out;
    } cases[] = {{{0, 0}, 2, 2}, {{0.3f, -0.4f}, 2, 2}, {{0, -6}, 2, 6}, {{3, -4}, 0, 5}};
    for (const Case& c : cases) {
        // Each case gets a world of its own, so no portal, ball or carried entry from an earlier
        // case takes part.
        PieceWorld w;
        w.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
        SceneNode& mouth = w.Node("Mouth");
        SceneNode& exit = w.Node("Exit");
        exit.SetLocalEuler({0, 0, 180}); // pointing down
        auto& portal = mouth.AddComponent<Portal>();
        portal.m_Exit = &exit;
        portal.m_LeastExitSpeed = c.least;
        w.Start();
        w.Frame();
        Ball& ball = w.SpawnBall({4, 4, 0});
        ball.Rb2D().SetVelocity(c.in);
        w.Touch(mouth, ball);
        const Vec2 v = ball.Rb2D().Velocity();
        // The exit points down, so the sideways part of the entry velocity must be gone and the
        // whole speed must appear as negative y.
        EXPECT_NEAR(v.x, 0, 1e-4f) << c.in.x << " " << c.in.y;
        EXPECT_NEAR(v.y, -c.out, 1e-4f) << c.in.x << " " << c.in.y;
    }
}

TEST_F(PortalTest, AShapeThatIsNotABallStaysWhereItIs) {
    Portal& portal = Pair(0);
    SceneNode& rock = world.Node("Rock");
    rock.SetLocalPosition({-2, -2, 0});
    Shape2D& shape = rock.AddComponent<Shape2D>();
    Begin();
    // The touch is delivered just as for a ball, so it is the portal that has to tell the two
    // apart.
    world.Touch(portal.Node(), shape);
    EXPECT_EQ(rock.WorldPosition(), (Vec3{-2, -2, 0}));
    EXPECT_TRUE(portal.Carried().empty());
}

} // namespace
} // namespace brimful

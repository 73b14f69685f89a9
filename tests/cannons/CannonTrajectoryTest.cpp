/*
 * Compares the drawn flight preview with the arithmetic of the flight. The trajectory component
 * takes the start point, up axis and drag from the cannon's example ball and the speed from the
 * cannon, steps the path at the fixed time step, and copies its points to the polyline. Some tests
 * look at the path drawn on enabling or during frames; others call the simulation directly with a
 * chosen velocity and drag. Each step adds gravity to the velocity, damps it, then moves the
 * point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CannonsTestKit.h"
#include "cannons/CannonTrajectory.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/render/PolylineView.h"

namespace brimful {
namespace {

using kit::CannonRig;
using kit::TestWorld;

class CannonTrajectoryTest : public ::testing::Test {
protected:
    CannonTrajectoryTest() : dashes("Dashes") {
        // A round gravity keeps the expected steps easy to work out; tests that need equal steps
        // set it to zero.
        world.scene->Get<PhysicsWorld2D>().SetGravity({0, -10});
        rig = kit::BuildCannon(*world.scene, world.ballTemplate, {1, 2, 0}, -30);
        rig.cannon->m_LaunchForce = 3;
        SceneNode& node = world.scene->CreateNode("Trajectory");
        polyline = &node.AddComponent<PolylineView>();
        polyline->m_StartWidth = 0.25f;
        polyline->m_Material = &dashes;
        trajectory = &node.AddComponent<CannonTrajectory>();
        trajectory->m_ExampleBall = rig.exampleBall;
        trajectory->m_Cannon = rig.cannon;
        trajectory->m_Polyline = polyline;
    }

    // The path begins at the example ball, flattened to z = 0; this is unrelated to starting the
    // world.
    Vec2 Start() const { return rig.exampleBall->Node().WorldPosition().XY(); }
    float Dt() const { return world.engine.Time().FixedDeltaTime(); }
    // Takes the number of points separately because the caller may want only the first part of the
    // path; count points span count - 1 stretches.
    static float PathLength(const std::vector<Vec3>& points, std::size_t count) {
        float length = 0;
        for (std::size_t k = 1; k < count; ++k) length += Vec3::Distance(points[k - 1], points[k]);
        return length;
    }

    // Outlives the world, whose polyline points at it.
    RenderMaterial dashes;
    TestWorld world;
    CannonRig rig;
    PolylineView* polyline = nullptr;
    CannonTrajectory* trajectory = nullptr;
};

TEST_F(CannonTrajectoryTest, EnablingDrawsAtMostTenPointsFromTheExampleBallAlongItsLaunchDirection) {
    world.Start(); // enabled: the path is computed now

    ASSERT_EQ(trajectory->NumSegment(), 10);
    ASSERT_EQ(polyline->PositionCount(), 10);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(polyline->GetPosition(k), trajectory->Segments()[static_cast<std::size_t>(k)]);
        EXPECT_EQ(polyline->GetPosition(k).z, 0.0f);
    }
    const Vec3 p0 = polyline->GetPosition(0), p1 = polyline->GetPosition(1);
    EXPECT_NEAR(p0.x, Start().x, 1e-6f);
    EXPECT_NEAR(p0.y, Start().y, 1e-6f);
    // The first step: launch velocity (up axis of the example ball times the launch speed) plus gravity.
    const Vec3 up = rig.exampleBall->Node().Up();
    // The share of velocity kept per step. With a drag of 0.3 and, say, a step of 0.02 s it would
    // be 1 - 0.006 = 0.994.
    const float dt = Dt(), damp = 1 - dt * rig.exampleBall->Rb2D().LinearDrag();
    EXPECT_NEAR(p1.x - p0.x, up.x * 3 * dt * damp, 1e-6f);
    // Gravity enters before the damping and is therefore damped too, and it already acts in the
    // first step. Reordering the simulation would break this equation.
    EXPECT_NEAR(p1.y - p0.y, (up.y * 3 * dt - 10 * dt * dt) * damp, 1e-6f);
    // The texture repeats once per line width: 1 / 0.25 = 4 along the line.
    EXPECT_FLOAT_EQ(dashes.MainTextureScale().x, 4.0f);
    EXPECT_FLOAT_EQ(dashes.MainTextureScale().y, 1.0f);
}

// The launch velocity the preview was drawn for, recovered from its first step.
Vec2 PreviewLaunch(const PolylineView& polyline, float dt, float drag, Vec2 g) {
    const Vec3 step = polyline.GetPosition(1) - polyline.GetPosition(0);
    // Undoes one simulation step. The step is (launch + g * dt) * damp * dt, so dividing by damp *
    // dt and taking off g * dt leaves the launch velocity. It needs at least two drawn points, and
    // the division by a short dt magnifies rounding, hence the wider tolerances of its callers.
    return Vec2{step.x, step.y} * (1.0f / ((1 - dt * drag) * dt)) - g * dt;
}

TEST_F(CannonTrajectoryTest, ThePreviewPointsAlongATiltedBarrelFromTheFirstFrame) {
    world.Start();
    world.Frame(); // the cannon turns its barrel when first activated
    const Vec2 launch = PreviewLaunch(*polyline, Dt(), rig.exampleBall->Rb2D().LinearDrag(), {0, -10});
    const Vec3 up = rig.exampleBall->Node().Up();
    EXPECT_NEAR(launch.x, up.x * 3, 1e-3f);
    EXPECT_NEAR(launch.y, up.y * 3, 1e-3f);
    // At -30 degrees the up axis has x = 0.5, while an unturned barrel would have 0. Without this
    // check a preview and a barrel that both stayed upright would pass.
    EXPECT_GT(std::fabs(up.x), 0.4f); // tilted 30 degrees, not straight
}

TEST_F(CannonTrajectoryTest, ThePreviewFollowsASweepingBarrelEveryFrameAndTheBallsLeaveAlongIt) {
    rig.cannon->m_IsRotating = true;
    // At 60 degrees the sideways part of speed 3 is 3 * sin 60, about 2.6, so the bounds of 2 at
    // the end are reached only near the limits.
    rig.cannon->m_RotationClamping = {-60, 60};
    // Half a second from limit to limit, so the sixty frames below, one second in all, cover the
    // way there and back.
    rig.cannon->m_RotatingSpeed = 0.5f;
    std::vector<Ball*> shot;
    std::vector<Ball*>* list = &shot;
    world.bus->BallSpawned().Subscribe(Delegate<void(Ball&)>([list](Ball& ball) { list->push_back(&ball); }));
    world.Start();
    world.Frame();
    rig.cannon->StartShooting(); // the first ball leaves at once, before this frame's preview
    float smallest = 1, largest = -1;
    int checked = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Comparing sizes around the frame tells whether a ball left in it; only such a ball can
        // be held against the preview of the same frame.
        const std::size_t before = shot.size();
        world.Frame();
        const Vec2 launch = PreviewLaunch(*polyline, Dt(), rig.exampleBall->Rb2D().LinearDrag(), {0, -10});
        const Vec3 up = rig.exampleBall->Node().Up();
        ASSERT_NEAR(launch.x, up.x * 3, 1e-3f) << "frame " << frame;
        ASSERT_NEAR(launch.y, up.y * 3, 1e-3f) << "frame " << frame;
        if (shot.size() > before) {
            // A ball fired in this frame left along the preview drawn in it.
            const Vec2 v = shot.back()->Rb2D().Velocity();
            EXPECT_NEAR(v.x, launch.x, 1e-3f) << "frame " << frame;
            EXPECT_NEAR(v.y, launch.y, 1e-3f) << "frame " << frame;
            ++checked;
        }
        smallest = std::min(smallest, launch.x);
        largest = std::max(largest, launch.x);
    }
    // A ball every quarter of a second gives enough matches in one second; the minimum guards
    // against a loop that never compared anything.
    EXPECT_GE(checked, 3);
    EXPECT_LT(smallest, -2.0f); // the sweep went from side to side
    EXPECT_GT(largest, 2.0f);
}

TEST_F(CannonTrajectoryTest, NoIterationsOrRoomForOnlyOnePointDrawsTheStartAlone) {
    struct Case {
        int iterations, segments;
    };
    world.Start();
    // The start point costs no iteration but does take up one of the allowed points. Zero
    // iterations, a negative count and room for a single point therefore all end in the same
    // one-point line.
    for (const Case& c : {Case{0, 10}, Case{100, 1}, Case{-3, 10}}) {
        SCOPED_TRACE(testing::Message() << c.iterations << " iterations, " << c.segments << " points");
        trajectory->m_MaxIterations = c.iterations;
        trajectory->m_MaxSegemntsCounts = c.segments;

        trajectory->SimulatePath({3, 3}, 0);

        ASSERT_EQ(polyline->PositionCount(), 1);
        EXPECT_EQ(polyline->GetPosition(0), Vec3(Start().x, Start().y, 0));
    }
}

TEST_F(CannonTrajectoryTest, WithoutDragEveryStepGainsGravityTimesTheStepSquared) {
    world.Start();
    trajectory->m_MaxSegemntsCounts = 25;
    // With the start included, 24 iterations fill 25 points exactly.
    trajectory->m_MaxIterations = 24;
    // Far longer than this path can get, so the length limit does not cut it short.
    trajectory->m_MaxLenght = 1000;

    trajectory->SimulatePath({2, 5}, 0);

    ASSERT_EQ(trajectory->NumSegment(), 25);
    const float dt = Dt();
    const std::vector<Vec3>& p = trajectory->Segments();
    for (std::size_t k = 2; k < 25; ++k) {
        // The difference between two neighbouring steps. Without drag the velocity gains g * dt
        // per step, so the step itself gains g * dt * dt, downwards only.
        const Vec3 change = (p[k] - p[k - 1]) - (p[k - 1] - p[k - 2]);
        EXPECT_NEAR(change.x, 0.0f, 1e-5f);
        EXPECT_NEAR(change.y, -10 * dt * dt, 1e-5f);
    }
}

TEST_F(CannonTrajectoryTest, PathStopsAtThePointWhereItsLengthReachesTheLimitAndKeepsThatPoint) {
    world.Start();
    world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
    trajectory->m_MaxLenght = 1;

    // The length after each step is 0.3, 0.6, 0.9 and 1.2. The fourth step passes the limit of 1
    // and its point is kept, which makes five points with the start.
    trajectory->SimulatePath({0.3f / Dt(), 0}, 0); // 0.3 world units a step

    const int count = trajectory->NumSegment();
    ASSERT_EQ(count, 5);
    const std::vector<Vec3>& p = trajectory->Segments();
    EXPECT_GE(PathLength(p, 5), 1.0f);
    EXPECT_LT(PathLength(p, 4), 1.0f);
}

TEST_F(CannonTrajectoryTest, DragDampsEveryStep) {
    world.Start();
    world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
    trajectory->m_MaxLenght = 1000;

    trajectory->SimulatePath({6, 0}, 2);

    const float dt = Dt(), damp = 1 - dt * 2;
    const std::vector<Vec3>& p = trajectory->Segments();
    // Starts at 2 because a comparison needs two complete steps, and ends at the reported number
    // of points, the part of the path that is drawn.
    for (std::size_t k = 2; k < static_cast<std::size_t>(trajectory->NumSegment()); ++k)
        EXPECT_NEAR(p[k].x - p[k - 1].x, (p[k - 1].x - p[k - 2].x) * damp, 1e-6f);
}

} // namespace
} // namespace brimful

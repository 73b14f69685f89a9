/*
 * Checks the transforms of scene nodes and the quaternions beneath them. Small trees of nodes are
 * given local positions, turns and scales, and the resulting world values are compared with ones
 * worked out by hand; setting world values must lead back to the right local ones. The quaternion
 * tests cover the order in which Euler angles are applied and the way back from a rotation to
 * angles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Quat.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two rotations are the same when they turn the axes the same way.
void ExpectSameRotation(Quat actual, Quat expected) {
    // Comparing the four components would reject equal rotations, because a quaternion and its
    // negative turn everything alike.
    for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
        ExpectNear(actual.Rotate(axis), expected.Rotate(axis), 1e-3f);
}

// The scale defaults to one, so a case that leaves it out, or is just {}, does not collapse its
// children to a point.
struct Pose {
    Vec3 position;
    Vec3 euler;
    Vec3 scale = Vec3::One();
};

struct WorldCase {
    const char* name;
    Pose grandparent;
    Pose parent;
    Vec3 childLocal;
    Vec3 expectedWorld;
};

class TransformTest : public ::testing::Test {
protected:
    TransformTest() { m_Scene.Start(); }
    // The pose is local to the parent; a null parent makes the node a root.
    SceneNode& Make(const char* name, const Pose& pose, SceneNode* parent) {
        SceneNode& n = m_Scene.CreateNode(name, parent);
        n.SetLocalPosition(pose.position);
        n.SetLocalEuler(pose.euler);
        n.SetLocalScale(pose.scale);
        return n;
    }
    Engine m_Engine;
    Scene m_Scene{m_Engine, "transforms"};
};

class TransformWorldTest : public TransformTest, public ::testing::WithParamInterface<WorldCase> {};

TEST_P(TransformWorldTest, WorldPositionComposesParentsAndSettingItBackRoundTrips) {
    const WorldCase& c = GetParam();
    SceneNode& grandparent = Make("g", c.grandparent, nullptr);
    SceneNode& parent = Make("p", c.parent, &grandparent);
    SceneNode& child = Make("c", {c.childLocal, {}}, &parent);
    ExpectNear(child.WorldPosition(), c.expectedWorld);
    // The child's world position and its parent's mapping of the same local point must agree.
    ExpectNear(parent.TransformPoint(c.childLocal), c.expectedWorld);

    const Vec3 target{3.5f, -2.25f, 0.5f};
    // Any point will do here. Setting it has to undo the turns and scales of both ancestors, or
    // the world position read back would differ.
    child.SetWorldPosition(target);
    ExpectNear(child.WorldPosition(), target);
    child.SetWorldPosition(c.expectedWorld);
    ExpectNear(child.LocalPosition(), c.childLocal);
}

// In ScaledAndTurned the point (1,0,0) is scaled to (2,0,0), turned by 90 degrees to (0,2,0), then
// moved by (2,0,0) to (2,2,0). The last two cases differ only in which ancestor stretches and
// which turns: turning first moves the point off the stretched axis, giving (0,1,0), while
// stretching first gives (0,2,0).
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformWorldTest,
    ::testing::Values(
        WorldCase{"Identity", {}, {}, {1, 2, 3}, {1, 2, 3}},
        WorldCase{"Translated", {{10, 0, 0}, {}}, {{0, 5, 0}, {}}, {1, 1, 0}, {11, 6, 0}},
        WorldCase{"ParentTurnedAboutZ", {}, {{0, 0, 0}, {0, 0, 90}}, {1, 0, 0}, {0, 1, 0}},
        WorldCase{"ScaledAndTurned", {}, {{2, 0, 0}, {0, 0, 90}, {2, 2, 2}}, {1, 0, 0}, {2, 2, 0}},
        WorldCase{"TurnsAdd", {{}, {0, 0, 45}}, {{}, {0, 0, 45}}, {1, 0, 0}, {0, 1, 0}},
        WorldCase{"TurnedAboutY", {}, {{}, {0, 90, 0}}, {0, 0, 1}, {1, 0, 0}},
        // The outer stretch applies after the inner turn.
        WorldCase{"StretchedAroundATurn", {{}, {}, {2, 1, 1}}, {{}, {0, 0, 90}}, {1, 0, 0}, {0, 1, 0}},
        WorldCase{"TurnedAroundAStretch", {{}, {0, 0, 90}}, {{}, {}, {2, 1, 1}}, {1, 0, 0}, {0, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, AChildsAxesFollowItsParentsTurn) {
    SceneNode& parent = Make("p", {{}, {0, 0, 90}}, nullptr);
    SceneNode& child = Make("c", {{}, {}}, &parent);
    // Up is (0,1,0) before any turn, and 90 degrees about z take it to (-1,0,0).
    ExpectNear(child.Up(), {-1, 0, 0});
    child.SetLocalEuler({0, 0, 30});
    // Turns about the same axis add up: 90 from the parent and 30 of its own.
    EXPECT_NEAR(child.WorldRotation().ZDegrees(), 120.0f, 1e-3f);
    ExpectNear(child.Up(), {-std::sin(120.0f * Quat::kDegToRad), std::cos(120.0f * Quat::kDegToRad), 0});

    child.SetWorldEuler({0, 0, -45});
    EXPECT_NEAR(child.WorldRotation().ZDegrees(), -45.0f, 1e-3f);
    // The parent's 90 degrees have to be taken off the wanted world angle: -45 - 90 = -135.
    EXPECT_NEAR(child.LocalEuler().z, -135.0f, 1e-3f);
}

TEST_F(TransformTest, ReparentingCanKeepTheWorldPosition) {
    SceneNode& a = Make("a", {{5, 0, 0}, {}}, nullptr);
    SceneNode& b = Make("b", {{0, 3, 0}, {0, 0, 90}, {2, 2, 2}}, nullptr);
    SceneNode& child = Make("c", {{1, 0, 0}, {}}, &a);
    child.SetParent(&b, true);
    // Under a the child stood at 5 + 1 = 6, and it has to stay there under b.
    ExpectNear(child.WorldPosition(), {6, 0, 0});
    child.SetParent(&a);
    // Without the second argument the local position is kept and the world position may jump. To
    // stay at (6,0,0) the child had become (-1.5,-3,0) under b: take off b's offset to get
    // (6,-3,0), turn back by 90 degrees to (-3,-6,0), then halve. Those numbers are still there
    // under a.
    ExpectNear(child.LocalPosition(), (b.InverseTransformPoint({6, 0, 0})));
}

struct EulerCase {
    const char* name;
    Vec3 euler;
    bool canonical; // ToEuler gives these angles back (mod 360)
};

class QuatEulerTest : public ::testing::TestWithParam<EulerCase> {};

// Brings an angle into the range above -180 up to and including 180, so that 350 becomes -10 and
// differences of whole turns vanish. std::fmod keeps the sign of its input, hence the correction
// on both sides.
float Wrap(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

TEST_P(QuatEulerTest, EulerAnglesRoundTrip) {
    const EulerCase& c = GetParam();
    const Quat q = Quat::FromEuler(c.euler);
    const Vec3 back = q.ToEuler();
    // Holds for every case: even when other angles come back, they must describe the same
    // rotation.
    ExpectSameRotation(Quat::FromEuler(back), q);
    if (c.canonical) {
        EXPECT_NEAR(std::fabs(Wrap(back.x - c.euler.x)), 0.0f, 0.05f) << back.x;
        EXPECT_NEAR(std::fabs(Wrap(back.y - c.euler.y)), 0.0f, 0.05f) << back.y;
        EXPECT_NEAR(std::fabs(Wrap(back.z - c.euler.z)), 0.0f, 0.05f) << back.z;
    }
}

// The last two cannot give their angles back. With x at -90 the y and z turns share one axis, so
// how they were split is lost; and x 135 is the same rotation as x 45 with y and z each moved by a
// half turn.
INSTANTIATE_TEST_SUITE_P(Cases, QuatEulerTest,
                         ::testing::Values(EulerCase{"Zero", {0, 0, 0}, true},
                                           EulerCase{"X", {30, 0, 0}, true}, EulerCase{"Y", {0, 45, 0}, true},
                                           EulerCase{"Z", {0, 0, -60}, true},
                                           EulerCase{"AllThree", {10, 20, 30}, true},
                                           EulerCase{"Large", {-45, 120, -170}, true},
                                           EulerCase{"HalfTurns", {0, 180, 180}, true},
                                           EulerCase{"NearlyUpright", {89.5f, 20, 10}, true},
                                           EulerCase{"Upright", {90, 30, 0}, true},
                                           EulerCase{"UprightWithZ", {-90, 30, 40}, false},
                                           EulerCase{"BeyondUpright", {135, 10, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuatTest, ApplysZThenXThenY) {
    // Turning (1,0,0) by z 90 gives (0,1,0); x 90 then takes it to (0,0,1); y 90 leaves z-up at (1,0,0).
    ExpectNear(Quat::FromEuler({90, 90, 90}).Rotate({1, 0, 0}), {1, 0, 0});
    ExpectNear(Quat::FromEuler({90, 0, 90}).Rotate({1, 0, 0}), {0, 0, 1});
    ExpectNear(Quat::AxisAngle({0, 0, 1}, 90).Rotate({1, 0, 0}), {0, 1, 0});
    ExpectSameRotation(Quat::FromEuler({0, 0, 30}) * Quat::FromEuler({0, 0, 60}),
                       Quat::FromEuler({0, 0, 90}));
    // The inverse has to undo all three turns in reverse order; negating each angle in the same
    // order would not give the identity.
    ExpectSameRotation(Quat::FromEuler({10, 20, 30}) * Quat::FromEuler({10, 20, 30}).Inverse(),
                       Quat::Identity());
}

} // namespace
} // namespace brimful

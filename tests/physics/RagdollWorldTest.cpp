/*
 * Simulates a small hinged figure of two Body3D parts, hips and a leg, and checks how it behaves
 * as a falling ragdoll and as an animated, kinematic figure. The leg's node is a child of the
 * hips' node, so a part can move through its body or through its node's local pose, and the tests
 * switch between the two. RunFrames() steps the clock and the scene, after which node poses and
 * body velocities are compared with simple motion formulas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Engine.h"
#include "platform/physics/Body3D.h"
#include "platform/physics/RagdollWorld.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Nothing here sets the world's gravity; this is the value the expected fall is computed from.
constexpr float kGravity = 12.0f;
constexpr Vec3 kHips{0, 5, 0};
constexpr float kLegLength = 0.6f;

// A figure of two parts: hips, and a leg hinged at the hips' right side, lying to the right.
class RagdollWorldTest : public ::testing::Test {
protected:
    // Nodes and bodies are created in the initializer list, which follows the member order:
    // engine, scene, nodes, then parts. The leg's node sits 0.2 to the right, at the edge of hips
    // 0.4 wide. The offset 0.3 is half the leg's length, so its box begins at the hinge and
    // extends away from it. Sizes and offsets are set before Start().
    RagdollWorldTest()
        : m_Scene(std::make_unique<Scene>(m_Engine, "ragdoll")), m_HipsNode(m_Scene->CreateNode("hips")),
          m_LegNode(m_Scene->CreateNode("leg", &m_HipsNode)), m_Hips(m_HipsNode.AddComponent<Body3D>()),
          m_Leg(m_LegNode.AddComponent<Body3D>()) {
        m_HipsNode.SetLocalPosition(kHips);
        m_Hips.m_Size = {0.4f, 0.4f};
        m_LegNode.SetLocalPosition({0.2f, 0, 0});
        m_Leg.m_Size = {kLegLength, 0.15f};
        m_Leg.m_Offset = {kLegLength * 0.5f, 0};
        m_Scene->Start();
    }

    // Both switches change together: a ragdoll part is dynamic and falls, an animated one is
    // kinematic and ignores gravity.
    void SetRagdoll(Body3D& part, bool ragdoll) {
        part.SetKinematic(!ragdoll);
        part.SetUseGravity(ragdoll);
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_Engine.Time().BeginFrame(kFrame);
            m_Scene->Frame();
        }
    }

    static float Degrees(const SceneNode& node) { return node.WorldRotation().ZDegrees(); }

    Engine m_Engine;
    std::unique_ptr<Scene> m_Scene;
    SceneNode& m_HipsNode;
    SceneNode& m_LegNode;
    Body3D& m_Hips;
    Body3D& m_Leg;
};

// There is no ground, so after one second the fall should be 0.5 * 12 * 1 = 6, within 0.5. Only
// the hips are given a spin, and the leg has to follow through the joint.
TEST_F(RagdollWorldTest, RagdollFallsAndTumblesInOnePiece) {
    SetRagdoll(m_Hips, true);
    SetRagdoll(m_Leg, true);
    m_Hips.SetAngularVelocity({0, 0, 120});
    // Taken before the figure turns, so rotating it by the hips' later rotation gives the place
    // where the leg must be.
    const Vec3 hinge = m_LegNode.WorldPosition() - m_HipsNode.WorldPosition();

    RunFrames(60);

    const float fallen = kHips.y - m_HipsNode.WorldPosition().y;
    EXPECT_NEAR(fallen, 0.5f * kGravity, 0.5f);
    EXPECT_GT(std::fabs(Degrees(m_HipsNode)), 20.0f);
    // The hinge keeps the leg at the hips' side, turned along with them.
    const Vec3 turnedHinge = m_HipsNode.WorldRotation().Rotate(hinge);
    EXPECT_NEAR(Vec3::Distance(m_LegNode.WorldPosition(), m_HipsNode.WorldPosition() + turnedHinge), 0.0f,
                0.02f);
}

// The leg starts level and has three seconds to drop and settle at its lower limit, while the hips
// must stay exactly in place.
TEST_F(RagdollWorldTest, KinematicHipsHoldStillWhileTheLegSwingsDownToItsLimit) {
    SetRagdoll(m_Hips, false);
    SetRagdoll(m_Leg, true);

    RunFrames(180);

    EXPECT_EQ(m_HipsNode.WorldPosition(), kHips);
    EXPECT_NEAR(Degrees(m_LegNode), m_Leg.m_JointLowerDegrees, 3.0f);
    EXPECT_NEAR(Vec3::Distance(m_LegNode.WorldPosition(), kHips + Vec3{0.2f, 0, 0}), 0.0f, 0.02f);

    // The animation moves the hips; their body follows and drags the leg along through the hinge.
    const int frames = 30;
    // The hips travel 2 units in half a second, about 4 units per second. The leg's highest speed
    // is kept because it may swing and slow down again; at the end its hinge must be at 0.2 + 2.0
    // = 2.2.
    float legSpeed = 0;
    for (int i = 1; i <= frames; ++i) {
        m_HipsNode.SetLocalPosition(kHips + Vec3{2.0f * static_cast<float>(i) / frames, 0, 0});
        RunFrames(1);
        legSpeed = std::max(legSpeed, m_Leg.Velocity().x);
    }
    RunFrames(60);
    EXPECT_GT(legSpeed, 1.0f);
    EXPECT_NEAR(Vec3::Distance(m_LegNode.WorldPosition(), kHips + Vec3{2.2f, 0, 0}), 0.0f, 0.02f);
}

// Speeds are cleared along with the switch to kinematic, so nothing of the first fall is left when
// the parts are released again. In the last half second a free fall covers 0.5 * 12 * 0.25 = 1.5,
// so a drop of more than 1 is required.
TEST_F(RagdollWorldTest, FallingFigureMadeKinematicStopsAndFallsAgainFromItsAnimatedPose) {
    SetRagdoll(m_Hips, true);
    SetRagdoll(m_Leg, true);
    RunFrames(20);

    for (Body3D* part : {&m_Hips, &m_Leg}) {
        SetRagdoll(*part, false);
        part->SetVelocity({});
        part->SetAngularVelocity({});
    }
    m_HipsNode.SetLocalPosition({-1, 2, 0});
    m_HipsNode.SetLocalEuler({});
    m_LegNode.SetLocalEuler({});
    RunFrames(30);
    EXPECT_EQ(m_HipsNode.WorldPosition(), (Vec3{-1, 2, 0}));

    SetRagdoll(m_Hips, true);
    SetRagdoll(m_Leg, true);
    RunFrames(30);
    EXPECT_LT(m_HipsNode.WorldPosition().y, 2.0f - 1.0f);
    EXPECT_NEAR(m_HipsNode.WorldPosition().x, -1.0f, 0.3f);
}

class RagdollForceTest : public RagdollWorldTest, public ::testing::WithParamInterface<bool> {};

// Gravity is off, so the force is the only push. Scaling it by each part's mass gives both the
// same acceleration of 3, and the hinge has nothing to even out. After one second the ragdoll has
// moved 0.5 * 3 * 1 = 1.5, the animated figure 0.
TEST_P(RagdollForceTest, ForceMovesOnlyARagdoll) {
    const bool ragdoll = GetParam();
    for (Body3D* part : {&m_Hips, &m_Leg}) {
        part->SetKinematic(!ragdoll);
        part->SetUseGravity(false);
    }
    const Vec3 force{3, 0, 0};
    const int frames = 60;
    for (int i = 0; i < frames; ++i) {
        m_Hips.AddForce(force * m_Hips.m_Mass);
        m_Leg.AddForce(force * m_Leg.m_Mass);
        RunFrames(1);
    }
    // Pushed evenly, the figure moves as one body: x = a t^2 / 2.
    const float seconds = frames * kFrame;
    const float expected = ragdoll ? 0.5f * force.x * seconds * seconds : 0.0f;
    EXPECT_NEAR(m_HipsNode.WorldPosition().x - kHips.x, expected, 0.05f);
    EXPECT_NEAR(m_HipsNode.WorldPosition().y, kHips.y, 1e-3f);
    EXPECT_EQ(m_Hips.Velocity().Length() > 0, ragdoll);
}

INSTANTIATE_TEST_SUITE_P(States, RagdollForceTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Ragdoll" : "Animated"); });

} // namespace
} // namespace brimful

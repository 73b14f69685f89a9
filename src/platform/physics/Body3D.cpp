#include "platform/physics/Body3D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/Quat.h"
#include "platform/physics/NodePose2D.h"
#include "platform/physics/RagdollWorld.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {
// Parts of ragdolls never collide: their hinges hold a figure together.
constexpr int16 kRagdollGroup = -1;
constexpr float kMinExtent = 0.01f;
// Moves of a kinematic part beyond these in one step are jumps (a figure placed elsewhere).
constexpr float kFollowJumpDistance = 1.0f;
constexpr float kFollowJumpTurn = 1.5f; // radians

// The part's turn in the plane: the direction of its up axis, so a figure's 3D bones that also
// turn about other axes still get a sensible angle.
NodePose2D PlanarPose(const SceneNode& node) {
    const Vec3 p = node.WorldPosition();
    const Quat q = node.WorldRotation();
    const Vec3 up = q.Rotate({0, 1, 0});
    float radians = 0;
    if (up.x * up.x + up.y * up.y > 1e-6f) {
        radians = std::atan2(-up.x, up.y);
    } else {
        const Vec3 right = q.Rotate({1, 0, 0});
        radians = std::atan2(right.y, right.x);
    }
    return {b2Vec2(p.x, p.y), radians};
}
} // namespace

struct Body3D::State {
    RagdollWorld* world = nullptr;
    b2Body* body = nullptr;
    b2Joint* joint = nullptr;
    bool jointPending = false;
    bool kinematic = false;
    bool useGravity = true;
    bool active = false;
    bool wasAwake = false;
    // Held until the body exists.
    Vec3 velocity;
    float angularRadians = 0;
    // The node's full rotation when physics took over, and the body's angle then: a 3D part turns
    // only about z from there.
    Quat baseRotation;
    float baseRadians = 0;
    float depth = 0;
};

Body3D::Body3D() : m_State(new State) {}

Body3D::~Body3D() {
    delete m_State;
}

void Body3D::Describe(FieldVisitor& v) {
    v.Visit("m_Size", m_Size);
    v.Visit("m_Offset", m_Offset);
    v.Visit("m_Mass", m_Mass);
    v.Visit("m_JointLowerDegrees", m_JointLowerDegrees);
    v.Visit("m_JointUpperDegrees", m_JointUpperDegrees);
}

bool Body3D::IsKinematic() const {
    return m_State->kinematic;
}

void Body3D::SetKinematic(bool kinematic) {
    State& s = *m_State;
    s.kinematic = kinematic;
    if (s.body == nullptr) return;
    if (!kinematic && s.active) {
        // Physics takes the figure over from the pose the animation left it in.
        const NodePose2D pose = PlanarPose(Node());
        s.body->SetTransform(pose.position, pose.radians);
        CaptureBase(pose.radians);
    }
    s.body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
}

bool Body3D::UseGravity() const {
    return m_State->useGravity;
}

void Body3D::SetUseGravity(bool useGravity) {
    State& s = *m_State;
    s.useGravity = useGravity;
    if (s.body == nullptr) return;
    s.body->SetGravityScale(useGravity ? 1.0f : 0.0f);
    if (useGravity) s.body->SetAwake(true);
}

Vec3 Body3D::Velocity() const {
    const State& s = *m_State;
    if (s.body == nullptr) return s.velocity;
    const b2Vec2 v = s.body->GetLinearVelocity();
    return {v.x, v.y, 0};
}

void Body3D::SetVelocity(Vec3 velocity) {
    State& s = *m_State;
    s.velocity = {velocity.x, velocity.y, 0};
    if (s.body) s.body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

Vec3 Body3D::AngularVelocity() const {
    const State& s = *m_State;
    const float radians = s.body ? s.body->GetAngularVelocity() : s.angularRadians;
    return {0, 0, radians * Quat::kRadToDeg};
}

void Body3D::SetAngularVelocity(Vec3 degreesPerSecond) {
    State& s = *m_State;
    s.angularRadians = degreesPerSecond.z * Quat::kDegToRad;
    if (s.body) s.body->SetAngularVelocity(s.angularRadians);
}

void Body3D::AddForce(Vec3 force) {
    // Box2D keeps the force until the end of the next step and ignores it on kinematic bodies.
    if (m_State->body) m_State->body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Body3D::OnCreated() {
    State& s = *m_State;
    s.world = &GetScene().Get<RagdollWorld>();
    b2BodyDef def;
    def.type = s.kinematic ? b2_kinematicBody : b2_dynamicBody;
    const NodePose2D pose = PlanarPose(Node());
    def.position = pose.position;
    def.angle = pose.radians;
    def.gravityScale = s.useGravity ? 1.0f : 0.0f;
    def.linearVelocity = b2Vec2(s.velocity.x, s.velocity.y);
    def.angularVelocity = s.angularRadians;
    def.enabled = false; // joins the simulation when enabled
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    s.body = s.world->World().CreateBody(&def);

    const float hx = std::max(0.5f * m_Size.x, kMinExtent);
    const float hy = std::max(0.5f * m_Size.y, kMinExtent);
    b2PolygonShape box;
    box.SetAsBox(hx, hy, b2Vec2(m_Offset.x, m_Offset.y), 0.0f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = std::max(m_Mass, 0.0f) / (4.0f * hx * hy);
    fixture.filter.groupIndex = kRagdollGroup;
    s.body->CreateFixture(&fixture);

    CaptureBase(pose.radians);
    s.jointPending = true;
    s.world->AddPart(*this);
    ConnectToParent();
}

void Body3D::OnEnabled() {
    State& s = *m_State;
    s.active = true;
    if (s.body == nullptr) return;
    const NodePose2D pose = PlanarPose(Node());
    s.body->SetTransform(pose.position, pose.radians);
    CaptureBase(pose.radians);
    s.wasAwake = false;
    s.body->SetEnabled(true);
    s.body->SetAwake(true);
}

void Body3D::OnDisabled() {
    State& s = *m_State;
    s.active = false;
    if (s.body) s.body->SetEnabled(false);
}

void Body3D::OnDestroyed() {
    State& s = *m_State;
    s.active = false;
    if (s.body == nullptr) return;
    s.world->RemovePart(*this);
    s.body->GetWorld()->DestroyBody(s.body); // its hinges go too, and their children hear of it
    s.body = nullptr;
    s.joint = nullptr;
}

void Body3D::ConnectToParent() {
    State& s = *m_State;
    if (!s.jointPending || s.body == nullptr) return;
    for (SceneNode* n = Node().Parent(); n != nullptr; n = n->Parent()) {
        Body3D* parent = n->GetComponent<Body3D>();
        if (parent == nullptr) continue;
        // The nearest part above; until it has its body the hinge waits.
        if (parent->m_State->body == nullptr) return;
        b2RevoluteJointDef def;
        def.Initialize(parent->m_State->body, s.body, s.body->GetPosition());
        def.enableLimit = true;
        def.lowerAngle = std::min(m_JointLowerDegrees, m_JointUpperDegrees) * Quat::kDegToRad;
        def.upperAngle = std::max(m_JointLowerDegrees, m_JointUpperDegrees) * Quat::kDegToRad;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        s.joint = s.world->World().CreateJoint(&def);
        break;
    }
    s.jointPending = false;
}

void Body3D::FollowNode(float stepSeconds) {
    State& s = *m_State;
    if (s.body == nullptr || !s.active || !s.kinematic) return;
    const NodePose2D pose = PlanarPose(Node());
    const b2Vec2 shift = pose.position - s.body->GetPosition();
    const float turn = std::remainder(pose.radians - s.body->GetAngle(), 2.0f * b2_pi);
    if (shift.LengthSquared() > kFollowJumpDistance * kFollowJumpDistance ||
        std::fabs(turn) > kFollowJumpTurn || stepSeconds <= 0) {
        // A jump, not a motion: place the part there and let nothing fly off.
        s.body->SetTransform(pose.position, pose.radians);
        s.body->SetLinearVelocity(b2Vec2_zero);
        s.body->SetAngularVelocity(0);
        CaptureBase(pose.radians);
        return;
    }
    // Driven by velocity, the part reaches the animated pose at the end of the step and the hinges
    // carry its motion on to the dynamic parts hanging from it.
    s.body->SetLinearVelocity((1.0f / stepSeconds) * shift);
    s.body->SetAngularVelocity(turn / stepSeconds);
    if (shift.LengthSquared() > 0 || turn != 0) s.body->SetAwake(true);
    CaptureBase(s.body->GetAngle() + turn);
}

void Body3D::CopyPoseToNode() {
    State& s = *m_State;
    if (s.body == nullptr || !s.active || s.kinematic) return;
    const bool awake = s.body->IsAwake();
    if (!awake && !s.wasAwake) return;
    s.wasAwake = awake;
    SceneNode& node = Node();
    const b2Vec2 p = s.body->GetPosition();
    const Quat turn = Quat::AxisAngle({0, 0, 1}, (s.body->GetAngle() - s.baseRadians) * Quat::kRadToDeg);
    const Quat world = turn * s.baseRotation;
    const SceneNode* parent = node.Parent();
    node.SetLocalPosition(NodePose2D::WorldToLocal(node, {p.x, p.y, s.depth}));
    node.SetLocalRotation(parent ? parent->WorldRotation().Inverse() * world : world);
}

void Body3D::OnJointLost() {
    m_State->joint = nullptr;
    // Hang on to the next part further up, if any is left.
    m_State->jointPending = true;
}

void Body3D::CaptureBase(float bodyRadians) {
    State& s = *m_State;
    const SceneNode& node = Node();
    s.baseRotation = node.WorldRotation();
    s.baseRadians = bodyRadians;
    s.depth = node.WorldPosition().z;
}

} // namespace brimful

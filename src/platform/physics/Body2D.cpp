/*
 * Ties a Box2D body to a scene node from OnCreated to OnDestroyed. The configured fields are kept
 * here and ApplyState pushes them to the body, so they can be set before it exists. Poses go from
 * node to body when the node is moved or the component enabled, and back through CopyPoseToNode
 * after a step. While the body coasts, it is disabled in Box2D and its velocities are read and
 * written in PhysicsWorld2D instead.
 */
#include "platform/physics/Body2D.h"

#include <box2d/box2d.h>

#include "platform/physics/NodePose2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/Scene.h"

namespace brimful {

Body2D::~Body2D() = default;

void Body2D::Describe(FieldVisitor& v) {
    v.Visit("m_IsKinematic", m_IsKinematic);
    v.Visit("m_Simulated", m_Simulated);
    v.Visit("m_LinearDrag", m_LinearDrag);
    v.Visit("m_AngularDrag", m_AngularDrag);
    v.Visit("m_GravityScale", m_GravityScale);
    v.Visit("m_FixedRotation", m_FixedRotation);
    v.Visit("m_Bullet", m_Bullet);
}

// The field changes first because EndCoasting applies the state too, but only for a body that was
// coasting; the ApplyState at the end covers the others.
void Body2D::SetKinematic(bool kinematic) {
    m_IsKinematic = kinematic;
    if (kinematic) EndCoasting();
    ApplyState();
}

void Body2D::SetSimulated(bool simulated) {
    m_Simulated = simulated;
    if (!simulated) EndCoasting();
    ApplyState();
}

Vec2 Body2D::Velocity() const {
    if (m_Body == nullptr) return {};
    const b2Vec2 v =
        m_Coasting ? GetScene().Get<PhysicsWorld2D>().CoastingVelocity(*this) : m_Body->GetLinearVelocity();
    return {v.x, v.y};
}

void Body2D::SetVelocity(Vec2 velocity) {
    // Coasting is tested first because the Box2D body is then disabled, and a velocity set on it
    // would not drive the fall. No null check is needed there: coasting begins only with a body
    // and ends before the body is destroyed.
    if (m_Coasting)
        GetScene().Get<PhysicsWorld2D>().CoastingVelocity(*this) = b2Vec2(velocity.x, velocity.y);
    else if (m_Body)
        m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

// Callers work in degrees per second, Box2D and the coasting spin in radians: a spin of 3.14 reads
// as about 180.
float Body2D::AngularVelocity() const {
    if (m_Coasting) return GetScene().Get<PhysicsWorld2D>().CoastingSpin(*this) * Quat::kRadToDeg;
    return m_Body ? m_Body->GetAngularVelocity() * Quat::kRadToDeg : 0.0f;
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
    if (m_Coasting)
        GetScene().Get<PhysicsWorld2D>().CoastingSpin(*this) = degreesPerSecond * Quat::kDegToRad;
    else if (m_Body)
        m_Body->SetAngularVelocity(degreesPerSecond * Quat::kDegToRad);
}

void Body2D::SetLinearDrag(float drag) {
    m_LinearDrag = drag;
    if (m_Body) m_Body->SetLinearDamping(drag);
}

void Body2D::SetGravityScale(float scale) {
    m_GravityScale = scale;
    if (m_Body) m_Body->SetGravityScale(scale);
}

void Body2D::OnNodeMoved() {
    if (m_Body == nullptr) return;
    EndCoasting(); // put somewhere else, it may meet anything there
    const NodePose2D pose = NodePose2D::Of(Node());
    m_Body->SetTransform(pose.position, pose.radians);
    // A resting body that is put somewhere else must not hang there asleep.
    if (m_Body->GetType() == b2_dynamicBody) m_Body->SetAwake(true);
}

void Body2D::CopyPoseToNode() {
    if (m_Body == nullptr) return;
    const bool awake = m_Body->IsAwake();
    // A body seen awake, awake, asleep, asleep is copied three times: the first sleeping step
    // still carries its final pose, and after that the node is left alone.
    if (!awake && !m_PoseWasAwake) return;
    m_PoseWasAwake = awake;
    NodePose2D{m_Body->GetPosition(), m_Body->GetAngle()}.ApplyTo(Node());
}

// The flag is set before ApplyState, which reads it to disable the body. A second call does
// nothing, so the body is not added to the coasters twice.
void Body2D::BeginCoasting() {
    if (m_Coasting || m_Body == nullptr) return;
    m_Coasting = true;
    GetScene().Get<PhysicsWorld2D>().AddCoaster(*this);
    ApplyState();
}

// The body rejoins the simulation only if it is simulated and active. Callers that take it out,
// such as OnDisabled, therefore clear their flag before calling this, or it would be enabled for a
// moment.
void Body2D::EndCoasting() {
    if (!m_Coasting) return;
    m_Coasting = false;
    GetScene().Get<PhysicsWorld2D>().RemoveCoaster(*this);
    ApplyState();
}

void Body2D::OnCreated() {
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    const NodePose2D pose = NodePose2D::Of(Node());
    def.position = pose.position;
    def.angle = pose.radians;
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.gravityScale = m_GravityScale;
    def.fixedRotation = m_FixedRotation;
    def.bullet = m_Bullet;
    def.enabled = false; // joins the simulation when enabled
    // Leads from the Box2D body back to this component; valid until OnDestroyed destroys the body.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Body = GetScene().Get<PhysicsWorld2D>().World().CreateBody(&def);
    Node().SetTransformListener(this);
    // Shapes made before the body could not attach yet.
    for (const auto& c : Node().Components())
        if (auto* shape = dynamic_cast<Shape2D*>(c.get()); shape && !shape->IsDestroyed()) shape->Rebuild();
}

void Body2D::OnEnabled() {
    m_Active = true;
    if (m_Body == nullptr) return;
    // Back from the pool or from an inactive container: start where the node is now.
    const NodePose2D pose = NodePose2D::Of(Node());
    m_Body->SetTransform(pose.position, pose.radians);
    // The body has just taken the node's pose, so there is nothing to copy back until it is seen
    // awake.
    m_PoseWasAwake = false;
    ApplyState();
    // It may have fallen asleep before it was disabled and would otherwise stay at rest in its new
    // place.
    m_Body->SetAwake(true);
}

void Body2D::OnDisabled() {
    m_Active = false;
    EndCoasting();
    ApplyState();
}

void Body2D::OnDestroyed() {
    m_Active = false;
    if (m_Body == nullptr) return;
    EndCoasting();
    if (Node().GetTransformListener() == this) Node().SetTransformListener(nullptr);
    const auto& components = Node().Components();
    // Destroying the body frees its fixtures, so attached shapes must let go first, even those
    // already marked destroyed. Rebuilding waits until m_Body is null and skips the destroyed
    // ones.
    for (const auto& c : components)
        if (auto* shape = dynamic_cast<Shape2D*>(c.get()); shape && shape->AttachedBody() == this)
            shape->DetachFromBody();
    m_Body->GetWorld()->DestroyBody(m_Body);
    m_Body = nullptr;
    // Shapes that stay on the node carry on with bodies of their own.
    for (const auto& c : components)
        if (auto* shape = dynamic_cast<Shape2D*>(c.get()); shape && !shape->IsDestroyed()) shape->Rebuild();
}

// Box2D does not allow changing a body's type or enabled flag during a step, so this must not run
// from a contact callback.
void Body2D::ApplyState() {
    if (m_Body == nullptr) return;
    m_Body->SetType(m_IsKinematic ? b2_kinematicBody : b2_dynamicBody);
    m_Body->SetLinearDamping(m_LinearDrag);
    m_Body->SetAngularDamping(m_AngularDrag);
    m_Body->SetGravityScale(m_GravityScale);
    m_Body->SetFixedRotation(m_FixedRotation);
    m_Body->SetBullet(m_Bullet);
    // All three conditions must hold: a simulated body on an inactive node stays disabled, and so
    // does an active one that is coasting.
    m_Body->SetEnabled(m_Simulated && m_Active && !m_Coasting);
}

} // namespace brimful

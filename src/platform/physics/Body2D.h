#pragma once

#include <cstddef>
#include <limits>

#include "platform/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

class b2Body;

namespace brimful {

// A rigid body of the 2D world on this node. Shapes on the same node attach to it. The body
// leaves the simulation while its node is inactive and returns with it, keeping its shapes.
//
// A dynamic body may be let coast: once it falls wholly below a given height and below every
// shape of the world (drains aside, see PhysicsWorld2D), nothing but a drain can ever meet it, so
// it leaves the contact simulation and falls freely, integrated as Box2D integrates a body that
// touches nothing. It rejoins the simulation when it rises, is moved, or its state changes.
class Body2D : public Component, public TransformListener {
    BRIMFUL_COMPONENT(Body2D)
public:
    // Configured.
    bool m_IsKinematic = false;
    bool m_Simulated = true;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    bool m_FixedRotation = false;
    bool m_Bullet = false; // continuous collision against other moving bodies

    ~Body2D() override;
    void Describe(FieldVisitor& v) override;

    bool IsKinematic() const { return m_IsKinematic; }
    void SetKinematic(bool kinematic);
    bool Simulated() const { return m_Simulated; }
    void SetSimulated(bool simulated);
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float LinearDrag() const { return m_LinearDrag; }
    void SetLinearDrag(float drag);
    float GravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);

    // Lets the body coast once it is wholly below this height (see above); the lowest float never.
    void AllowCoastingBelow(float height) { m_CoastBelow = height; }
    float CoastsBelow() const { return m_CoastBelow; }
    bool IsCoasting() const { return m_Coasting; }

    b2Body* Handle() const { return m_Body; }
    void OnNodeMoved() override;
    // After a step: the node takes the body's pose.
    void CopyPoseToNode();
    // Used by the physics world: the body leaves the contact simulation, or comes back to it.
    void BeginCoasting();
    void EndCoasting();
    std::size_t CoastSlot() const { return m_CoastSlot; }
    void SetCoastSlot(std::size_t slot) { m_CoastSlot = slot; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void ApplyState();
    b2Body* m_Body = nullptr;
    bool m_Active = false;       // the node is active and the component enabled
    bool m_PoseWasAwake = false; // the last step that moved the body is copied too, then it rests
    bool m_Coasting = false;
    std::size_t m_CoastSlot = 0; // its place among the world's coasting bodies
    float m_CoastBelow = std::numeric_limits<float>::lowest();
};

} // namespace brimful

#pragma once

#include "platform/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

class b2Body;

namespace brimful {

// A rigid body of the 2D world on this node. Shapes on the same node attach to it. The body
// leaves the simulation while its node is inactive and returns with it, keeping its shapes.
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

    b2Body* Handle() const { return m_Body; }
    void OnNodeMoved() override;
    // After a step: the node takes the body's pose.
    void CopyPoseToNode();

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
};

} // namespace brimful

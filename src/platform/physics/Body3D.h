#pragma once

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

// A rigid body of a ragdoll figure. Ragdolls live in their own planar world, apart from the
// balls, joined to their parent part by a hinge.
class Body3D : public Component {
    BRIMFUL_COMPONENT(Body3D)
public:
    // Configured.
    Vec2 m_Size{0.3f, 0.6f}; // the part's box
    Vec2 m_Offset;           // the box's centre in the node's space; the hinge sits at the node
    float m_Mass = 1.0f;
    float m_JointLowerDegrees = -60.0f;
    float m_JointUpperDegrees = 60.0f;

    Body3D();
    ~Body3D() override;
    void Describe(FieldVisitor& v) override;

    bool IsKinematic() const;
    void SetKinematic(bool kinematic);
    bool UseGravity() const;
    void SetUseGravity(bool useGravity);
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 degreesPerSecond);
    // A continuous force, integrated over the next physics step.
    void AddForce(Vec3 force);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    struct State;
    // Stepped by the ragdoll world.
    void ConnectToParent();
    void FollowNode(float stepSeconds);
    void CopyPoseToNode();
    void OnJointLost();
    void CaptureBase(float bodyRadians);

    State* m_State = nullptr;
    friend class RagdollWorld;
};

} // namespace brimful

/*
 * Switches a figure between animated and physical motion. Animated means kinematic bodies, no
 * gravity and an enabled animator; ragdoll is the reverse. OnCreated starts in the animated state,
 * and the switches work on m_Bodies, whose entries must not be null.
 */
#include "pieces/RagdollController.h"

#include "platform/anim/StateAnimator.h"
#include "platform/physics/Body3D.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void RagdollController::Describe(FieldVisitor& v) {
    v.Ref("m_Animator", m_Animator);
    v.Refs("m_Bodies", m_Bodies);
    v.Operation("ActivateRagdoll", Delegate<void()>::Bind(this, &RagdollController::ActivateRagdoll));
    v.Operation("DisableRagdoll", Delegate<void()>::Bind(this, &RagdollController::DisableRagdoll));
    v.Operation("ResetVelocities", Delegate<void()>::Bind(this, &RagdollController::ResetVelocities));
    v.Operation("CollectBodies", Delegate<void()>::Bind(this, &RagdollController::CollectBodies));
}

void RagdollController::OnCreated() {
    DisableRagdoll();
}

void RagdollController::DisableRagdoll() {
    for (Body3D* body : m_Bodies) {
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    // Clears speed left over from a fall, so the next activation does not start with it.
    ResetVelocities();
    if (m_Animator) {
        m_Animator->SetEnabled(true);
        // Applies the animated pose now rather than at the next frame.
        m_Animator->Step(Time().DeltaTime());
    }
}

void RagdollController::ActivateRagdoll() {
    for (Body3D* body : m_Bodies) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
    // An enabled animator would keep writing its pose over the one physics produces.
    if (m_Animator) m_Animator->SetEnabled(false);
}

void RagdollController::ResetVelocities() {
    for (Body3D* body : m_Bodies) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
}

void RagdollController::AddForce(Vec3 force) {
    // Each body gets the full force, so the total push grows with the number of bodies.
    for (Body3D* body : m_Bodies) body->AddForce(force);
}

void RagdollController::CollectBodies() {
    // Newly found bodies keep their present mode until ActivateRagdoll or DisableRagdoll next
    // runs.
    m_Bodies.clear();
    Node().GetComponentsInChildren(m_Bodies);
}

} // namespace brimful

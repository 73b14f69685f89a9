#pragma once

#include <vector>

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class StateAnimator;
class Body3D;

// Switches a figure between its animation and a ragdoll of 3D bodies.
class RagdollController : public Component {
    BRIMFUL_COMPONENT(RagdollController)
public:
    // Configured.
    StateAnimator* m_Animator = nullptr;
    std::vector<Body3D*> m_Bodies;

    void Describe(FieldVisitor& v) override;

    void ActivateRagdoll();
    void DisableRagdoll();
    void AddForce(Vec3 force);
    void ResetVelocities();

protected:
    void OnCreated() override;

private:
    // Edit-time set-up: every 3D body on this node and below it.
    void CollectBodies();
};

} // namespace brimful

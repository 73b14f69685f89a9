#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// The reduced-motion switch: flips the stored "ReducedMotion", which the pieces' effects and the
// transitions read when they play, and shows its mark while motion is calmed.
class ReducedMotionManager : public Component {
    BRIMFUL_COMPONENT(ReducedMotionManager)
public:
    // Configured: the mark drawn over the motion button while motion is reduced.
    SceneNode* m_ReducedMotionImage = nullptr;

    void Describe(FieldVisitor& v) override;
    // Bound to the motion button.
    void ChangeReducedMotion();
    void SetMotion();

protected:
    void OnFirstActivated() override;
};

} // namespace brimful

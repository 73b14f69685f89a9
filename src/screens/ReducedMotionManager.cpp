/*
 * Flips the stored reduced-motion setting through PlayerProgression and makes the mark match it.
 * First activation and each ChangeReducedMotion call both end in SetMotion, which reads the
 * setting back, so this class keeps no copy that could drift from the stored value.
 */
#include "screens/ReducedMotionManager.h"

#include "core/PlayerProgression.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void ReducedMotionManager::Describe(FieldVisitor& v) {
    v.Visit("m_ReducedMotionImage", m_ReducedMotionImage);
    v.Operation("ChangeReducedMotion",
                Delegate<void()>::Bind(this, &ReducedMotionManager::ChangeReducedMotion));
    v.Operation("SetMotion", Delegate<void()>::Bind(this, &ReducedMotionManager::SetMotion));
}

void ReducedMotionManager::OnFirstActivated() {
    SetMotion();
}

void ReducedMotionManager::ChangeReducedMotion() {
    PlayerProgression::Instance->ChangeReducedMotion();
    SetMotion();
}

void ReducedMotionManager::SetMotion() {
    if (m_ReducedMotionImage)
        m_ReducedMotionImage->SetActive(PlayerProgression::Instance->GetReducedMotion());
}

} // namespace brimful

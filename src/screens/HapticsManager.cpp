/*
 * Applies the stored haptics choice to the engine's service and to the icon, on first activation
 * and after each toggle. SetHaptics is the step that keeps the two in agreement with the store.
 */
#include "screens/HapticsManager.h"

#include "core/PlayerProgression.h"
#include "platform/Engine.h"
#include "platform/haptics/HapticsService.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void HapticsManager::Describe(FieldVisitor& v) {
    v.Visit("m_DisableHapticsImage", m_DisableHapticsImage);
    v.Operation("ChangeHapticsStatus", Delegate<void()>::Bind(this, &HapticsManager::ChangeHapticsStatus));
    v.Operation("SetHaptics", Delegate<void()>::Bind(this, &HapticsManager::SetHaptics));
    v.Operation("EnableHaptics", Delegate<void()>::Bind(this, &HapticsManager::EnableHaptics));
    v.Operation("DisableHaptics", Delegate<void()>::Bind(this, &HapticsManager::DisableHaptics));
}

void HapticsManager::OnFirstActivated() {
    SetHaptics();
}

void HapticsManager::ChangeHapticsStatus() {
    // Flipped before SetHaptics, which reads the stored value back.
    PlayerProgression::Instance->ChangeStatusHaptics();
    SetHaptics();
}

void HapticsManager::SetHaptics() {
    if (PlayerProgression::Instance->GetHapticsStatus()) {
        EnableHaptics();
        m_DisableHapticsImage->SetActive(false);
    } else {
        DisableHaptics();
        m_DisableHapticsImage->SetActive(true);
    }
}

// This and DisableHaptics switch the service alone: the stored choice and the icon stay as they
// are, and the next SetHaptics overrides the switch.
void HapticsManager::EnableHaptics() {
    GetEngine().Haptics().SetActive(true);
}

void HapticsManager::DisableHaptics() {
    GetEngine().Haptics().SetActive(false);
}

} // namespace brimful

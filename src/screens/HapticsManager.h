#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// The haptics switch: the stored "HapticsStatus" turns the haptics service on or off as a whole.
class HapticsManager : public Component {
    BRIMFUL_COMPONENT(HapticsManager)
public:
    SceneNode* m_DisableHapticsImage = nullptr;

    void Describe(FieldVisitor& v) override;
    // Bound to the haptics button.
    void ChangeHapticsStatus();
    void SetHaptics();
    void EnableHaptics();
    void DisableHaptics();

protected:
    void OnFirstActivated() override;
};

} // namespace brimful

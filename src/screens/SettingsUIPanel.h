#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class StateAnimator;

// Shows the settings bar between levels and slides it open and shut.
class SettingsUIPanel : public Component {
    BRIMFUL_COMPONENT(SettingsUIPanel)
public:
    StateAnimator* m_Animator = nullptr;
    SceneNode* m_Panel = nullptr;
    bool m_IsBarHid = true; // the bar starts shut

    void Describe(FieldVisitor& v) override;
    // Bound to the bar's button.
    void InteractWithBar();

protected:
    void OnEnabled() override;

private:
    void OnGameStarted();
    void OnGoNextLevel();
};

} // namespace brimful

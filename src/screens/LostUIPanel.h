#pragma once

#include "platform/scene/Component.h"
#include "platform/time/Wait.h"
#include "screens/FadeType.h"

namespace brimful {

class OpacityGroup;

// Closes a lost level: fades in after a delay and leads to a restart.
class LostUIPanel : public Component {
    BRIMFUL_COMPONENT(LostUIPanel)
public:
    OpacityGroup* m_OpacityGroup = nullptr;
    SceneNode* m_Panel = nullptr;
    float m_PanelDelay = 1.0f; // game seconds before the fade-in
    float m_FadeSpeed = 0.05f; // opacity added per frame, 0.01 to 0.1

    void Describe(FieldVisitor& v) override;

    void ShowPanel();
    void IncrementFadePanel();
    // Bound to the restart button.
    void RestartLevel();

    FadeType GetFadeType() const { return m_FadeType; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnLevelLost();

    WaitForSeconds m_WaitDelay;
    FadeType m_FadeType = FadeType::Idle;
};

} // namespace brimful

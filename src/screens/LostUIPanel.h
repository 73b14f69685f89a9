#pragma once

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"
#include "platform/time/Wait.h"
#include "screens/FadeType.h"

namespace brimful {

class Level;
class OpacityGroup;
class TextLabel;

// Closes a lost level: fades in after a delay, says how far each cup fell short of its target, and
// leads to a restart.
class LostUIPanel : public Component {
    BRIMFUL_COMPONENT(LostUIPanel)
public:
    OpacityGroup* m_OpacityGroup = nullptr;
    SceneNode* m_Panel = nullptr;
    float m_PanelDelay = 1.0f;            // game seconds before the fade-in
    float m_FadeSpeed = 0.05f;            // opacity added per frame, 0.01 to 0.1
    TextLabel* m_TitleText = nullptr;     // "SO CLOSE!" near the target, "OUT OF BALLS" otherwise
    TextLabel* m_ShortfallText = nullptr; // each cup's missing balls, a line a cup

    // The share of the targets caught from which a loss reads as a near miss.
    static constexpr float kNearMissShare = 0.75f;

    void Describe(FieldVisitor& v) override;

    void ShowPanel();
    void IncrementFadePanel();
    // Bound to the restart button.
    void RestartLevel();
    // Hides the panel at once without restarting (the level is left another way: a skip).
    void Close();

    FadeType GetFadeType() const { return m_FadeType; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnLevelLost();
    void OnLevelChange(Level& level);
    void DescribeShortfall();

    WaitForSeconds m_WaitDelay;
    FadeType m_FadeType = FadeType::Idle;
    Level* m_Level = nullptr;
    TextBuffer m_TextBuffer;
};

} // namespace brimful

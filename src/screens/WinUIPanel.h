#pragma once

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"
#include "platform/time/Wait.h"
#include "screens/FadeType.h"

namespace brimful {

class TextLabel;
class OpacityGroup;
class LeaderboardPanelUI;
class LevelsManager;

// Closes a won level: shows the level, rewards, score and best-score marker, fades in after a delay,
// starts the leaderboard's climb once fully shown, and leads on to the next level.
class WinUIPanel : public Component {
    BRIMFUL_COMPONENT(WinUIPanel)
public:
    TextLabel* m_LevelText = nullptr;
    TextLabel* m_CoinsReward = nullptr;
    TextLabel* m_StarsRewardText = nullptr;
    TextLabel* m_ScoreText = nullptr;
    SceneNode* m_MaxScoreTextGO = nullptr;
    SceneNode* m_Panel = nullptr;
    OpacityGroup* m_OpacityGroup = nullptr;
    float m_PanelDelay = 1.0f; // game seconds before the fade-in
    float m_FadeSpeed = 0.05f; // opacity added per frame, 0.01 to 0.1
    LeaderboardPanelUI* m_LeaderboardPanelUI = nullptr;

    void Describe(FieldVisitor& v) override;

    void ShowPanel();
    void IncrementFadePanel();
    void SetScoreText(int finalScore);
    // Bound to the continue button.
    void ContinueGame();

    int MaxScore() const { return m_MaxScore; }
    FadeType GetFadeType() const { return m_FadeType; }

protected:
    void OnCreated() override;
    void OnFirstActivated() override;
    void OnEnabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnLevelWon(int finalScore, int stars);

    int m_MaxScore = 0;
    LevelsManager* m_LevelsManager = nullptr; // found when created: tells a replay
    WaitForSeconds m_WaitDelay;
    FadeType m_FadeType = FadeType::Idle;
    TextBuffer m_TextBuffer;
};

} // namespace brimful

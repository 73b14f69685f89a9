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
class LevelCompleteChecker;
class Level;
class BannerPop;
class ConfettiRain;

// Closes a won level: comes up as soon as the win is secured (every cup complete, every cannon
// empty), fades in after a delay and counts the score and stars on while the last balls land; once
// the win arrives with what they add up to it shows the rewards, the best-score marker and the
// leaderboard, whose climb starts when the panel is fully shown. Its continue button takes the win
// as it stands and leads on to the next level.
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
    float m_PanelDelay = 1.0f; // game seconds before the fade-in; at most 1.5, so a secured win shows soon
    float m_FadeSpeed = 0.05f; // opacity added per frame, 0.01 to 0.1
    LeaderboardPanelUI* m_LeaderboardPanelUI = nullptr;
    // The save's first win of three stars: a banner and a rain of confetti, once the panel is up.
    BannerPop* m_ThreeStarsBanner = nullptr;
    ConfettiRain* m_Confetti = nullptr;

    void Describe(FieldVisitor& v) override;

    void ShowPanel();
    void IncrementFadePanel();
    void SetScoreText(int finalScore);
    // Bound to the continue button.
    void ContinueGame();

    int MaxScore() const { return m_MaxScore; }
    FadeType GetFadeType() const { return m_FadeType; }
    // The panel is up and no longer transparent: it covers the in-play buttons.
    bool CoversScreen() const;
    // Between the secured win and the win itself: the score still counts on.
    bool IsCounting() const { return m_Checker != nullptr && !m_HasResult; }
    // This win is the save's first of three stars: the panel celebrates it once it is shown.
    bool CelebratesThreeStars() const { return m_CelebratesThreeStars; }

protected:
    void OnCreated() override;
    void OnFirstActivated() override;
    void OnEnabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnWinSecured();
    void OnLevelWon(int finalScore, int stars);
    void OnLevelEnded();
    void ComeUp();
    void ShowCount(int score, int stars);
    // Fully shown with the win's own numbers: the climb starts, and a first three-star win is cheered.
    void ShowResult();
    void Hide();

    int m_MaxScore = 0;
    LevelsManager* m_LevelsManager = nullptr; // found when created: tells a replay
    WaitForSeconds m_WaitDelay;
    FadeType m_FadeType = FadeType::Idle;
    TextBuffer m_TextBuffer;
    LevelCompleteChecker* m_Checker = nullptr; // the checker of the level whose win is shown
    bool m_HasResult = false;                  // the win has arrived: its numbers are final
    bool m_IsShown = false;                    // fully faded in
    bool m_CelebratesThreeStars = false;
    int m_ShownScore = -1, m_ShownStars = -1;
};

} // namespace brimful

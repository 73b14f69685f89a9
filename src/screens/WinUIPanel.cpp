/*
 * Runs the end of a won level, from the level-won event to the continue button. The event fills
 * the texts and starts a delay routine; when the delay ends the routine sets the fade state, and
 * OnFrame then raises the opacity step by step. Full opacity stops the fade and starts the
 * leaderboard. ContinueGame resets all of this before it announces the next level.
 */
#include "screens/WinUIPanel.h"

#include "core/EventsManager.h"
#include "core/GameManager.h"
#include "core/PlayerProgression.h"
#include "levels/LevelsManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "screens/LeaderboardPanelUI.h"

namespace brimful {

namespace {
// Opacity steps that divide 1 (0.01, 0.02, ...) add up to a hair below 1 in floats; count them as
// arrived so the fade ends on the frame the step implies.
constexpr float kFullOpacityTolerance = 1e-4f;
} // namespace

void WinUIPanel::Describe(FieldVisitor& v) {
    v.Ref("m_LevelText", m_LevelText);
    v.Ref("m_CoinsReward", m_CoinsReward);
    v.Ref("m_StarsRewardText", m_StarsRewardText);
    v.Ref("m_ScoreText", m_ScoreText);
    v.Visit("m_MaxScoreTextGO", m_MaxScoreTextGO);
    v.Visit("m_Panel", m_Panel);
    v.Ref("m_OpacityGroup", m_OpacityGroup);
    v.Field("m_PanelDelay", m_PanelDelay).AtLeast(0, "seconds");
    // From zero opacity the ends of this range give fades of 100 and 10 frames. A speed of 0 would
    // never finish, and the leaderboard would not start.
    v.Field("m_FadeSpeed", m_FadeSpeed).Range(0.01f, 0.1f);
    v.Ref("m_LeaderboardPanelUI", m_LeaderboardPanelUI);
    v.Operation("ContinueGame", Delegate<void()>::Bind(this, &WinUIPanel::ContinueGame));
}

void WinUIPanel::OnCreated() {
    m_WaitDelay = WaitForSeconds(m_PanelDelay);
    m_LevelsManager = GetScene().FindComponent<LevelsManager>();
}

void WinUIPanel::OnFirstActivated() {
    // This is the best score to beat. Left at 0, the first win of a run would show the marker for
    // any stored best above 0.
    m_MaxScore = PlayerProgression::Instance->GetMaxScore();
}

void WinUIPanel::OnEnabled() {
    Listen(EventsManager::Instance->LevelWon(), &WinUIPanel::OnLevelWon);
}

void WinUIPanel::OnFrame() {
    if (m_FadeType == FadeType::Show) IncrementFadePanel();
}

void WinUIPanel::OnLevelWon(int finalScore, int stars) {
    SetScoreText(finalScore);
    m_Panel->SetActive(true);
    ShowPanel();
    m_LeaderboardPanelUI->SetLeaderboard(finalScore);
    // Read before the game manager advances the level: this is the level just won. A replay shows
    // the level played again, which pays no coins.
    const bool replay = m_LevelsManager && m_LevelsManager->IsReplay();
    const int level =
        replay ? m_LevelsManager->CurrentLevelNumber() : PlayerProgression::Instance->GetCurrentLevel();
    m_LevelText->SetText(m_TextBuffer.Clear().Append("LEVEL ").Append(level).Append(" COMPLETED!").View());
    m_CoinsReward->SetText(m_TextBuffer.Clear().Append(replay ? 0 : GameManager::CoinsReward(level)).View());
    m_StarsRewardText->SetText(m_TextBuffer.Clear().Append(stars).View());
}

void WinUIPanel::SetScoreText(int finalScore) {
    PlayerProgression& progression = *PlayerProgression::Instance;
    progression.SetMaxScore(finalScore);
    // The stored best is read back and compared with the one remembered here. If 300 is remembered
    // and 450 comes back, the marker shows and 450 is remembered; a later win that leaves the
    // store at 450 hides it, since an equal best is not a new one.
    const int stored = progression.GetMaxScore();
    if (m_MaxScore < stored) {
        m_MaxScore = stored;
        m_MaxScoreTextGO->SetActive(true);
    } else {
        m_MaxScoreTextGO->SetActive(false);
    }
    m_ScoreText->SetText(m_TextBuffer.Clear().Append(finalScore).View());
}

void WinUIPanel::ShowPanel() {
    StartRoutine([this](int& step) -> Wait {
        // The first call only hands back the delay. The call after it switches the fade on, and
        // OnFrame does the rest.
        if (step++ == 0) return m_WaitDelay;
        m_FadeType = FadeType::Show;
        return Wait::Done();
    });
}

void WinUIPanel::IncrementFadePanel() {
    m_OpacityGroup->SetAlpha(m_OpacityGroup->Alpha() + m_FadeSpeed);
    // At 0.03 per frame, 33 frames reach 0.99 and return here; the 34th passes 1, is set to
    // exactly 1 and ends the fade.
    if (m_OpacityGroup->Alpha() + kFullOpacityTolerance < 1.0f) return;
    m_OpacityGroup->SetAlpha(1.0f);
    m_FadeType = FadeType::Idle;
    m_LeaderboardPanelUI->ShowLeaderboard();
}

void WinUIPanel::ContinueGame() {
    // Opacity goes back to 0 so that the next win fades in from nothing, and the idle state keeps
    // OnFrame from raising it again while the panel is hidden.
    m_OpacityGroup->SetAlpha(0.0f);
    m_Panel->SetActive(false);
    m_FadeType = FadeType::Idle;
    // A delay still pending must not bring the hidden panel back.
    StopAllRoutines();
    EventsManager::Instance->OnGoNextLevel();
}

} // namespace brimful

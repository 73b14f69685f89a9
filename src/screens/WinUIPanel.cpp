#include "screens/WinUIPanel.h"

#include "core/EventsManager.h"
#include "core/GameManager.h"
#include "core/PlayerProgression.h"
#include "levels/Level.h"
#include "levels/LevelCompleteChecker.h"
#include "levels/LevelsManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "screens/BannerPop.h"
#include "screens/ConfettiRain.h"
#include "screens/LeaderboardPanelUI.h"
#include "screens/LevelNumberUI.h"

namespace brimful {

namespace {
// Opacity steps that divide 1 (0.01, 0.02, ...) add up to a hair below 1 in floats; count them as
// arrived so the fade ends on the frame the step implies.
constexpr float kFullOpacityTolerance = 1e-4f;
// Game seconds from a secured win to the panel's fade-in: the player sees the win soon.
constexpr float kMostPanelDelay = 1.5f;
} // namespace

void WinUIPanel::Describe(FieldVisitor& v) {
    v.Ref("m_LevelText", m_LevelText);
    v.Ref("m_CoinsReward", m_CoinsReward);
    v.Ref("m_StarsRewardText", m_StarsRewardText);
    v.Ref("m_ScoreText", m_ScoreText);
    v.Visit("m_MaxScoreTextGO", m_MaxScoreTextGO);
    v.Visit("m_Panel", m_Panel);
    v.Ref("m_OpacityGroup", m_OpacityGroup);
    v.Field("m_PanelDelay", m_PanelDelay).Range(0, kMostPanelDelay, "seconds");
    v.Field("m_FadeSpeed", m_FadeSpeed).Range(0.01f, 0.1f);
    v.Ref("m_LeaderboardPanelUI", m_LeaderboardPanelUI);
    v.Ref("m_ThreeStarsBanner", m_ThreeStarsBanner);
    v.Ref("m_Confetti", m_Confetti);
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
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.WinSecured(), &WinUIPanel::OnWinSecured);
    Listen(bus.LevelWon(), &WinUIPanel::OnLevelWon);
    // The in-play restart (or the pause panel's restart or map) may leave a secured win before the
    // panel covers it.
    Listen(bus.LevelRestart(), &WinUIPanel::OnLevelEnded);
    Listen(bus.GoNextLevel(), &WinUIPanel::OnLevelEnded);
}

void WinUIPanel::OnFrame() {
    if (m_FadeType == FadeType::Show) IncrementFadePanel();
    if (IsCounting()) ShowCount(m_Checker->TotalLevelScore(), m_Checker->LevelStars());
}

bool WinUIPanel::CoversScreen() const {
    return m_Panel->ActiveSelf() && m_OpacityGroup->Alpha() > 0;
}

void WinUIPanel::OnWinSecured() {
    const Level* level = m_LevelsManager ? m_LevelsManager->CurrentLevel() : nullptr;
    m_Checker = level ? level->m_LevelCompleteChecker : nullptr;
    ComeUp();
    if (m_Checker) ShowCount(m_Checker->TotalLevelScore(), m_Checker->LevelStars());
}

// The title and the coins are known once the win is secured; the score and stars count on.
void WinUIPanel::ComeUp() {
    m_HasResult = false;
    m_IsShown = false;
    m_CelebratesThreeStars = false;
    if (m_ThreeStarsBanner) m_ThreeStarsBanner->Hide();
    m_ShownScore = m_ShownStars = -1;
    m_MaxScoreTextGO->SetActive(false);
    m_Panel->SetActive(true);
    StopAllRoutines();
    ShowPanel();
    // Read before the game manager advances the level: this is the level just won. A replay shows
    // the level played again, which pays nothing.
    const bool replay = m_LevelsManager && m_LevelsManager->IsReplay();
    const int level =
        replay ? m_LevelsManager->CurrentLevelNumber() : PlayerProgression::Instance->GetCurrentLevel();
    m_LevelText->SetText(
        LevelNumberUI::AppendPlayedLevel(m_TextBuffer.Clear(), m_LevelsManager).Append(" COMPLETED!").View());
    m_CoinsReward->SetText(
        m_TextBuffer.Clear().Append("+").Append(replay ? 0 : GameManager::CoinsReward(level)).View());
}

void WinUIPanel::ShowCount(int score, int stars) {
    if (score != m_ShownScore) {
        m_ShownScore = score;
        m_ScoreText->SetText(m_TextBuffer.Clear().Append(score).View());
    }
    if (stars != m_ShownStars) {
        m_ShownStars = stars;
        const bool replay = m_LevelsManager && m_LevelsManager->IsReplay();
        m_StarsRewardText->SetText(m_TextBuffer.Clear().Append("+").Append(replay ? 0 : stars).View());
    }
}

void WinUIPanel::OnLevelWon(int finalScore, int stars) {
    if (m_Checker == nullptr || m_HasResult) ComeUp(); // a win that was not secured first
    m_HasResult = true;
    ShowCount(finalScore, stars);
    SetScoreText(finalScore);
    const bool replay = m_LevelsManager && m_LevelsManager->IsReplay();
    const int gain = GameManager::TotalScoreGain(m_LevelsManager ? m_LevelsManager->CurrentLevelNumber() : 0,
                                                 replay, finalScore);
    m_LeaderboardPanelUI->SetLeaderboard(gain, !replay || gain > 0);
    PlayerProgression& progression = *PlayerProgression::Instance;
    if (stars >= 3 && !progression.HasCelebratedThreeStars()) {
        // Marked with the win's own writes, so a game closed now never cheers it a second time.
        progression.MarkThreeStarsCelebrated();
        m_CelebratesThreeStars = true;
    }
    if (m_IsShown) ShowResult();
}

void WinUIPanel::ShowResult() {
    m_LeaderboardPanelUI->ShowLeaderboard();
    if (!m_CelebratesThreeStars) return;
    if (m_ThreeStarsBanner) m_ThreeStarsBanner->Show();
    if (m_Confetti) m_Confetti->Play();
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
    if (m_OpacityGroup->Alpha() + kFullOpacityTolerance < 1.0f) return;
    m_OpacityGroup->SetAlpha(1.0f);
    m_FadeType = FadeType::Idle;
    m_IsShown = true;
    // The climb shows the win's own numbers: while the last balls still land it waits for them.
    if (m_HasResult) ShowResult();
}

void WinUIPanel::ContinueGame() {
    // Leaving while the last balls land takes the win as it stands: it is paid before the next level.
    if (IsCounting()) m_Checker->SettleWin();
    Hide();
    EventsManager::Instance->OnGoNextLevel();
}

void WinUIPanel::OnLevelEnded() {
    Hide();
}

void WinUIPanel::Hide() {
    m_OpacityGroup->SetAlpha(0.0f);
    m_Panel->SetActive(false);
    m_FadeType = FadeType::Idle;
    // A delay still pending must not bring the hidden panel back.
    StopAllRoutines();
    m_Checker = nullptr;
    m_HasResult = false;
    m_IsShown = false;
    m_CelebratesThreeStars = false;
    if (m_ThreeStarsBanner) m_ThreeStarsBanner->Hide();
    if (m_Confetti) m_Confetti->Stop();
}

} // namespace brimful

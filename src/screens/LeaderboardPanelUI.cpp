/*
 * Keeps the player's total and best score written beside the leaderboard and passes wins on to it.
 * SetLeaderboard refreshes the rows and then the two labels, while ShowLeaderboard only forwards
 * the call. A LevelWon event writes the labels again from the stored progression.
 */
#include "screens/LeaderboardPanelUI.h"

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "platform/ui/TextLabel.h"
#include "screens/Leaderboard.h"

namespace brimful {

void LeaderboardPanelUI::Describe(FieldVisitor& v) {
    v.Ref("m_Leaderboard", m_Leaderboard);
    v.Ref("m_TotScoreText", m_TotScoreText);
    v.Ref("m_MaxScoreText", m_MaxScoreText);
    v.Operation("ShowLeaderboard", Delegate<void()>::Bind(this, &LeaderboardPanelUI::ShowLeaderboard));
}

void LeaderboardPanelUI::OnEnabled() {
    Listen(EventsManager::Instance->LevelWon(), &LeaderboardPanelUI::OnLevelWon);
}

void LeaderboardPanelUI::SetLeaderboard(int score, bool climbs) {
    m_Leaderboard->RefreshLeaderboard(score, climbs);
    const PlayerProgression& progression = *PlayerProgression::Instance;
    // The label shows the stored total plus this win's score: 200 stored and 40 gained read 240.
    // Called after the win is stored, the same sum would count it twice.
    ShowTotals(PlayerProgression::WrappingAdd(score, progression.GetTotalScore()), progression.GetMaxScore());
}

void LeaderboardPanelUI::ShowLeaderboard() {
    m_Leaderboard->ShowLeaderboard();
}

void LeaderboardPanelUI::OnLevelWon(int, int) {
    const PlayerProgression& progression = *PlayerProgression::Instance;
    ShowTotals(progression.GetTotalScore(), progression.GetMaxScore());
}

void LeaderboardPanelUI::ShowTotals(int totalScore, int maxScore) {
    m_TotScoreText->SetText(m_TextBuffer.Clear().Append(totalScore).View());
    m_MaxScoreText->SetText(m_TextBuffer.Clear().Append(maxScore).View());
}

} // namespace brimful

/*
 * Drives the record gauge from level events and refreshes it each frame while m_IsMaxScore is set.
 * A level change stores the level and its record, completing the cups resets and shows the gauge,
 * and a win, restart or level change hides it. The configured nodes and controls are optional:
 * each is tested for null before use.
 */
#include "levels/PerformanceComparer.h"

#include <algorithm>

#include "core/EventsManager.h"
#include "levels/Level.h"
#include "pieces/Cup.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"

namespace brimful {

void PerformanceComparer::Describe(FieldVisitor& v) {
    v.Visit("m_ComparerParent", m_ComparerParent);
    v.Ref("m_PercentText", m_PercentText);
    v.Visit("m_IndicatorTransform", m_IndicatorTransform);
    v.Ref("m_Slider", m_Slider);
}

void PerformanceComparer::OnFirstActivated() {
    Hide();
}

void PerformanceComparer::OnEnabled() {
    Listen(EventsManager::Instance->LevelChange(), &PerformanceComparer::OnLevelChange);
    Listen(EventsManager::Instance->AllCupsCompleted(), &PerformanceComparer::OnAllCupsCompleted);
    Listen(EventsManager::Instance->LevelWon(), &PerformanceComparer::OnLevelWon);
    Listen(EventsManager::Instance->LevelRestart(), &PerformanceComparer::OnLevelRestart);
}

void PerformanceComparer::OnFrame() {
    if (m_IsMaxScore) SetIndicator();
}

int PerformanceComparer::BallsInBasket() const {
    int total = 0;
    if (m_CurrentLevel)
        for (const Cup* cup : m_CurrentLevel->Cups()) total += cup->BallsInBasket();
    return total;
}

void PerformanceComparer::Hide() {
    if (m_ComparerParent) m_ComparerParent->SetActive(false);
}

void PerformanceComparer::OnLevelChange(Level& level) {
    m_CurrentLevel = &level;
    m_IsMaxScore = false;
    // Copied once per level change, so the gauge keeps comparing with the same record through
    // restarts of the level.
    m_RecordBalls = level.RecordScore();
    Hide();
}

void PerformanceComparer::OnAllCupsCompleted() {
    // Reset while the gauge is still hidden, so it does not appear with the figures of the play
    // before.
    ResetComparer();
    if (m_ComparerParent) m_ComparerParent->SetActive(true);
    m_IsMaxScore = true;
}

void PerformanceComparer::OnLevelWon(int, int) {
    // m_IsMaxScore stays set, so IsLive remains true and the hidden gauge goes on updating until a
    // restart or level change.
    Hide();
}

void PerformanceComparer::OnLevelRestart() {
    // The restarted level's cups are empty again: the gauge would cover the cannon for nothing.
    m_IsMaxScore = false;
    Hide();
}

void PerformanceComparer::ResetComparer() {
    m_TextBuffer.Clear().Append("0%");
    if (m_PercentText) m_PercentText->SetText(m_TextBuffer.View());
    m_IndicatorRot.z = m_IndicatorMinRot;
    if (m_IndicatorTransform) m_IndicatorTransform->SetWorldEuler(m_IndicatorRot);
    if (m_Slider) m_Slider->SetValue(0);
}

void PerformanceComparer::SetIndicator() {
    const int balls = BallsInBasket();
    // A record of nothing is met by any catch.
    const float percent =
        m_RecordBalls > 0 ? static_cast<float>(balls) * 100.0f / static_cast<float>(m_RecordBalls) : 100.0f;
    // The cast drops the fraction: 2 balls against a record of 3 show 66%. With a record of 40, 50
    // balls show 125% while the slider stops at 1; with a record of 2, 30 balls would be 1500% and
    // show as 999%.
    m_TextBuffer.Clear().Append(static_cast<int>(std::min(percent, kMostPercentShown))).Append("%");
    if (m_PercentText) m_PercentText->SetText(m_TextBuffer.View());
    if (m_Slider) m_Slider->SetValue(std::min(percent / 100.0f, 1.0f));
}

} // namespace brimful

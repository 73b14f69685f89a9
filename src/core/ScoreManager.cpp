/*
 * Adds up score events into a running total held only in memory, and pushes each new total to the
 * score panel if the scene has one.
 */
#include "core/ScoreManager.h"

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "platform/scene/Scene.h"
#include "screens/ScoreUIPanel.h"

namespace brimful {

void ScoreManager::OnCreated() {
    m_ScoreUIPanel = GetScene().FindComponent<ScoreUIPanel>();
}

void ScoreManager::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.AddToScore(), &ScoreManager::OnAddToScore);
    Listen(bus.SubToScore(), &ScoreManager::OnSubToScore);
}

void ScoreManager::OnAddToScore(int toAdd) {
    m_Score = PlayerProgression::WrappingAdd(m_Score, toAdd);
    if (m_ScoreUIPanel) m_ScoreUIPanel->RefreshText(m_Score);
}

void ScoreManager::OnSubToScore(int toSub) {
    // Nothing stops the score at zero: 3 minus 5 passes -2 to the panel.
    m_Score = PlayerProgression::WrappingSub(m_Score, toSub);
    if (m_ScoreUIPanel) m_ScoreUIPanel->RefreshText(m_Score);
}

} // namespace brimful

/*
 * Applies the bus's add and subtract requests to one running total through PlayerProgression's
 * wrapping arithmetic, and raises the new total on the bus after each, so listeners need not poll
 * for it.
 */
#include "core/ScoreManager.h"

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"

namespace brimful {

void ScoreManager::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.AddToScore(), &ScoreManager::OnAddToScore);
    Listen(bus.SubToScore(), &ScoreManager::OnSubToScore);
}

void ScoreManager::OnAddToScore(int toAdd) {
    m_Score = PlayerProgression::WrappingAdd(m_Score, toAdd);
    EventsManager::Instance->OnScoreChanged(m_Score);
}

void ScoreManager::OnSubToScore(int toSub) {
    m_Score = PlayerProgression::WrappingSub(m_Score, toSub);
    EventsManager::Instance->OnScoreChanged(m_Score);
}

} // namespace brimful

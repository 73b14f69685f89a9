/*
 * Drives the running score through events on the shared bus: a ball in a cup adds points, and a
 * level change or restart takes the whole score away.
 */
#include "core/CatchScorer.h"

#include "core/EventsManager.h"
#include "core/ScoreManager.h"
#include "platform/scene/Scene.h"

namespace brimful {

void CatchScorer::Describe(FieldVisitor& v) {
    v.Field("m_PointsPerBall", m_PointsPerBall).AtLeast(1);
}

void CatchScorer::OnCreated() {
    // Can be null in a scene without a score keeper, which ClearScore allows for.
    m_ScoreManager = GetScene().FindComponent<ScoreManager>();
}

void CatchScorer::OnEnabled() {
    // Read without a test, so the bus must exist before this component is enabled.
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.BallOnCup(), &CatchScorer::OnBallOnCup);
    Listen(bus.LevelChange(), &CatchScorer::OnLevelChange);
    Listen(bus.LevelRestart(), &CatchScorer::OnLevelRestart);
}

void CatchScorer::OnBallOnCup() {
    EventsManager::Instance->OnAddToScore(m_PointsPerBall);
}

void CatchScorer::OnLevelChange(Level&) {
    ClearScore();
}

void CatchScorer::OnLevelRestart() {
    ClearScore();
}

// The score keeper itself never resets; taking its whole score away brings it to 0 and shows it.
void CatchScorer::ClearScore() {
    if (m_ScoreManager == nullptr) return;
    EventsManager::Instance->OnSubToScore(m_ScoreManager->Score());
}

} // namespace brimful

/*
 * Shows or hides the shooting hint as the cannons' start and stop events arrive. It also raises
 * the game-started event itself on first activation, so play begins here without a start button.
 */
#include "screens/ShootingTutorial.h"

#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "levels/Level.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void ShootingTutorial::Describe(FieldVisitor& v) {
    v.Visit("m_TutPanel", m_TutPanel);
    v.Ref("m_Level", m_Level);
}

void ShootingTutorial::OnFirstActivated() {
    EventsManager::Instance->OnGameStarted();
}

void ShootingTutorial::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.CannonShooterShooting(), &ShootingTutorial::OnCannonShooterShooting);
    Listen(bus.CannonShooterStoppedShooting(), &ShootingTutorial::OnCannonShooterStoppedShooting);
}

void ShootingTutorial::OnCannonShooterShooting() {
    m_TutPanel->SetActive(false);
}

void ShootingTutorial::OnCannonShooterStoppedShooting() {
    const auto& cannons = m_Level->Cannons();
    // Only the front cannon is asked, and the empty check must come first because front() on an
    // empty list is undefined. With 0 balls left the hint stays hidden.
    if (!cannons.empty() && cannons.front()->BallsRemaining() >= 1) m_TutPanel->SetActive(true);
}

} // namespace brimful

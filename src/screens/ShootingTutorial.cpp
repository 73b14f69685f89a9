#include "screens/ShootingTutorial.h"

#include "core/EventsManager.h"
#include "levels/Level.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void ShootingTutorial::Describe(FieldVisitor& v) {
    v.Visit("m_TutPanel", m_TutPanel);
    v.Ref("m_Level", m_Level);
}

void ShootingTutorial::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.LineDrawed(), &ShootingTutorial::OnFollowed);
    Listen(bus.CannonShooterShooting(), &ShootingTutorial::OnFollowed);
}

// A line drawn or a shot fired: the player is doing what the hint says, and the cannon's own
// reminder asks for a press when it stays idle.
void ShootingTutorial::OnFollowed() {
    m_TutPanel->SetActive(false);
}

} // namespace brimful

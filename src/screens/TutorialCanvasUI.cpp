/*
 * Drives one panel purely from two shared events and keeps no state of its own: game started hides
 * it, go next level shows it.
 */
#include "screens/TutorialCanvasUI.h"

#include "core/EventsManager.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void TutorialCanvasUI::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.GameStarted(), &TutorialCanvasUI::OnGameStarted);
    Listen(bus.GoNextLevel(), &TutorialCanvasUI::OnGoNextLevel);
}

void TutorialCanvasUI::OnGameStarted() {
    m_Panel->SetActive(false);
}
void TutorialCanvasUI::OnGoNextLevel() {
    m_Panel->SetActive(true);
}

} // namespace brimful

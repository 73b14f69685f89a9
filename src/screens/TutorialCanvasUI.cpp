#include "screens/TutorialCanvasUI.h"

#include "core/EventsManager.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void TutorialCanvasUI::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    bus.GameStarted().Subscribe(this, &TutorialCanvasUI::OnGameStarted);
    bus.GoNextLevel().Subscribe(this, &TutorialCanvasUI::OnGoNextLevel);
}

void TutorialCanvasUI::OnDisabled() {
    EventsManager& bus = *EventsManager::Instance;
    bus.GameStarted().Unsubscribe(this, &TutorialCanvasUI::OnGameStarted);
    bus.GoNextLevel().Unsubscribe(this, &TutorialCanvasUI::OnGoNextLevel);
}

void TutorialCanvasUI::OnGameStarted() {
    m_Panel->SetActive(false);
}
void TutorialCanvasUI::OnGoNextLevel() {
    m_Panel->SetActive(true);
}

} // namespace brimful

/*
 * Raises the shared game-started event when the bound StartGame operation runs, then hides the
 * start panel.
 */
#include "screens/StartGameUIPanel.h"

#include "core/EventsManager.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void StartGameUIPanel::Describe(FieldVisitor& v) {
    v.Visit("m_Panel", m_Panel);
    v.Operation("StartGame", Delegate<void()>::Bind(this, &StartGameUIPanel::StartGame));
}

void StartGameUIPanel::StartGame() {
    EventsManager::Instance->OnGameStarted();
    m_Panel->SetActive(false);
}

} // namespace brimful

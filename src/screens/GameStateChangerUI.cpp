#include "screens/GameStateChangerUI.h"

#include "core/EventsManager.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void GameStateChangerUI::Describe(FieldVisitor& v) {
    v.Visit("m_ObjectsPanel", m_ObjectsPanel);
    v.Operation("RestartLevel", Delegate<void()>::Bind(this, &GameStateChangerUI::RestartLevel));
    v.Operation("UndoDrawing", Delegate<void()>::Bind(this, &GameStateChangerUI::UndoDrawing));
}

void GameStateChangerUI::OnCreated() {
    m_ObjectsPanel->SetActive(false);
}

void GameStateChangerUI::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.GameStarted(), &GameStateChangerUI::OnGameStarted);
    Listen(bus.LevelWon(), &GameStateChangerUI::OnLevelWon);
    Listen(bus.LevelLost(), &GameStateChangerUI::OnLevelLost);
    Listen(bus.LevelRestart(), &GameStateChangerUI::OnLevelRestart);
    Listen(bus.GoNextLevel(), &GameStateChangerUI::OnGoNextLevel);
}

void GameStateChangerUI::OnGameStarted() {
    m_ObjectsPanel->SetActive(true);
}
void GameStateChangerUI::OnLevelWon(int, int) {
    m_ObjectsPanel->SetActive(false);
}
void GameStateChangerUI::OnLevelLost() {
    m_ObjectsPanel->SetActive(false);
}
// A restarted level is in play at once: its buttons are there before the field is touched.
void GameStateChangerUI::OnLevelRestart() {
    m_ObjectsPanel->SetActive(true);
}

// A level picked on the map during play opens like any other: the wallet's row, not the buttons.
void GameStateChangerUI::OnGoNextLevel() {
    m_ObjectsPanel->SetActive(false);
}

void GameStateChangerUI::RestartLevel() {
    EventsManager::Instance->OnLevelRestart();
}

void GameStateChangerUI::UndoDrawing() {
    EventsManager::Instance->OnUndoDrawing();
}

} // namespace brimful

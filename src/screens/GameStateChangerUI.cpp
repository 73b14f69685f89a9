#include "screens/GameStateChangerUI.h"

#include "core/EventsManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiImage.h"
#include "screens/LostUIPanel.h"
#include "screens/WinUIPanel.h"

namespace brimful {

void GameStateChangerUI::Describe(FieldVisitor& v) {
    v.Visit("m_ObjectsPanel", m_ObjectsPanel);
    v.Operation("RestartLevel", Delegate<void()>::Bind(this, &GameStateChangerUI::RestartLevel));
    v.Operation("UndoDrawing", Delegate<void()>::Bind(this, &GameStateChangerUI::UndoDrawing));
}

void GameStateChangerUI::OnCreated() {
    m_ObjectsPanel->SetActive(false);
    m_WinPanel = GetScene().FindComponent<WinUIPanel>();
    m_LostPanel = GetScene().FindComponent<LostUIPanel>();
}

void GameStateChangerUI::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.GameStarted(), &GameStateChangerUI::OnGameStarted);
    Listen(bus.LevelRestart(), &GameStateChangerUI::OnLevelRestart);
    Listen(bus.GoNextLevel(), &GameStateChangerUI::OnGoNextLevel);
}

void GameStateChangerUI::OnFrame() {
    if (m_ObjectsPanel->ActiveSelf() && IsCovered()) m_ObjectsPanel->SetActive(false);
}

void GameStateChangerUI::OnGameStarted() {
    m_ObjectsPanel->SetActive(true);
}

// The next level (or a level picked on the map during play) opens on its start panel, with the
// wallet's row; the buttons come back with its play.
void GameStateChangerUI::OnGoNextLevel() {
    m_ObjectsPanel->SetActive(false);
}

// A restarted level is in play at once: its buttons are there before the field is touched.
void GameStateChangerUI::OnLevelRestart() {
    m_ObjectsPanel->SetActive(true);
}

bool GameStateChangerUI::IsCovered() const {
    if (m_WinPanel && m_WinPanel->CoversScreen()) return true;
    return m_LostPanel && m_LostPanel->m_Panel->ActiveSelf() && m_LostPanel->m_OpacityGroup->Alpha() > 0;
}

// Lost, with the lose panel still waiting to fade in.
bool GameStateChangerUI::IsLossPending() const {
    return m_LostPanel && m_LostPanel->m_Panel->ActiveSelf();
}

void GameStateChangerUI::RestartLevel() {
    // A restart before the lose panel covers the buttons is the lose panel's own: it goes with it.
    if (IsLossPending())
        m_LostPanel->RestartLevel();
    else
        EventsManager::Instance->OnLevelRestart();
}

void GameStateChangerUI::UndoDrawing() {
    EventsManager::Instance->OnUndoDrawing();
}

} // namespace brimful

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
    Listen(bus.GoNextLevel(), &GameStateChangerUI::OnGoNextLevel);
}

void GameStateChangerUI::OnFrame() {
    if (m_ObjectsPanel->ActiveSelf() && IsCovered()) m_ObjectsPanel->SetActive(false);
}

void GameStateChangerUI::OnGameStarted() {
    m_ObjectsPanel->SetActive(true);
}

// The next level opens on its start panel; the buttons come back with its play.
void GameStateChangerUI::OnGoNextLevel() {
    m_ObjectsPanel->SetActive(false);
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
    m_ObjectsPanel->SetActive(false);
}

void GameStateChangerUI::UndoDrawing() {
    EventsManager::Instance->OnUndoDrawing();
}

} // namespace brimful

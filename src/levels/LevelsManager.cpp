#include "levels/LevelsManager.h"

#include "core/EventsManager.h"
#include "levels/Level.h"
#include "platform/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/SettingsStore.h"

namespace brimful {

LevelsManager::LevelsManager() {
    m_Levels.reserve(kLevelsRoom);
}

void LevelsManager::Describe(FieldVisitor& v) {
    v.Visit("m_LevelToRestart", m_LevelToRestart);
    v.Refs("m_Levels", m_Levels);
    v.Visit("m_IsTesting", m_IsTesting);
    v.Operation("GetLevels", Delegate<void()>::Bind(this, &LevelsManager::GetLevels));
}

void LevelsManager::OnCreated() {
    m_IsTesting = false;
}

void LevelsManager::OnFirstActivated() {
    ChangeLevel();
}

void LevelsManager::OnEnabled() {
    Listen(EventsManager::Instance->GoNextLevel(), &LevelsManager::OnGoNextLevel);
    Listen(EventsManager::Instance->LevelRestart(), &LevelsManager::OnLevelRestart);
}

void LevelsManager::GetLevels() {
    m_Levels.clear();
    Node().GetComponentsInChildren(m_Levels);
}

void LevelsManager::OnGoNextLevel() {
    ChangeLevel();
}

void LevelsManager::OnLevelRestart() {
    if (m_CurrentLevel) m_CurrentLevel->RestartLevel();
}

void LevelsManager::ChangeLevel() {
    if (m_Levels.empty()) return;
    const int n = GetEngine().Store().GetInt("CurrentLevel");
    if (n > static_cast<int>(m_Levels.size()) && !m_HaveLevelsBeenRemoved && !m_IsTesting) {
        m_HaveLevelsBeenRemoved = true;
        // At least one level stays in play, whatever the configured count.
        for (int i = 0; i < m_LevelToRestart && m_Levels.size() > 1; ++i) m_Levels.erase(m_Levels.begin());
    }
    const int count = static_cast<int>(m_Levels.size());
    int r = n % count;
    if (r <= 0) r += count; // a remainder of 0 means the last level
    const std::size_t index = static_cast<std::size_t>(r - 1);

    if (m_CurrentLevel) m_CurrentLevel->DisableLevel();
    m_CurrentLevel = m_Levels[index];
    m_CurrentLevel->EnableLevel();
    EventsManager::Instance->OnLevelsChange(*m_CurrentLevel);
    for (std::size_t i = 0; i < m_Levels.size(); ++i)
        if (i != index) m_Levels[i]->DisableLevel();
}

} // namespace brimful

#include "levels/LevelsManager.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "levels/Level.h"
#include "levels/LevelCompleteChecker.h"
#include "levels/LevelSaveSlot.h"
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
    v.Require("m_Levels", !m_Levels.empty(), "at least one level");
    v.Require("m_LevelToRestart", m_LevelToRestart < static_cast<int>(m_Levels.size()),
              "fewer levels dropped than there are levels");
    v.Visit("m_IsTesting", m_IsTesting);
    v.Operation("GetLevels", Delegate<void()>::Bind(this, &LevelsManager::GetLevels));
}

void LevelsManager::OnCreated() {
    m_IsTesting = false;
    // The scene is built when its components are created: the levels' cannons and gates are there to
    // bound each level's score, so a stored best no play could give is repaired before it is shown.
    std::vector<int> most;
    for (const Level* level : m_Levels)
        most.push_back(level && level->m_LevelCompleteChecker
                           ? level->m_LevelCompleteChecker->MostLevelScore()
                           : std::numeric_limits<int>::max());
    if (PlayerProgression* progression = PlayerProgression::Instance) {
        // Bests are found under the levels' save slots before any is read or repaired.
        progression->SetLevelSaveSlots(SaveSlots());
        progression->RepairLevelBestsAtStart(most);
    }
}

std::vector<int> LevelsManager::SaveSlots() const {
    std::vector<int> slots;
    for (std::size_t i = 0; i < m_Levels.size(); ++i) {
        const LevelSaveSlot* slot = m_Levels[i] ? m_Levels[i]->Node().GetComponent<LevelSaveSlot>() : nullptr;
        slots.push_back(slot ? slot->m_Slot : static_cast<int>(i) + 1);
    }
    return slots;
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

int LevelsManager::LevelNumberFor(int storedNumber) const {
    const int full = LevelCount();
    if (full == 0) return 0;
    int dropped = 0;
    if (m_HaveLevelsBeenRemoved || (storedNumber > full && !m_IsTesting))
        dropped = std::clamp(m_LevelToRestart, 0, full - 1);
    const int count = full - dropped;
    int r = storedNumber % count;
    if (r <= 0) r += count;
    return dropped + r;
}

int LevelsManager::CurrentLevelNumber() const {
    const std::vector<Level*>& order = PlayOrder();
    const auto found = std::find(order.begin(), order.end(), m_CurrentLevel);
    return found == order.end() ? 0 : static_cast<int>(found - order.begin()) + 1;
}

void LevelsManager::RequestLevel(int levelNumber) {
    m_RequestedNumber = levelNumber >= 1 && levelNumber <= LevelCount() ? levelNumber : 0;
}

void LevelsManager::ChangeLevel() {
    if (m_Levels.empty()) return;
    if (m_PlayOrder.empty()) m_PlayOrder = m_Levels;
    // A number that cannot be a level (absent, damaged, 0 or less) reads as level 1.
    const int n = std::max(1, GetEngine().Store().GetInt("CurrentLevel"));
    if (n > static_cast<int>(m_Levels.size()) && !m_HaveLevelsBeenRemoved && !m_IsTesting) {
        m_HaveLevelsBeenRemoved = true;
        // At least one level stays in play, whatever the configured count.
        for (int i = 0; i < m_LevelToRestart && m_Levels.size() > 1; ++i) m_Levels.erase(m_Levels.begin());
    }
    const int count = static_cast<int>(m_Levels.size());
    int r = n % count;
    if (r <= 0) r += count; // a remainder of 0 means the last level
    Level* chosen = m_Levels[static_cast<std::size_t>(r - 1)];
    // A level picked on the map takes the stored number's place for this switch only.
    const int requested = m_RequestedNumber;
    m_RequestedNumber = 0;
    m_IsReplay = false;
    if (requested > 0) {
        Level* picked = m_PlayOrder[static_cast<std::size_t>(requested - 1)];
        m_IsReplay = picked != chosen;
        chosen = picked;
    }

    if (m_CurrentLevel) m_CurrentLevel->DisableLevel();
    m_CurrentLevel = chosen;
    m_CurrentLevel->EnableLevel();
    EventsManager::Instance->OnLevelNumberChange(CurrentLevelNumber(), m_IsReplay);
    EventsManager::Instance->OnLevelsChange(*m_CurrentLevel);
    for (Level* level : m_Levels)
        if (level != chosen) level->DisableLevel();
}

} // namespace brimful

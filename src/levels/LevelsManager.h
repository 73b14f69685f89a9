#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace brimful {

class Level;

// Chooses the current level from the stored level number and switches levels; levels repeat after
// the last one, leaving out the first few once the player has passed them all.
class LevelsManager : public Component {
    BRIMFUL_COMPONENT(LevelsManager)
public:
    static constexpr int kLevelsRoom = 50;

    // Configured.
    int m_LevelToRestart = 0;
    std::vector<Level*> m_Levels;
    bool m_IsTesting = false;

    LevelsManager();
    void Describe(FieldVisitor& v) override;

    // Edit-time: every level on this node and below it, in tree order.
    void GetLevels();
    Level* CurrentLevel() const { return m_CurrentLevel; }
    bool HaveLevelsBeenRemoved() const { return m_HaveLevelsBeenRemoved; }

    // A level's number is its place (from 1) in the configured play order, which the drop after the
    // last level leaves as it was.
    int LevelCount() const { return static_cast<int>(PlayOrder().size()); }
    // The number of the level that the stored level number `storedNumber` shows.
    int LevelNumberFor(int storedNumber) const;
    // The number of the level shown now; 0 before the first switch.
    int CurrentLevelNumber() const;
    // The next switch shows this level (by its number) instead of the stored number's. A level other
    // than the stored number's is played as a replay: its win pays nothing and advances nothing.
    void RequestLevel(int levelNumber);
    bool IsReplay() const { return m_IsReplay; }
    // The number each level's bests are saved under, in the configured play order (see LevelSaveSlot).
    std::vector<int> SaveSlots() const;

protected:
    void OnCreated() override;
    void OnFirstActivated() override;
    void OnEnabled() override;

private:
    void OnGoNextLevel();
    void OnLevelRestart();
    void ChangeLevel();
    const std::vector<Level*>& PlayOrder() const { return m_PlayOrder.empty() ? m_Levels : m_PlayOrder; }

    std::vector<Level*> m_PlayOrder; // the configured order, kept before the first drop
    int m_RequestedNumber = 0;
    bool m_IsReplay = false;
    Level* m_CurrentLevel = nullptr;
    bool m_HaveLevelsBeenRemoved = false;
};

} // namespace brimful

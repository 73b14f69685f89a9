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

protected:
    void OnCreated() override;
    void OnFirstActivated() override;
    void OnEnabled() override;

private:
    void OnGoNextLevel();
    void OnLevelRestart();
    void ChangeLevel();

    Level* m_CurrentLevel = nullptr;
    bool m_HaveLevelsBeenRemoved = false;
};

} // namespace brimful

#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace brimful {

class LevelCompleteChecker;
class SceneNode;
class Cannon;
class Cup;
class Resettable;

// One playable puzzle: its contents, its completion checker and its reset hooks.
class Level : public Component {
    BRIMFUL_COMPONENT(Level)
public:
    // Configured.
    LevelCompleteChecker* m_LevelCompleteChecker = nullptr;
    SceneNode* m_LevelObjectsParent = nullptr;
    std::vector<Cannon*> m_Cannons;
    std::vector<Cup*> m_Cups;
    std::vector<Resettable*> m_Resettables;
    int m_RecordScore = 0;

    void Describe(FieldVisitor& v) override;

    const std::vector<Cannon*>& Cannons() const { return m_Cannons; }
    const std::vector<Cup*>& Cups() const { return m_Cups; }
    int RecordScore() const { return m_RecordScore; }
    bool IsSwitchedOn() const { return m_IsSwitchedOn; }
    void EnableLevel();
    void DisableLevel();
    void RestartLevel();

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void ResetObjects();
    void OnCupCompleted();

    bool m_IsSwitchedOn = false; // between EnableLevel and DisableLevel: the level being played
};

} // namespace brimful

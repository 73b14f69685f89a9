#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// The in-play buttons: restart the level and undo the last drawn line.
class GameStateChangerUI : public Component {
    BRIMFUL_COMPONENT(GameStateChangerUI)
public:
    SceneNode* m_ObjectsPanel = nullptr;

    void Describe(FieldVisitor& v) override;
    // Bound to the restart button.
    void RestartLevel();
    // Bound to the undo button.
    void UndoDrawing();

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnGameStarted();
    void OnLevelWon(int score, int stars);
    void OnLevelLost();
    void OnLevelRestart();
    void OnGoNextLevel();
};

} // namespace brimful

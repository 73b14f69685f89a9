#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class WinUIPanel;
class LostUIPanel;

// The in-play buttons: restart the level, undo the last drawn line and pause. They come with play
// and stay on screen until a result panel covers them, so a player who sees the end coming can
// restart without waiting for the decision.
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
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnGameStarted();
    void OnGoNextLevel();
    void OnLevelRestart();
    bool IsCovered() const;
    bool IsLossPending() const;

    WinUIPanel* m_WinPanel = nullptr;   // found when created
    LostUIPanel* m_LostPanel = nullptr; // found when created
};

} // namespace brimful

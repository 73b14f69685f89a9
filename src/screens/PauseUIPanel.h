#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// The pause panel: during play the pause button (or the player being called away: focus lost, the
// window or page hidden) stops game time and shows the panel; it stays until the player resumes.
// The panel's other buttons (restart, the level map, the sound and haptics switches) are bound in
// the screen layout.
class PauseUIPanel : public Component {
    BRIMFUL_COMPONENT(PauseUIPanel)
public:
    SceneNode* m_Panel = nullptr; // hidden while not paused

    void Describe(FieldVisitor& v) override;
    // Bound to the pause button.
    void Pause();
    // Bound to the resume button, and first in the restart and map buttons' lists.
    void Resume();
    bool IsPaused() const { return m_IsPaused; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnGameStarted();
    void OnLevelWon(int score, int stars);
    void OnLevelEnded();
    void SetMusicLevel();

    float m_TimeScaleBeforePause = 1;
    int m_InterruptionsSeen = 0;
    bool m_IsPaused = false;
    bool m_InPlay = false;
};

} // namespace brimful

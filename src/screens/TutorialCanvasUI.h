#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class Level;

// An overlay panel shown when the player goes on to the next level and hidden when play starts. A
// level that teaches with its own tutorial has its own hint, so the overlay steps aside there
// instead of saying the same thing twice.
class TutorialCanvasUI : public Component {
    BRIMFUL_COMPONENT(TutorialCanvasUI)
public:
    SceneNode* m_Panel = nullptr;

    void Describe(FieldVisitor& v) override { v.Visit("m_Panel", m_Panel); }

protected:
    void OnEnabled() override;

private:
    void OnGameStarted();
    void OnGoNextLevel();
    void OnLevelChange(Level& level);
};

} // namespace brimful

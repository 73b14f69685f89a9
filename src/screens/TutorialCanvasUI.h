#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// An overlay panel shown when the player goes on to the next level and hidden when play starts.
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
};

} // namespace brimful

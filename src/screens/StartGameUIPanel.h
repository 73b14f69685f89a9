#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// A start button that starts play.
class StartGameUIPanel : public Component {
    BRIMFUL_COMPONENT(StartGameUIPanel)
public:
    SceneNode* m_Panel = nullptr;

    void Describe(FieldVisitor& v) override;
    // Bound to the start button.
    void StartGame();
};

} // namespace brimful

#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class Level;

// A level's first instruction: shown from the level's start until the player follows it (draws a
// line or fires), then gone for good.
class ShootingTutorial : public Component {
    BRIMFUL_COMPONENT(ShootingTutorial)
public:
    SceneNode* m_TutPanel = nullptr;
    Level* m_Level = nullptr; // the level it teaches in

    void Describe(FieldVisitor& v) override;

protected:
    void OnEnabled() override;

private:
    void OnFollowed();
};

} // namespace brimful

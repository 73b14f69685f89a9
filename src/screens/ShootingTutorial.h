#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class Level;

// A press-to-shoot hint, hidden while the cannons fire and shown again when they stop with balls
// left in the level's first cannon.
class ShootingTutorial : public Component {
    BRIMFUL_COMPONENT(ShootingTutorial)
public:
    SceneNode* m_TutPanel = nullptr;
    Level* m_Level = nullptr;

    void Describe(FieldVisitor& v) override;

protected:
    void OnFirstActivated() override;
    void OnEnabled() override;

private:
    void OnCannonShooterShooting();
    void OnCannonShooterStoppedShooting();
};

} // namespace brimful

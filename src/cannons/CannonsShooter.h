#pragma once

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class Level;

// Fires all cannons of the current level together while a touch that is still a tap stays down;
// lifting the finger, or sliding it beyond the tap radius, stops them.
class CannonsShooter : public Component {
    BRIMFUL_COMPONENT(CannonsShooter)
public:
    void Describe(FieldVisitor& v) override;

    // Starts every cannon of the current level if the current touch is still short.
    void ShootCannons();

    Level* CurrentLevel() const { return m_CurrentLevel; }
    Vec2 FirstInputPos() const { return m_FirstInputPos; }
    bool IsTouchShort() const { return m_IsTouchShort; }
    bool IsShooting() const { return m_IsShooting; }

protected:
    void OnEnabled() override;

private:
    void StopShooting();
    void OnInputBegan(Vec3 position);
    void OnInputContinued(Vec3 position);
    void OnInputEnd(Vec3 position);
    void OnLevelChange(Level& level);
    void PlaySelectionPulse();

    Level* m_CurrentLevel = nullptr;
    Vec2 m_FirstInputPos;
    bool m_IsTouchShort = false;
    bool m_IsShooting = false;
};

} // namespace brimful

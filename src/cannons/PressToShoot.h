#pragma once

#include "input/FingerRest.h"
#include "platform/Vec.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"

namespace brimful {

// Tells a deliberate press from a stroke: a touch whose finger rests for m_HoldTime seconds of real
// time, without ever going beyond the tap radius of where it began, calls m_OnPress, once per
// press. A finger that trembles rests; one that travels, however slowly, does not (FingerRest), so
// a slow or hesitant stroke draws instead of firing. The hold is long enough that the short rest of
// a finger about to draw does not fire; a charge ring shows it.
class PressToShoot : public Component {
    BRIMFUL_COMPONENT(PressToShoot)
public:
    // Configured.
    float m_HoldTime = 0.3f;
    CallbackList m_OnPress;

    void Describe(FieldVisitor& v) override;

    bool IsPressing() const { return m_IsPressing; }
    bool HasFired() const { return m_HasFired; }
    // A press still charging: down, within the tap radius, not yet fired.
    bool IsCharging() const { return m_IsPressing && !m_HasFired; }
    // Real seconds the finger of the charging press has rested, and how far it is to firing, 0 to 1.
    float HeldSeconds() const;
    float Charge() const;
    // World point where the finger of the press rests.
    Vec2 PressPoint() const { return m_Rest.Point(); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnInputBegan(Vec3 position);
    void OnInputContinued(Vec3 position);
    void OnInputEnd(Vec3 position);
    Vec2 WorldPoint(Vec3 screen);

    Vec2 m_FirstInputPos;
    FingerRest m_Rest;         // in real seconds
    bool m_IsPressing = false; // a touch that began off the interface is down and still a tap
    bool m_HasFired = false;
};

} // namespace brimful

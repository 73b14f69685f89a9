/*
 * Times a resting finger and invokes m_OnPress once it has rested long enough. Input events feed
 * the position into m_Rest and keep m_IsPressing up to date, while the decision to fire is made in
 * OnFrame, so a finger that sends no further events can still complete its hold.
 */
#include "cannons/PressToShoot.h"

#include <algorithm>

#include "core/EventsManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {
constexpr float kTapRadius = 0.4f; // the same radius within which the shooter still takes a touch as a tap
}

void PressToShoot::Describe(FieldVisitor& v) {
    v.Visit("m_HoldTime", m_HoldTime);
    v.Visit("m_OnPress", m_OnPress);
}

void PressToShoot::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.InputBegan(), &PressToShoot::OnInputBegan);
    Listen(bus.InputContinued(), &PressToShoot::OnInputContinued);
    Listen(bus.InputEnd(), &PressToShoot::OnInputEnd);
}

// Dropping the press here keeps a touch begun before disabling from firing after the component is
// enabled again; a new touch has to begin first.
void PressToShoot::OnDisabled() {
    m_IsPressing = false;
}

Vec2 PressToShoot::WorldPoint(Vec3 screen) {
    return GetScene().Get<Camera>().ScreenToWorld({screen.x, screen.y, 0}).XY();
}

void PressToShoot::OnInputBegan(Vec3 position) {
    m_FirstInputPos = WorldPoint(position);
    m_Rest.Begin(m_FirstInputPos, Time().RealTime());
    m_IsPressing = true;
    m_HasFired = false;
}

void PressToShoot::OnInputContinued(Vec3 position) {
    if (!m_IsPressing) return;
    const Vec2 at = WorldPoint(position);
    if (Vec2::Distance(m_FirstInputPos, at) > kTapRadius) {
        m_IsPressing = false;
        return;
    }
    m_Rest.Move(at, Time().RealTime());
}

void PressToShoot::OnInputEnd(Vec3) {
    m_IsPressing = false;
}

float PressToShoot::HeldSeconds() const {
    return IsCharging() ? Time().RealTime() - m_Rest.Since() : 0.0f;
}

// With a hold of 0.3 s, a finger rested for 0.15 s gives 0.5. A hold time of zero or less counts
// as full at once, which also avoids dividing by zero.
float PressToShoot::Charge() const {
    if (!IsCharging()) return 0;
    return m_HoldTime > 0 ? std::clamp(HeldSeconds() / m_HoldTime, 0.0f, 1.0f) : 1.0f;
}

void PressToShoot::OnFrame() {
    if (!m_IsPressing || m_HasFired) return;
    if (HeldSeconds() < m_HoldTime || m_Rest.IsSettingOff(Time().RealTime())) return;
    // Set before the callbacks run, so they already see HasFired as true and Charge as 0, and
    // later frames of the same press return early.
    m_HasFired = true;
    m_OnPress.Invoke();
}

} // namespace brimful

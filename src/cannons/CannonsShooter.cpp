/*
 * Keeps the state of one touch and lets it run the cannons. A new touch records its world position
 * and counts as a tap; ShootCannons, offered as an operation through Describe, starts the level's
 * cannons while that flag holds. Sliding too far or lifting the finger leads to StopShooting,
 * which reverses the start.
 */
#include "cannons/CannonsShooter.h"

#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "levels/Level.h"
#include "platform/Engine.h"
#include "platform/haptics/HapticsService.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {
constexpr float kTapRadius = 0.4f; // world units a touch may wander and still start the cannons
}

void CannonsShooter::Describe(FieldVisitor& v) {
    v.Operation("ShootCannons", Delegate<void()>::Bind(this, &CannonsShooter::ShootCannons));
}

void CannonsShooter::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.InputBegan(), &CannonsShooter::OnInputBegan);
    Listen(bus.InputContinued(), &CannonsShooter::OnInputContinued);
    Listen(bus.InputEnd(), &CannonsShooter::OnInputEnd);
    Listen(bus.LevelChange(), &CannonsShooter::OnLevelChange);
}

// The pointer is null until the first level change arrives, so both the start and the stop test it
// before looping.
void CannonsShooter::OnLevelChange(Level& level) {
    m_CurrentLevel = &level;
}

void CannonsShooter::OnInputBegan(Vec3 position) {
    const Vec3 world = GetScene().Get<Camera>().ScreenToWorld({position.x, position.y, 0});
    m_FirstInputPos = world.XY();
    m_IsTouchShort = true;
}

void CannonsShooter::OnInputContinued(Vec3 position) {
    const Vec3 world = GetScene().Get<Camera>().ScreenToWorld({position.x, position.y, 0});
    // Distance is measured from where the touch began, not from its last position. From (1, 1), a
    // finger at (1.3, 1.2) is 0.36 away and still a tap; at (1.3, 1.3) it is 0.42 away and is not.
    // Coming back does not restore the flag, since only a new touch sets it.
    if (Vec2::Distance(m_FirstInputPos, world.XY()) <= kTapRadius) return;
    m_IsTouchShort = false;
    // A press that slides away becomes a stroke: the cannons stop and the finger draws from here.
    if (m_IsShooting) StopShooting();
}

void CannonsShooter::OnInputEnd(Vec3) {
    if (m_IsShooting) StopShooting();
}

void CannonsShooter::ShootCannons() {
    if (!m_IsTouchShort) return;
    PlaySelectionPulse();
    m_IsShooting = true;
    EventsManager::Instance->OnCannonShooterShooting();
    // Without a level the shooting flag is already set and announced, so lifting the finger still
    // sends the matching stop event.
    if (m_CurrentLevel == nullptr) return;
    for (Cannon* cannon : m_CurrentLevel->Cannons()) cannon->StartShooting();
}

// Both callers test m_IsShooting first, so a stop is announced only after a start.
void CannonsShooter::StopShooting() {
    PlaySelectionPulse();
    if (m_CurrentLevel != nullptr)
        for (Cannon* cannon : m_CurrentLevel->Cannons()) cannon->StopShooting();
    m_IsShooting = false;
    EventsManager::Instance->OnCannonShooterStoppedShooting();
}

void CannonsShooter::PlaySelectionPulse() {
    GetEngine().Haptics().Play(HapticPreset::Selection);
}

} // namespace brimful

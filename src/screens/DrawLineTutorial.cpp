/*
 * Moves a tap sprite from one point to another with the end of a spline line following it, and
 * starts again on arrival, so the stroke repeats. Two bus events move the lesson on: a drawn line
 * swaps the demonstration for the shooting hint, and a shot hides that hint.
 */
#include "screens/DrawLineTutorial.h"

#include "core/EventsManager.h"
#include "input/SplineLine.h"
#include "levels/Level.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void DrawLineTutorial::Describe(FieldVisitor& v) {
    v.Ref("m_Level", m_Level);
    v.Visit("m_ObjectsParent", m_ObjectsParent);
    v.Visit("m_PressToShootParent", m_PressToShootParent);
    v.Visit("m_FromPoint", m_FromPoint);
    v.Visit("m_ToPoint", m_ToPoint);
    v.Ref("m_SplineLine", m_SplineLine);
    v.Visit("m_TapSprite", m_TapSprite);
    v.Visit("m_DrawingSpeed", m_DrawingSpeed);
}

void DrawLineTutorial::OnFirstActivated() {
    m_SplineLine->OnSpawn();
    ResetDrawing();
}

void DrawLineTutorial::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.LineDrawed(), &DrawLineTutorial::OnLineDrawed);
    Listen(bus.CannonShooterShooting(), &DrawLineTutorial::OnCannonShooterShooting);
}

// Both line ends go to the start point, so the stroke begins with no length and grows as OnFrame
// moves its last point.
void DrawLineTutorial::ResetDrawing() {
    m_TapSprite->SetWorldPosition(m_FromPoint->WorldPosition());
    const Vec3 tap = m_TapSprite->WorldPosition();
    m_SplineLine->SetFirstPoint(tap);
    m_SplineLine->SetLastPoint(tap);
}

void DrawLineTutorial::OnFrame() {
    const Vec3 current = m_TapSprite->WorldPosition();
    const Vec3 target = m_ToPoint->WorldPosition();
    const float step = m_DrawingSpeed * Time().DeltaTime();
    const Vec3 toTarget = target - current;
    const float distance = toTarget.Length();
    // The last step lands on the target instead of passing it: with 0.01 left and a step of 0.02,
    // next is the target. The zero test also keeps the division from a zero distance.
    const Vec3 next =
        (distance <= step || distance == 0.0f) ? target : current + toTarget * (step / distance);
    m_TapSprite->SetWorldPosition(next);
    m_SplineLine->SetLastPoint(next);
    if (Vec3::Distance(next, target) < kArrivedDistance) ResetDrawing();
}

void DrawLineTutorial::OnLineDrawed() {
    m_ObjectsParent->SetActive(false);
    // Lines drawn after the first shot no longer bring the hint back.
    if (!m_HasFired) m_PressToShootParent->SetActive(true);
}

// The hint has been followed: from here on the cannon's own reminder asks for a press when idle.
void DrawLineTutorial::OnCannonShooterShooting() {
    m_HasFired = true;
    m_PressToShootParent->SetActive(false);
}

} // namespace brimful

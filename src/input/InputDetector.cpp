/*
 * Reads touch 0 each frame and turns it into input events on the bus, following a touch by finger
 * id from its reported beginning to its end. The first accepted touch of a play, or the cannon
 * firing before it, raises GameStarted once. A win stops the reading; a restart or the next level
 * resumes it and arms GameStarted again.
 */
#include "input/InputDetector.h"

#include "core/EventsManager.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

namespace brimful {

InputDetector::InputDetector() {
    m_Results.reserve(50);
}

void InputDetector::Describe(FieldVisitor& v) {
    v.Visit("m_TapObject", m_TapObject);
    v.Visit("m_DetectInput", m_DetectInput);
}

void InputDetector::OnFirstActivated() {
    if (m_TapObject) m_TapObject->SetActive(false);
    EventsManager& bus = *EventsManager::Instance;
    ListenUntilDestroyed(bus.LevelWon(), &InputDetector::OnLevelWon);
    ListenUntilDestroyed(bus.LevelLost(), &InputDetector::OnLevelLost);
    ListenUntilDestroyed(bus.GoNextLevel(), &InputDetector::OnGoNextLevel);
    ListenUntilDestroyed(bus.LevelRestart(), &InputDetector::OnLevelRestart);
    ListenUntilDestroyed(bus.StopShootingCannon(), &InputDetector::OnStopShootingCannon);
    ListenUntilDestroyed(bus.StartShootingCannon(), &InputDetector::OnStartShootingCannon);
}

void InputDetector::OnFrame() {
    if (!m_DetectInput) return;
    const TouchSource& touches = GetEngine().Touches();
    if (touches.TouchCount() == 0) return;
    const Touch& touch = touches.GetTouch(0);
    HandleTouch({touch.position.x, touch.position.y, 0}, touch.phase, touch.fingerId);
}

void InputDetector::HandleTouch(Vec3 posTouch, TouchPhase touchPhase, int fingerId) {
    EventsManager& bus = *EventsManager::Instance;
    if (touchPhase == TouchPhase::Began) {
        // Cleared before the interface check, so when the touch is dropped its later phases fail
        // the id comparison below.
        m_ReportedFingerId = kNoFinger;
        // A touch that begins on the interface is the interface's, wherever it goes afterwards.
        if (IsPointerOverUIObject(posTouch.XY())) return;
        m_ReportedFingerId = fingerId;
        // Raised before InputBegan, so handlers of the first touch find the play already started.
        if (m_IsFirstGameInput) {
            bus.OnGameStarted();
            m_IsFirstGameInput = false;
        }
        bus.OnInputBegan(posTouch);
        return;
    }
    // Only the touch whose beginning was reported goes on being reported.
    if (fingerId != m_ReportedFingerId) return;
    switch (touchPhase) {
    case TouchPhase::Moved:
        bus.OnInputContinued(posTouch);
        break;
    case TouchPhase::Stationary:
        bus.OnInputStationary(posTouch);
        break;
    case TouchPhase::Ended:
        // Cleared before the raise, so the touch is already over for this class while handlers
        // run.
        m_ReportedFingerId = kNoFinger;
        bus.OnInputEnd(posTouch);
        break;
    case TouchPhase::Cancelled:
        // The platform took the touch away (a call, focus lost, the page hidden): it ends where it
        // last was, so firing stops and a line in progress is finished.
        m_ReportedFingerId = kNoFinger;
        // Set only around the raise, so a handler can tell a cancelled touch from a lifted one
        // through IsEndingCancelledTouch.
        m_IsEndingCancelledTouch = true;
        bus.OnInputEnd(posTouch);
        m_IsEndingCancelledTouch = false;
        break;
    // A beginning has already returned above, so this case is not reached.
    case TouchPhase::Began:
        break;
    }
}

bool InputDetector::IsPointerOverUIObject(Vec2 pos) {
    // Emptied first, so elements found for an earlier position cannot count for this one.
    m_Results.clear();
    m_EventDataCurrentPosition.position = pos;
    GetScene().Get<UiCanvas>().Raycast(m_EventDataCurrentPosition.position, m_Results);
    for (const UiElement* element : m_Results)
        if (element->Node().Layer() == SceneNode::kUiLayer) return true;
    return false;
}

void InputDetector::OnLevelWon(int, int) {
    m_DetectInput = false;
}
void InputDetector::OnLevelLost() {}
void InputDetector::OnLevelRestart() {
    m_DetectInput = true;
    m_IsFirstGameInput = true;
}
void InputDetector::OnGoNextLevel() {
    m_DetectInput = true;
    m_IsFirstGameInput = true;
}
// The flag is cleared before raising, so a handler that starts the cannon again does not start the
// play twice. A touch that follows raises InputBegan alone.
void InputDetector::OnStartShootingCannon() {
    if (!m_IsFirstGameInput) return;
    m_IsFirstGameInput = false;
    EventsManager::Instance->OnGameStarted();
}
void InputDetector::OnStopShootingCannon() {}

} // namespace brimful

/*
 * Turns the first touch into clicks. OnFrame follows that touch by phase, remembers the finger
 * that began on the button, and asks the canvas what lies on top at the press and again at the
 * release. A click needs both answers to be this button.
 */
#include "platform/ui/UiButton.h"

#include "platform/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/input/TouchSource.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"

namespace brimful {

namespace {
constexpr std::size_t kReservedHits = 32;
}

UiButton::UiButton() {
    m_Hits.reserve(kReservedHits);
}

void UiButton::Describe(FieldVisitor& v) {
    UiElement::Describe(v);
    v.Visit("m_OnClick", m_OnClick);
    v.Ref("m_ClickSound", m_ClickSound);
}

// Drops a press in progress, so a release after the button is enabled again cannot click.
void UiButton::OnDisabled() {
    m_Pressed = false;
    m_PressFinger = -1;
    UiElement::OnDisabled();
}

bool UiButton::IsTopmostAt(Vec2 screenPoint) {
    GetScene().Get<UiCanvas>().Raycast(screenPoint, m_Hits);
    return !m_Hits.empty() && m_Hits.front() == this;
}

void UiButton::OnFrame() {
    const TouchSource& touches = GetEngine().Touches();
    if (touches.TouchCount() == 0) {
        m_Pressed = false;
        m_PressFinger = -1;
        return;
    }
    const Touch& touch = touches.GetTouch(0);
    switch (touch.phase) {
    case TouchPhase::Began:
        m_Pressed = IsTopmostAt(touch.position);
        m_PressFinger = m_Pressed ? touch.fingerId : -1;
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        break;
    case TouchPhase::Ended: {
        // Dragging off and back on still clicks, since Moved checks nothing; a press begun
        // elsewhere left m_Pressed false and does not.
        const bool click = m_Pressed && touch.fingerId == m_PressFinger && IsTopmostAt(touch.position);
        // Cleared before the callbacks run, so they see IsPressed() false.
        m_Pressed = false;
        m_PressFinger = -1;
        if (click) {
            if (m_ClickSound != nullptr) m_ClickSound->Play();
            m_OnClick.Invoke();
        }
        break;
    }
    case TouchPhase::Cancelled:
        m_Pressed = false;
        m_PressFinger = -1;
        break;
    }
}

} // namespace brimful

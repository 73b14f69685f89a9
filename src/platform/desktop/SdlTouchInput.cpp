/*
 * Reduces SDL mouse and finger events to a single touch in playfield pixels. m_Source records
 * which device owns the touch: a press is accepted when nobody owns it, and moves and releases
 * count only from the owner. SetLayout supplies the sizes that the conversions use, so it has to
 * be called again whenever the window or playfield changes.
 */
#include "platform/desktop/SdlTouchInput.h"

#include <SDL.h>

#include "platform/input/TouchSource.h"

namespace brimful {

namespace {
constexpr int kFirstTouch = 0;
}

void SdlTouchInput::SetLayout(Vec2Int windowSize, Vec2Int drawableSize, const PixelRect& playfield) {
    // Sizes below 1 become 1, so the division in FromWindowPoint never divides by zero.
    m_Window = {windowSize.x > 0 ? windowSize.x : 1, windowSize.y > 0 ? windowSize.y : 1};
    m_Drawable = {drawableSize.x > 0 ? drawableSize.x : 1, drawableSize.y > 0 ? drawableSize.y : 1};
    m_Playfield = playfield;
}

Vec2 SdlTouchInput::FromWindowPoint(float x, float y) const {
    // Window points grow downwards; drawable pixels may be denser than points on high-DPI screens.
    return FromNormalised(x / static_cast<float>(m_Window.x), y / static_cast<float>(m_Window.y));
}

Vec2 SdlTouchInput::FromNormalised(float x, float y) const {
    // Flips y to grow upwards: on a drawable 800 pixels high, y = 0.25 from the top becomes 600
    // from the bottom.
    const Vec2 drawable{x * static_cast<float>(m_Drawable.x), (1.0f - y) * static_cast<float>(m_Drawable.y)};
    return PlayfieldViewport::ToPlayfield(drawable, m_Playfield);
}

void SdlTouchInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also sends made-up mouse events for touches; they are skipped here so that a finger
        // is not handled twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        if (m_Source != Source::None) return;
        m_Source = Source::Mouse;
        m_Touches.FingerDown(kFirstTouch,
                             FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || m_Source != Source::Mouse) return;
        m_Touches.FingerMove(kFirstTouch,
                             FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        if (m_Source != Source::Mouse) return;
        m_Source = Source::None;
        m_Touches.FingerUp(kFirstTouch,
                           FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return;
    case SDL_FINGERDOWN:
        if (m_Source != Source::None) return;
        m_Source = Source::Finger;
        m_Finger = e.tfinger.fingerId;
        m_Touches.FingerDown(kFirstTouch, FromNormalised(e.tfinger.x, e.tfinger.y));
        return;
    case SDL_FINGERMOTION:
        // Other fingers' events are dropped. A finger that was already down does not take over
        // when the owner lifts; a new press is needed.
        if (m_Source != Source::Finger || e.tfinger.fingerId != m_Finger) return;
        m_Touches.FingerMove(kFirstTouch, FromNormalised(e.tfinger.x, e.tfinger.y));
        return;
    case SDL_FINGERUP:
        if (m_Source != Source::Finger || e.tfinger.fingerId != m_Finger) return;
        m_Source = Source::None;
        m_Touches.FingerUp(kFirstTouch, FromNormalised(e.tfinger.x, e.tfinger.y));
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            // Noted even when nothing is touching, whereas Cancel returns early in that case.
            m_Touches.NoteInterruption();
            Cancel();
        }
        return;
    default:
        return;
    }
}

void SdlTouchInput::Cancel() {
    if (m_Source == Source::None) return;
    // With no owner, the release that arrives later for the cancelled press is ignored.
    m_Source = Source::None;
    m_Touches.FingerCancel(kFirstTouch);
}

} // namespace brimful

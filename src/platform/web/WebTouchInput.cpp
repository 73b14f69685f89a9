/*
 * Funnels the page's touch, mouse, blur and visibility callbacks into one simulated finger on the
 * TouchSource. m_Source records which device holds that finger: a press claims it only while it is
 * None, and a lift or Cancel sets it back, so a FingerDown is always closed by an up or a cancel
 * before the next one. Positions are converted with the geometry last given to SetLayout, which
 * therefore has to be kept in step with the canvas.
 */
#include "platform/web/WebTouchInput.h"

#include <emscripten/html5.h>

#include "platform/input/TouchSource.h"

namespace brimful {

namespace {
constexpr int kFinger = 0;
// The button field numbers the left button 0, while the buttons mask read on a move gives it the
// value 1.
constexpr unsigned short kLeftButton = 0;
} // namespace

// The selector is kept as a bare pointer and used again in the destructor, so the string must
// outlive this object.
WebTouchInput::WebTouchInput(TouchSource& touches, const char* canvasSelector)
    : m_Touches(touches), m_Canvas(canvasSelector) {
    // Touch events keep going to the element the finger landed on, so registering on the canvas
    // alone is enough to follow a drag past its edge.
    emscripten_set_touchstart_callback(m_Canvas, this, EM_TRUE, &WebTouchInput::OnTouch);
    emscripten_set_touchmove_callback(m_Canvas, this, EM_TRUE, &WebTouchInput::OnTouch);
    emscripten_set_touchend_callback(m_Canvas, this, EM_TRUE, &WebTouchInput::OnTouch);
    emscripten_set_touchcancel_callback(m_Canvas, this, EM_TRUE, &WebTouchInput::OnTouch);
    // The press starts on the canvas; moves and the release are followed over the whole window, so
    // a drag that leaves the canvas still ends.
    emscripten_set_mousedown_callback(m_Canvas, this, EM_TRUE, &WebTouchInput::OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebTouchInput::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebTouchInput::OnMouse);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebTouchInput::OnBlur);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebTouchInput::OnVisibility);
}

WebTouchInput::~WebTouchInput() {
    // A null callback removes the handler. Without this the browser would go on calling with a
    // dangling self pointer. Targets must match those of the constructor.
    emscripten_set_touchstart_callback(m_Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(m_Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(m_Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(m_Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(m_Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

void WebTouchInput::SetLayout(Vec2 cssOrigin, Vec2 cssSize, Vec2Int drawable, const PixelRect& playfield) {
    m_CssOrigin = cssOrigin;
    // An empty CSS box becomes 1 by 1, so the scales computed from it never divide by zero.
    m_CssSize = {cssSize.x > 0 ? cssSize.x : 1.0f, cssSize.y > 0 ? cssSize.y : 1.0f};
    m_Drawable = drawable;
    m_Playfield = playfield;
}

// CSS y grows downward and drawing-buffer y upward, hence the flip. With the canvas at (0, 0),
// 400x800 CSS pixels and an 800x1600 buffer, client (100, 200) becomes buffer pixel (200, 1200),
// before the playfield's own offset is taken into account.
Vec2 WebTouchInput::ToPlayfield(Vec2 client) const {
    const float scaleX = static_cast<float>(m_Drawable.x) / m_CssSize.x;
    const float scaleY = static_cast<float>(m_Drawable.y) / m_CssSize.y;
    const Vec2 drawablePixel{(client.x - m_CssOrigin.x) * scaleX,
                             static_cast<float>(m_Drawable.y) - (client.y - m_CssOrigin.y) * scaleY};
    return PlayfieldViewport::ToPlayfield(drawablePixel, m_Playfield);
}

// Undoes the steps in reverse. With that same canvas and a playfield at (40, 100), pixel (160,
// 1100) is buffer pixel (200, 1200) and client (100, 200). Both drawable sides must be above zero,
// as the scales are divisors here.
Vec2 WebTouchInput::ToClient(Vec2 playfieldPixel) const {
    const float scaleX = static_cast<float>(m_Drawable.x) / m_CssSize.x;
    const float scaleY = static_cast<float>(m_Drawable.y) / m_CssSize.y;
    const Vec2 drawablePixel{playfieldPixel.x + static_cast<float>(m_Playfield.x),
                             playfieldPixel.y + static_cast<float>(m_Playfield.y)};
    return {m_CssOrigin.x + drawablePixel.x / scaleX,
            m_CssOrigin.y + (static_cast<float>(m_Drawable.y) - drawablePixel.y) / scaleY};
}

// Does nothing when no touch is held, so callers need not check. Afterwards, moves and releases of
// the old press are ignored until a new press claims the source.
void WebTouchInput::Cancel() {
    if (m_Source == Source::None) return;
    m_Touches.FingerCancel(kFinger);
    m_Source = Source::None;
}

int WebTouchInput::OnTouch(int eventType, const EmscriptenTouchEvent* event, void* self) {
    // The result tells the browser whether to suppress its default action for the event.
    return static_cast<WebTouchInput*>(self)->HandleTouch(eventType, *event) ? EM_TRUE : EM_FALSE;
}

int WebTouchInput::OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self) {
    return static_cast<WebTouchInput*>(self)->HandleMouse(eventType, *event) ? EM_TRUE : EM_FALSE;
}

int WebTouchInput::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    // The interruption is noted even when no touch is held; Cancel alone would then report
    // nothing.
    static_cast<WebTouchInput*>(self)->m_Touches.NoteInterruption();
    static_cast<WebTouchInput*>(self)->Cancel();
    return EM_FALSE;
}

int WebTouchInput::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    if (!event->hidden) return EM_FALSE;
    static_cast<WebTouchInput*>(self)->m_Touches.NoteInterruption();
    static_cast<WebTouchInput*>(self)->Cancel();
    return EM_FALSE;
}

bool WebTouchInput::HandleTouch(int eventType, const EmscriptenTouchEvent& event) {
    if (m_Source == Source::Mouse) Cancel(); // a touch screen that also reports a mouse: the finger wins
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& point = event.touches[i];
        // The list also holds fingers that did not cause this event. If finger 3 is held while
        // finger 5 lifts, both can appear under TOUCHEND, and without this check the held touch
        // would end too.
        if (!point.isChanged) continue;
        const Vec2 at = ToPlayfield({static_cast<float>(point.clientX), static_cast<float>(point.clientY)});
        if (m_Source == Source::None) {
            // Only a new press may claim the source, so a second finger still down after the first
            // lifts is not picked up halfway through its drag.
            if (eventType != EMSCRIPTEN_EVENT_TOUCHSTART) continue;
            m_Source = Source::Finger;
            m_Finger = point.identifier;
            m_Touches.FingerDown(kFinger, at);
            continue;
        }
        if (point.identifier != m_Finger) continue; // a second finger: not ours
        switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            m_Touches.FingerMove(kFinger, at);
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            m_Touches.FingerUp(kFinger, at);
            m_Source = Source::None;
            break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            Cancel();
            break;
        default:
            break;
        }
    }
    // Keeps the browser from scrolling, zooming or making mouse events out of the touch. A cancel
    // cannot be prevented: asking to is an error in the browser's console.
    return eventType != EMSCRIPTEN_EVENT_TOUCHCANCEL;
}

bool WebTouchInput::HandleMouse(int eventType, const EmscriptenMouseEvent& event) {
    const Vec2 at = ToPlayfield({static_cast<float>(event.clientX), static_cast<float>(event.clientY)});
    switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        // While a finger or an earlier press holds the source, another press is left to the
        // browser.
        if (m_Source != Source::None || event.button != kLeftButton) return false;
        m_Source = Source::Mouse;
        m_Touches.FingerDown(kFinger, at);
        return true;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (m_Source != Source::Mouse) return false;
        // Bit 0 is the left button: with left and right both held the mask is 3 and the drag goes
        // on. If the bit is clear the release was missed, so the touch ends here as a normal lift
        // at the current position.
        if ((event.buttons & 1) == 0) { // released outside the window
            m_Touches.FingerUp(kFinger, at);
            m_Source = Source::None;
            return false;
        }
        m_Touches.FingerMove(kFinger, at);
        return false;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (m_Source != Source::Mouse || event.button != kLeftButton) return false;
        m_Touches.FingerUp(kFinger, at);
        m_Source = Source::None;
        return false;
    default:
        return false;
    }
}

} // namespace brimful

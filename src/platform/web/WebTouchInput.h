#pragma once

#include "platform/Vec.h"
#include "platform/gl/PlayfieldViewport.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenFocusEvent;
struct EmscriptenVisibilityChangeEvent;

namespace brimful {

class TouchSource;

// Turns the page's touch and mouse events on the canvas into the first touch of the touch source
// (finger 0): the first finger down on the canvas until it lifts, other fingers ignored; or the
// left mouse button on desktop browsers. A touch the browser cancels, or one still down when the
// page is hidden or loses focus, ends cancelled. Positions become playfield pixels with the origin
// at the playfield's bottom-left corner.
class WebTouchInput {
public:
    WebTouchInput(TouchSource& touches, const char* canvasSelector);
    ~WebTouchInput();
    WebTouchInput(const WebTouchInput&) = delete;
    WebTouchInput& operator=(const WebTouchInput&) = delete;

    // Where the canvas is (CSS pixels), its drawing buffer size and the playfield on it.
    void SetLayout(Vec2 cssOrigin, Vec2 cssSize, Vec2Int drawable, const PixelRect& playfield);
    // A viewport point in CSS pixels as a playfield pixel, and back.
    Vec2 ToPlayfield(Vec2 client) const;
    Vec2 ToClient(Vec2 playfieldPixel) const;
    void Cancel();
    bool IsTouching() const { return m_Source != Source::None; }

private:
    enum class Source { None, Mouse, Finger };
    static int OnTouch(int eventType, const EmscriptenTouchEvent* event, void* self);
    static int OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self);
    static int OnBlur(int eventType, const EmscriptenFocusEvent* event, void* self);
    static int OnVisibility(int eventType, const EmscriptenVisibilityChangeEvent* event, void* self);
    bool HandleTouch(int eventType, const EmscriptenTouchEvent& event);
    bool HandleMouse(int eventType, const EmscriptenMouseEvent& event);

    TouchSource& m_Touches;
    const char* m_Canvas;
    Vec2 m_CssOrigin{0, 0};
    Vec2 m_CssSize{1, 1};
    Vec2Int m_Drawable{1, 1};
    PixelRect m_Playfield;
    Source m_Source = Source::None;
    long m_Finger = 0;
};

} // namespace brimful

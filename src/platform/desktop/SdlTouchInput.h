#pragma once

#include <cstdint>

#include "platform/Vec.h"
#include "platform/gl/PlayfieldViewport.h"

union SDL_Event;

namespace brimful {

class TouchSource;

// Turns the window's mouse and finger events into the first touch of the touch source (finger 0):
// the left mouse button, or the first finger on a touch screen; further fingers are ignored.
// Positions become pixels of the playfield with the origin at its bottom-left corner.
class SdlTouchInput {
public:
    explicit SdlTouchInput(TouchSource& touches) : m_Touches(touches) {}

    // The window's size in points, its drawable size in pixels and where the playfield lies on it.
    void SetLayout(Vec2Int windowSize, Vec2Int drawableSize, const PixelRect& playfield);
    void Handle(const SDL_Event& event);
    // Ends the current touch as cancelled (the window lost focus or was hidden).
    void Cancel();
    bool IsTouching() const { return m_Source != Source::None; }

private:
    enum class Source { None, Mouse, Finger };
    Vec2 FromWindowPoint(float x, float y) const;
    Vec2 FromNormalised(float x, float y) const;

    TouchSource& m_Touches;
    Vec2Int m_Window{1, 1};
    Vec2Int m_Drawable{1, 1};
    PixelRect m_Playfield;
    Source m_Source = Source::None;
    std::int64_t m_Finger = 0;
};

} // namespace brimful

#pragma once

#include "platform/Vec.h"

namespace brimful {

class Scene;

// A rectangle of the drawable, in pixels from its bottom-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// The portrait playfield on any drawable shape: the whole drawable is the screen (no bands), and the
// camera frames the playfield whole and centred in it, showing more world on the long side.
class PlayfieldViewport {
public:
    static constexpr float kAspect = 9.0f / 16.0f; // width over height

    // Where the playfield lies on the drawable: whole and centred.
    static PixelRect Fit(Vec2Int drawable, float aspect = kAspect);
    // The screen that is drawn and touched: the whole drawable.
    static PixelRect Fill(Vec2Int drawable);
    // Gives the scene's camera and canvas the rectangle's size as their screen size; the camera keeps
    // the playfield whole on it.
    static void Apply(Scene& scene, const PixelRect& rect);
    // A drawable pixel (origin bottom-left) as a pixel of the playfield rectangle.
    static Vec2 ToPlayfield(Vec2 drawablePixel, const PixelRect& rect) {
        return {drawablePixel.x - static_cast<float>(rect.x), drawablePixel.y - static_cast<float>(rect.y)};
    }
};

} // namespace brimful

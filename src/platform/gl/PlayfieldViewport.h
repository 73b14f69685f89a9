#pragma once

#include "platform/Vec.h"

namespace brimful {

class Scene;

// A rectangle of the drawable, in pixels from its bottom-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// The portrait playfield kept whole and centred on any drawable shape, with bars on the long side.
// Camera and user-interface canvas both see the playfield rectangle as their screen.
class PlayfieldViewport {
public:
    static constexpr float kAspect = 9.0f / 16.0f; // width over height

    static PixelRect Fit(Vec2Int drawable, float aspect = kAspect);
    // Gives the scene's camera and canvas the rectangle's size as their screen size.
    static void Apply(Scene& scene, const PixelRect& rect);
    // A drawable pixel (origin bottom-left) as a pixel of the playfield rectangle.
    static Vec2 ToPlayfield(Vec2 drawablePixel, const PixelRect& rect) {
        return {drawablePixel.x - static_cast<float>(rect.x), drawablePixel.y - static_cast<float>(rect.y)};
    }
};

} // namespace brimful

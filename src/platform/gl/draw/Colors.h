#pragma once

#include "platform/Vec.h"

namespace brimful {

// Colour steps the looks share; colours have straight alpha.
inline ColorRgba Shade(ColorRgba c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
inline ColorRgba Faded(ColorRgba c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}
inline ColorRgba Mix(ColorRgba a, ColorRgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Lighter towards white, for borders of translucent panels.
inline ColorRgba Lighter(ColorRgba c, float t) {
    return Mix(c, {1, 1, 1, c.a}, t);
}

} // namespace brimful

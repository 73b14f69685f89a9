#pragma once

#include <cstdio>

#include "platform/Vec.h"

namespace brimful {

class Scene;

// Where the game's buttons and world fall in a window of a given size, in window pixels from the
// top-left corner (as a pointer or a test driver sees them):
//   window W H
//   playfield X Y W H
//   world X Y PIXELS_PER_UNIT        the pixel of world (0, 0) and the scale (y grows downwards)
//   button OPERATION X Y NODE        one line per button, the first operation it calls
// The settings bar's buttons are given where they are while the bar is open.
class LayoutReport {
public:
    static void Print(Scene& scene, Vec2Int window, std::FILE* out);
};

} // namespace brimful

#pragma once

#include <array>
#include <string_view>

#include "look/PictureLooks.h"

namespace brimful {

class LookRegistry;
class ShapeBatch;
struct LineSpot;

// The patterns a drawn line can be painted in, named by its material's texture ("" is plain).
inline constexpr std::array<std::string_view, 5> kLinePatterns{"", "dots", "rope", "neon", "candy"};
bool KnowsLinePattern(std::string_view pattern);
// A drawn line in the pattern its spot names.
void PaintPatternedLine(ShapeBatch& batch, const LineSpot& line);

// The looks the shop sells, each drawn by the pieces' painters with a twist: balls ("ball-stripe",
// "ball-eye", "ball-ring", "ball-star"), cannon barrels ("cannon-bands", "cannon-rocket",
// "cannon-star", "cannon-stripes"), cup walls ("wall-gold", "wall-stripes", "wall-dots",
// "wall-glow"), and for every look of a ball, line, cannon or cup the shop's picture of it
// ("shop-<look>", "shop-line-<pattern>", "shop-cup-<look>"), drawn in the image's colour.
void RegisterStyleLooks(LookRegistry& looks, const GamePictures& pictures);

} // namespace brimful

#pragma once

#include <cstdint>

namespace brimful {

// What the fragment shader draws for a quad; every kind is an antialiased signed-distance shape.
enum class ShapeKind : std::uint8_t {
    RoundedBox = 0, // params: half width, half height, corner radius, border width
    Capsule = 1,    // params: half length, radius, border width, -
    Dashes = 2,     // params: half length, radius, dash phase at the centre, dash period
    Glyph = 3,      // local: atlas uv; params: outline width (distance units), -, -, -
    Saw = 4,        // params: radius, teeth, tooth depth, hub radius
    Star = 5,       // params: outer radius, inner radius, border width, -
    Trapezoid = 6,  // params: bottom half width, top half width, half height, corner radius
    Icon = 7,       // params: half size, icon, -, -; colours: main and detail
    Flag = 8,       // params: half width, half height, design, third colour packed as 0xRRGGBB
};

// The vector icons the shader draws for ShapeKind::Icon.
enum class IconShape : std::uint8_t {
    Coin = 1,
    Gear = 2,
    Sound = 3,
    Haptics = 4,
    Cross = 5,
    Restart = 6,
    Undo = 7,
    Play = 8,
    Needle = 9,
    Tick = 10,
};

// The flag layouts the shader draws for ShapeKind::Flag, with up to three colours.
enum class FlagDesign : std::uint8_t {
    HorizontalThree = 0, // first colour on top
    VerticalThree = 1,   // first colour at the hoist
    HorizontalTwo = 2,
    VerticalTwo = 3,
    Disc = 4,        // second colour on the first
    NordicCross = 5, // second colour on the first
    Cross = 6,       // second colour on the first
    Triangle = 7,    // hoist triangle of the third colour on the first over the second
    HoistDisc = 8,   // second colour a little towards the hoist
};

// One corner of a quad. Positions are pixels of the playfield viewport (origin bottom-left); local
// coordinates are pixels relative to the shape's centre along its own axes (atlas uv for glyphs).
struct ShapeVertex {
    float x, y;
    float u, v;
    float params[4];
    std::uint8_t color[4];  // straight alpha
    std::uint8_t color2[4]; // border, outline or hub colour
    std::uint8_t kind;
    std::uint8_t padding[3];
};

static_assert(sizeof(ShapeVertex) == 44, "the vertex layout is shared with the shader");

} // namespace brimful

#pragma once

#include <cstdint>

namespace brimful {

// What the fragment shader draws for a quad. Every kind is an antialiased signed-distance shape; the
// costly outlines (icons, stars, saws) come from distance fields baked once into the atlas texture, so
// the shader itself stays short (a software rasteriser runs every branch of it on every pixel).
enum class ShapeKind : std::uint8_t {
    RoundedBox = 0, // params: half width, half height, corner radius, border width
    Dashes = 1,     // params: one dash as a rounded box; extra: dash phase at the centre, period, half length
    Flag = 2,       // params: as a rounded box, the border being the darker edge; extra: design
    Glyph = 3,      // local: atlas uv; params: outline width (distance units); extra: uv bounds 0..1
    Picture = 4,    // local: atlas uv; params: pixels per unit of texel value, layer blend, -, border width;
                    // extra: the cell's uv bounds; colours: first layer (and its border), second, third
};

// The vector icons drawn for named pictures.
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
// coordinates are pixels relative to the shape's centre along its own axes (atlas uv for glyphs and
// pictures). All four corners of a quad carry the same parameters and colours.
struct ShapeVertex {
    float x, y;
    float u, v;
    float params[4];
    float extra[4];
    std::uint8_t color[4];  // straight alpha
    std::uint8_t color2[4]; // border, outline, detail or hub colour
    std::uint8_t color3[4]; // a flag's third colour, a picture's third layer
    std::uint8_t kind;
    std::uint8_t padding[3];
};

static_assert(sizeof(ShapeVertex) == 64, "the vertex layout is shared with the shader");

} // namespace brimful

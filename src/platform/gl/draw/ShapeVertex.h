#pragma once

#include <cstdint>

namespace brimful {

// What the fragment shader draws for a quad. Every kind is an antialiased signed-distance shape; the
// costly outlines (the registered pictures) come from distance fields baked once into the atlas texture, so
// the shader itself stays short (a software rasteriser runs every branch of it on every pixel).
//   RoundedBox  params: half width, half height, corner radius, border width
//   Dashes      params: one dash as a rounded box; extra: dash phase at the centre, period, half length
//   Flag        params: as a rounded box, the border being the darker edge; extra: design
//   Glyph       local: atlas uv; params: outline width (distance units); extra: uv bounds 0..1
//   Picture     local: atlas uv; params: pixels per unit of texel value, layer blend, -, border width;
//               extra: the cell's uv bounds; colours: first layer (and its border), second, third
// The list is written into the shaders as constants (kKindRoundedBox, ...), in this order from 0.
#define BRIMFUL_SHAPE_KINDS(X) X(RoundedBox) X(Dashes) X(Flag) X(Glyph) X(Picture)

// The flag layouts the shader draws for a Flag quad, with up to three colours:
//   HorizontalThree  first colour on top;  VerticalThree  first colour at the hoist
//   HorizontalTwo, VerticalTwo;  Disc, NordicCross, Cross  second colour on the first
//   Triangle   hoist triangle of the third colour on the first over the second
//   HoistDisc  second colour a little towards the hoist
// Written into the shaders as constants (kFlagHorizontalThree, ...), in this order from 0.
// clang-format off
#define BRIMFUL_FLAG_DESIGNS(X) \
    X(HorizontalThree) X(VerticalThree) X(HorizontalTwo) X(VerticalTwo) X(Disc) X(NordicCross) X(Cross) \
    X(Triangle) X(HoistDisc)
// clang-format on

#define BRIMFUL_ENUM_ENTRY(name) name,
enum class ShapeKind : std::uint8_t { BRIMFUL_SHAPE_KINDS(BRIMFUL_ENUM_ENTRY) };
enum class FlagDesign : std::uint8_t { BRIMFUL_FLAG_DESIGNS(BRIMFUL_ENUM_ENTRY) };
#undef BRIMFUL_ENUM_ENTRY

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

#pragma once

#include <cstdint>

namespace brimful {

// What the fragment shader draws for a quad. Every kind is an antialiased signed-distance shape; the
// costly outlines (the registered pictures) come from distance fields baked once into the atlas texture, so
// the shader itself stays short (a software rasteriser runs every branch of it on every pixel).
//   RoundedBox  params: half width, half height, corner radius, border width
//   Dashes      params: one dash as a rounded box; extra: dash phase at the centre, period, half length
//   Glyph       local: atlas uv; params: outline width (distance units); extra: uv bounds 0..1
//   Picture     local: atlas uv; params: pixels per unit of texel value, layer blend, -, border width;
//               extra: the cell's uv bounds; colours: first layer (and its border), second, third
// The list is written into the shaders as constants (kKindRoundedBox, ...), in this order from 0.
#define BRIMFUL_SHAPE_KINDS(X) X(RoundedBox) X(Dashes) X(Glyph) X(Picture)

#define BRIMFUL_ENUM_ENTRY(name) name,
enum class ShapeKind : std::uint8_t { BRIMFUL_SHAPE_KINDS(BRIMFUL_ENUM_ENTRY) };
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
    std::uint8_t color3[4]; // a picture's third layer
    std::uint8_t kind;
    std::uint8_t padding[3];
};

static_assert(sizeof(ShapeVertex) == 64, "the vertex layout is shared with the shader");

} // namespace brimful

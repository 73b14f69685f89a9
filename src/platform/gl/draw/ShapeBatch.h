#pragma once

#include <vector>

#include "platform/Vec.h"
#include "platform/gl/draw/PictureAtlas.h"
#include "platform/gl/draw/ShapeVertex.h"

namespace brimful {

// Where a shape sits on the viewport: its centre and its two unit axes, all in pixels.
struct ShapePlacement {
    Vec2 centre;
    Vec2 axisX{1, 0};
    Vec2 axisY{0, 1};
};

// The quads of one frame, in drawing order, on the CPU. Shapes wholly outside the viewport are
// dropped. Sizes are in pixels; colours have straight alpha. Pictures are found in the given atlas.
class ShapeBatch {
public:
    explicit ShapeBatch(const PictureAtlas& pictures);

    // A run of quads drawn with one clip rectangle (or none).
    struct Range {
        int firstQuad = 0;
        int quadCount = 0;
        bool clipped = false;
        Vec2 clipMin, clipMax;
    };

    void Begin(Vec2 viewportPixels);
    Vec2 Viewport() const { return m_Viewport; }
    // Quads added from now on are drawn only inside the rectangle (or anywhere, after ClearClip).
    void SetClip(Vec2 min, Vec2 max);
    void ClearClip();

    void Box(const ShapePlacement& at, Vec2 halfSize, float radius, float border, ColorRgba fill,
             ColorRgba borderColor);
    void Circle(Vec2 centre, float radius, float border, ColorRgba fill, ColorRgba borderColor);
    void Capsule(Vec2 a, Vec2 b, float radius, float border, ColorRgba fill, ColorRgba borderColor);
    // Rounded dashes along a to b; phase is the distance along the whole line at a, so dashes run on
    // across the joints of a polyline. Each dash is drawn by the segment that holds its centre.
    void Dashes(Vec2 a, Vec2 b, float radius, float phase, float period, ColorRgba fill);
    // A picture of the atlas whose half size is `half` pixels; its layers take the three colours, the
    // first one with a border of the given width in the second colour. `blend`: layers over the first
    // mix into it (1) rather than lie on it (0).
    void Picture(const ShapePlacement& at, PictureId picture, float half, float border, float blend,
                 ColorRgba first, ColorRgba second, ColorRgba third);
    // The edge band of a rounded box, `width` pixels inside its outline, with nothing inside it: a
    // translucent dark band over a shape shades its edge in the shape's own colours.
    void Outline(const ShapePlacement& at, Vec2 halfSize, float radius, float width, ColorRgba color);
    // A glyph quad: corners in the order bottom-left, bottom-right, top-right, top-left.
    void Glyph(const Vec2 (&corners)[4], Vec2 uvMin, Vec2 uvMax, float outline, ColorRgba fill,
               ColorRgba outlineColor);

    const std::vector<ShapeVertex>& Vertices() const { return m_Vertices; }
    int QuadCount() const { return static_cast<int>(m_Vertices.size() / 4); }
    // The runs of quads in drawing order; empty runs are left out.
    const std::vector<Range>& Ranges();

private:
    // What every corner of a quad carries.
    struct Look {
        ShapeKind kind;
        float params[4];
        float extra[4];
        ColorRgba first, second, third;
    };
    // A quad of the given half extent (plus room for the antialiased edge). Its corners' local
    // coordinates are pixels, or with a mapping the picture's atlas uv for pixels per unit `scale`.
    void Quad(const ShapePlacement& at, Vec2 extent, const Look& look,
              const PictureAtlas::Mapping* map = nullptr, float scale = 1);
    bool Visible(const Vec2 (&corners)[4]) const;
    void StartRange(bool clipped, Vec2 min, Vec2 max);

    const PictureAtlas& m_Pictures;
    Vec2 m_Viewport;
    Vec2 m_CullMin, m_CullMax;
    std::vector<ShapeVertex> m_Vertices;
    std::vector<Range> m_Ranges;
};

} // namespace brimful

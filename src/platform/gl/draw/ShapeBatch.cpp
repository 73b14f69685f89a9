/*
 * Collects a frame's shapes as quads of four vertices, grouped into ranges that share a clip
 * rectangle. Begin must come first, as it sets the viewport and opens the first range. The shape
 * methods describe themselves as a Look and pass through Quad, except Glyph, which writes its own
 * vertices; both drop quads outside the current cull rectangle. Ranges is for the end of the
 * frame, when the quad counts can be worked out.
 */
#include "platform/gl/draw/ShapeBatch.h"

#include <algorithm>
#include <cmath>

namespace brimful {

namespace {

// Room around a shape for its antialiased edge.
constexpr float kEdgeMargin = 1.5f;

std::uint8_t ToByte(float channel) {
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    // Rounds to nearest, so 0.5 becomes 128. The clamp keeps overbright colours from wrapping
    // round in the byte.
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

void Pack(ColorRgba c, std::uint8_t (&out)[4]) {
    out[0] = ToByte(c.r);
    out[1] = ToByte(c.g);
    out[2] = ToByte(c.b);
    out[3] = ToByte(c.a);
}

} // namespace

ShapeBatch::ShapeBatch(const PictureAtlas& pictures) : m_Pictures(pictures) {
    // Room for 4096 quads up front; clearing in Begin keeps the capacity for later frames.
    m_Vertices.reserve(4 * 4096);
    m_Ranges.reserve(16);
}

void ShapeBatch::Begin(Vec2 viewportPixels) {
    m_Viewport = viewportPixels;
    m_Vertices.clear();
    m_Ranges.clear();
    // Comes after m_Viewport is set and the ranges are cleared, because StartRange copies the one
    // and compares with the other.
    StartRange(false, {}, {});
}

void ShapeBatch::StartRange(bool clipped, Vec2 min, Vec2 max) {
    // The cull bounds are set before the early returns below, so they follow the current clip even
    // when no range is added.
    m_CullMin = clipped ? min : Vec2{0, 0};
    m_CullMax = clipped ? max : m_Viewport;
    if (!m_Ranges.empty()) {
        Range& last = m_Ranges.back();
        // An unchanged clip continues the last range instead of splitting it.
        const bool same =
            last.clipped == clipped && (!clipped || (last.clipMin == min && last.clipMax == max));
        if (same) return;
        if (last.firstQuad == QuadCount()) { // nothing drawn with the previous clip yet
            last.clipped = clipped;
            last.clipMin = min;
            last.clipMax = max;
            return;
        }
    }
    Range r;
    r.firstQuad = QuadCount();
    r.clipped = clipped;
    r.clipMin = min;
    r.clipMax = max;
    m_Ranges.push_back(r);
}

void ShapeBatch::SetClip(Vec2 min, Vec2 max) {
    StartRange(true, min, max);
}

void ShapeBatch::ClearClip() {
    StartRange(false, {}, {});
}

const std::vector<ShapeBatch::Range>& ShapeBatch::Ranges() {
    const int total = QuadCount();
    // A range ends where the next begins, so counts are filled in before empty ranges are erased.
    // Starts of 0 and 10 with 25 quads in total give counts of 10 and 15.
    for (std::size_t i = 0; i < m_Ranges.size(); ++i) {
        const int end = i + 1 < m_Ranges.size() ? m_Ranges[i + 1].firstQuad : total;
        m_Ranges[i].quadCount = end - m_Ranges[i].firstQuad;
    }
    m_Ranges.erase(
        std::remove_if(m_Ranges.begin(), m_Ranges.end(), [](const Range& r) { return r.quadCount <= 0; }),
        m_Ranges.end());
    return m_Ranges;
}

// Tests the corners' bounding box, so a rotated quad just outside may still pass, but none that
// overlaps the rectangle is dropped. Touching its edge counts as visible.
bool ShapeBatch::Visible(const Vec2 (&corners)[4]) const {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return maxX >= m_CullMin.x && maxY >= m_CullMin.y && minX <= m_CullMax.x && minY <= m_CullMax.y;
}

// Without a map, u and v are local pixels; with one they are atlas coordinates, and scale is the
// number of pixels in one picture unit.
void ShapeBatch::Quad(const ShapePlacement& at, Vec2 extent, const Look& look,
                      const PictureAtlas::Mapping* map, float scale) {
    // The margin enlarges the quad and its local coordinates together, so the shape itself keeps
    // its size.
    const Vec2 ex{extent.x + kEdgeMargin, extent.y + kEdgeMargin};
    const Vec2 local[4] = {{-ex.x, -ex.y}, {ex.x, -ex.y}, {ex.x, ex.y}, {-ex.x, ex.y}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = at.centre + at.axisX * local[i].x + at.axisY * local[i].y;
    if (!Visible(corners)) return;

    ShapeVertex v{};
    Pack(look.first, v.color);
    Pack(look.second, v.color2);
    Pack(look.third, v.color3);
    v.kind = static_cast<std::uint8_t>(look.kind);
    std::copy(std::begin(look.params), std::end(look.params), v.params);
    std::copy(std::begin(look.extra), std::end(look.extra), v.extra);
    for (int i = 0; i < 4; ++i) {
        v.x = corners[i].x;
        v.y = corners[i].y;
        if (map != nullptr) {
            // For a half size of 40 the corner lies at 41.5 / 40 = 1.0375 picture units, inside
            // the cell's reach of 1.25. Very small pictures go beyond it, which is why Picture
            // also passes the cell's bounds.
            v.u = map->centre.x + local[i].x / scale * map->perUnit.x;
            v.v = map->centre.y + local[i].y / scale * map->perUnit.y;
        } else {
            v.u = local[i].x;
            v.v = local[i].y;
        }
        m_Vertices.push_back(v);
    }
}

void ShapeBatch::Box(const ShapePlacement& at, Vec2 halfSize, float radius, float border, ColorRgba fill,
                     ColorRgba borderColor) {
    // A transparent fill draws nothing here, not even the border; Outline covers that case.
    if (halfSize.x <= 0 || halfSize.y <= 0 || fill.a <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
    const Look look{
        ShapeKind::RoundedBox, {halfSize.x, halfSize.y, radius, border}, {}, fill, borderColor, fill};
    Quad(at, halfSize, look);
}

void ShapeBatch::Circle(Vec2 centre, float radius, float border, ColorRgba fill, ColorRgba borderColor) {
    Box({centre}, {radius, radius}, radius, border, fill, borderColor);
}

void ShapeBatch::Capsule(Vec2 a, Vec2 b, float radius, float border, ColorRgba fill, ColorRgba borderColor) {
    if (radius <= 0 || fill.a <= 0) return;
    const Vec2 d = b - a;
    // The direction (1, 0) is the fallback for coinciding ends, which then give a plain circle.
    const Vec2 axis = d.NormalisedOr({1, 0});
    const float half = d.Length() * 0.5f;
    // A capsule is a box with fully rounded ends.
    Box({(a + b) * 0.5f, axis, {-axis.y, axis.x}}, {half + radius, radius}, radius, border, fill,
        borderColor);
}

void ShapeBatch::Dashes(Vec2 a, Vec2 b, float radius, float phase, float period, ColorRgba fill) {
    if (radius <= 0 || period <= 0 || fill.a <= 0) return;
    const Vec2 d = b - a;
    const Vec2 axis = d.NormalisedOr({1, 0});
    const float half = d.Length() * 0.5f;
    const ShapePlacement at{(a + b) * 0.5f, axis, {-axis.y, axis.x}};
    // Each dash is a capsule about a quarter period long; the shader draws whole dashes whose
    // centres lie on this segment, so they may reach past its ends.
    const float dashHalf = std::max(0.275f * period - radius, 0.0f);
    // The phase is given at a, but local coordinates start at the middle, hence phase + half.
    const Look look{ShapeKind::Dashes,
                    {dashHalf + radius, radius, radius, 0},
                    {phase + half, period, half, 0},
                    fill,
                    fill,
                    fill};
    // Half a period plus the radius leaves room for a dash centred right on an end.
    Quad(at, {half + period * 0.5f + radius, radius}, look);
}

void ShapeBatch::Picture(const ShapePlacement& at, PictureId picture, float half, float border, float blend,
                         ColorRgba first, ColorRgba second, ColorRgba third) {
    if (half <= 0 || first.a <= 0 || !m_Pictures.IsLaidOut() || !picture.Valid()) return;
    const PictureAtlas::Mapping map = m_Pictures.Map(picture);
    // A texel value from 0 to 1 spans twice the spread: spread 0.125 at half size 40 makes 10
    // pixels.
    const Look look{ShapeKind::Picture,
                    {2.0f * m_Pictures.Spread(picture) * half, blend, 0, border},
                    {map.min.x, map.min.y, map.max.x, map.max.y},
                    first,
                    second,
                    third};
    Quad(at, {half, half}, look, &map, half);
}

void ShapeBatch::Outline(const ShapePlacement& at, Vec2 halfSize, float radius, float width,
                         ColorRgba color) {
    if (halfSize.x <= 0 || halfSize.y <= 0 || width <= 0 || color.a <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
    const ColorRgba none{0, 0, 0, 0};
    // Goes to Quad directly, since Box would reject the transparent fill.
    const Look look{ShapeKind::RoundedBox, {halfSize.x, halfSize.y, radius, width}, {}, none, color, none};
    Quad(at, halfSize, look);
}

void ShapeBatch::Glyph(const Vec2 (&corners)[4], Vec2 uvMin, Vec2 uvMax, float outline, ColorRgba fill,
                       ColorRgba outlineColor) {
    if (fill.a <= 0 || !Visible(corners)) return;
    // Corners run from bottom-left anticlockwise, while v runs down the atlas, so the bottom
    // corners take uvMax.y.
    const Vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    ShapeVertex v{};
    Pack(fill, v.color);
    Pack(outlineColor, v.color2);
    Pack(fill, v.color3);
    v.kind = static_cast<std::uint8_t>(ShapeKind::Glyph);
    v.params[0] = outline;
    v.extra[2] = 1; // the whole texture: uv is never held back
    v.extra[3] = 1;
    for (int i = 0; i < 4; ++i) {
        v.x = corners[i].x;
        v.y = corners[i].y;
        v.u = uv[i].x;
        v.v = uv[i].y;
        m_Vertices.push_back(v);
    }
}

} // namespace brimful

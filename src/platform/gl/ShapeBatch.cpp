/*
 * Collects a frame's shapes as quads of four vertices each, in drawing order, and splits them into
 * ranges by clip rectangle. Begin empties the batch and opens an unclipped range; SetClip and
 * ClearClip switch ranges between shapes, and Ranges closes the frame by filling in the counts.
 * The shape methods turn their arguments into a quad extent and four shader parameters for Quad,
 * which culls, packs and appends; Glyph appends its own vertices because its local coordinates are
 * atlas positions.
 */
#include "platform/gl/ShapeBatch.h"

#include <algorithm>
#include <cmath>

namespace brimful {

namespace {

// Room around a shape for its antialiased edge.
constexpr float kEdgeMargin = 1.5f;

// Clamping comes first because a channel outside 0..1 would wrap in the byte. Rounding is to
// nearest, so 0.5 gives 128.
std::uint8_t ToByte(float channel) {
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

void Pack(ColorRgba c, std::uint8_t (&out)[4]) {
    out[0] = ToByte(c.r);
    out[1] = ToByte(c.g);
    out[2] = ToByte(c.b);
    out[3] = ToByte(c.a);
}

// The fallback stands in for a vector too short to have a direction, which would otherwise divide
// by almost zero.
Vec2 Normalised(Vec2 v, Vec2 fallback) {
    const float length = v.Length();
    return length > 1e-6f ? v * (1.0f / length) : fallback;
}

} // namespace

ShapeBatch::ShapeBatch() {
    // Room for 4096 quads, about 1 MiB of 64-byte vertices. Begin clears without giving the memory
    // back, so later frames reuse it.
    m_Vertices.reserve(4 * 4096);
    m_Ranges.reserve(16);
}

void ShapeBatch::Begin(Vec2 viewportPixels) {
    m_Viewport = viewportPixels;
    m_Vertices.clear();
    m_Ranges.clear();
    StartRange(false, {}, {});
}

// Sets the cull bounds even when no new range is needed, so Visible tests against the clip in
// force. An unchanged clip continues the last range, and a clip replaced before anything was drawn
// is overwritten in place, which keeps needless draw ranges out.
void ShapeBatch::StartRange(bool clipped, Vec2 min, Vec2 max) {
    m_CullMin = clipped ? min : Vec2{0, 0};
    m_CullMax = clipped ? max : m_Viewport;
    if (!m_Ranges.empty()) {
        Range& last = m_Ranges.back();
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

// A range ends where the next begins, so counts are known only once drawing is over: first quads
// 0, 3 and 7 with 7 quads in total give counts 3, 4 and 0, and the last range is dropped. Call it
// after the frame's last shape, because a dropped range takes its clip with it. The reference is
// good until the batch changes its ranges.
const std::vector<ShapeBatch::Range>& ShapeBatch::Ranges() {
    const int total = QuadCount();
    for (std::size_t i = 0; i < m_Ranges.size(); ++i) {
        const int end = i + 1 < m_Ranges.size() ? m_Ranges[i + 1].firstQuad : total;
        m_Ranges[i].quadCount = end - m_Ranges[i].firstQuad;
    }
    m_Ranges.erase(
        std::remove_if(m_Ranges.begin(), m_Ranges.end(), [](const Range& r) { return r.quadCount <= 0; }),
        m_Ranges.end());
    return m_Ranges;
}

// Compares the bounding box of the corners with the cull bounds, touching edges included. A
// rotated quad may pass while lying just outside, which costs some work but never loses a visible
// shape.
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

// Extent is the half size of the shape without the margin: 10x10 makes a quad reaching 11.5 pixels
// each way. The same offsets place the corners and become the local coordinates, so the axes must
// be unit length for the shader to measure in pixels. Corners run bottom-left, bottom-right,
// top-right, top-left along the shape's axes.
void ShapeBatch::Quad(const ShapePlacement& at, Vec2 extent, ShapeKind kind, const float (&params)[4],
                      ColorRgba fill, ColorRgba second) {
    const Vec2 ex{extent.x + kEdgeMargin, extent.y + kEdgeMargin};
    const Vec2 local[4] = {{-ex.x, -ex.y}, {ex.x, -ex.y}, {ex.x, ex.y}, {-ex.x, ex.y}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = at.centre + at.axisX * local[i].x + at.axisY * local[i].y;
    // A culled quad adds no vertices at all, which Gradient has to check for.
    if (!Visible(corners)) return;

    ShapeVertex v{};
    Pack(fill, v.color);
    Pack(second, v.color2);
    v.kind = static_cast<std::uint8_t>(kind);
    std::copy(std::begin(params), std::end(params), v.params);
    for (int i = 0; i < 4; ++i) {
        v.x = corners[i].x;
        v.y = corners[i].y;
        v.u = local[i].x;
        v.v = local[i].y;
        m_Vertices.push_back(v);
    }
}

void ShapeBatch::Box(const ShapePlacement& at, Vec2 halfSize, float radius, float border, ColorRgba fill,
                     ColorRgba borderColor) {
    // The fill's alpha alone decides whether anything is drawn, so a border around a fully
    // transparent fill is skipped too.
    if (halfSize.x <= 0 || halfSize.y <= 0 || fill.a <= 0) return;
    // A corner cannot be rounder than the shorter half side: a 20x8 half size with radius 12 gets
    // 8, which makes the short ends semicircles.
    radius = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
    const float params[4] = {halfSize.x, halfSize.y, radius, border};
    Quad(at, halfSize, ShapeKind::RoundedBox, params, fill, borderColor);
}

void ShapeBatch::Gradient(Vec2 centre, Vec2 halfSize, ColorRgba bottom, ColorRgba top) {
    const std::size_t first = m_Vertices.size();
    // The box is given the quad's full extent, margin included, so its edge falls on the quad's
    // rim and the colour does not fade out at halfSize.
    const float params[4] = {halfSize.x + kEdgeMargin, halfSize.y + kEdgeMargin, 0, 0};
    Quad({centre}, halfSize, ShapeKind::RoundedBox, params, bottom, bottom);
    // Without this test the writes below would go past the end when the quad was culled.
    if (m_Vertices.size() == first) return;
    Pack(top, m_Vertices[first + 2].color); // corners 2 and 3 are the top ones
    Pack(top, m_Vertices[first + 3].color);
}

void ShapeBatch::Circle(Vec2 centre, float radius, float border, ColorRgba fill, ColorRgba borderColor) {
    Box({centre}, {radius, radius}, radius, border, fill, borderColor);
}

// For a = (0, 0), b = (30, 40) and radius 5, the centre is (15, 20), the axis (0.6, 0.8) and half
// 25, so the quad reaches 30 by 5 before the margin. Equal ends give half = 0 and a horizontal
// axis, leaving a disc.
void ShapeBatch::Capsule(Vec2 a, Vec2 b, float radius, float border, ColorRgba fill, ColorRgba borderColor) {
    if (radius <= 0 || fill.a <= 0) return;
    const Vec2 d = b - a;
    const Vec2 axis = Normalised(d, {1, 0});
    const float half = d.Length() * 0.5f;
    const ShapePlacement at{(a + b) * 0.5f, axis, {-axis.y, axis.x}};
    const float params[4] = {half, radius, border, 0};
    Quad(at, {half + radius, radius}, ShapeKind::Capsule, params, fill, borderColor);
}

void ShapeBatch::Dashes(Vec2 a, Vec2 b, float radius, float phase, float period, ColorRgba fill) {
    if (radius <= 0 || period <= 0 || fill.a <= 0) return;
    const Vec2 d = b - a;
    const Vec2 axis = Normalised(d, {1, 0});
    const float half = d.Length() * 0.5f;
    const ShapePlacement at{(a + b) * 0.5f, axis, {-axis.y, axis.x}};
    // The shader draws whole dashes whose centres lie on this segment; they may reach past its ends.
    const float params[4] = {half, radius, phase + half, period};
    // A dash centred on the segment's end can reach half a period beyond it, plus its radius, so
    // the quad is longer than the segment. The phase passed above has half added because local x
    // starts at the midpoint rather than at a.
    Quad(at, {half + period * 0.5f + radius, radius}, ShapeKind::Dashes, params, fill, fill);
}

void ShapeBatch::Saw(const ShapePlacement& at, float radius, int teeth, float depth, float hub,
                     ColorRgba blade, ColorRgba hubColor) {
    if (radius <= 0 || blade.a <= 0) return;
    // Fewer than three teeth are raised to three. The hub radius travels in the last parameter and
    // its colour in the second colour.
    const float params[4] = {radius, static_cast<float>(std::max(teeth, 3)), depth, hub};
    Quad(at, {radius, radius}, ShapeKind::Saw, params, blade, hubColor);
}

void ShapeBatch::Trapezoid(const ShapePlacement& at, float bottomHalf, float topHalf, float halfHeight,
                           float radius, ColorRgba fill) {
    if (halfHeight <= 0 || fill.a <= 0) return;
    const float params[4] = {bottomHalf, topHalf, halfHeight, radius};
    // The radius grows the outline outwards: halves of 10 and 6, a half height of 8 and radius 2
    // need an extent of 12x10.
    Quad(at, {std::max(bottomHalf, topHalf) + radius, halfHeight + radius}, ShapeKind::Trapezoid, params,
         fill, fill);
}

void ShapeBatch::Star(const ShapePlacement& at, float radius, float border, ColorRgba fill,
                      ColorRgba borderColor) {
    if (radius <= 0 || fill.a <= 0) return;
    // The inner points lie at half the outer radius.
    const float params[4] = {radius, radius * 0.5f, border, 0};
    Quad(at, {radius, radius}, ShapeKind::Star, params, fill, borderColor);
}

void ShapeBatch::Icon(const ShapePlacement& at, float halfSize, IconShape icon, ColorRgba main,
                      ColorRgba detail) {
    if (halfSize <= 0 || main.a <= 0) return;
    const float params[4] = {halfSize, static_cast<float>(icon), 0, 0};
    Quad(at, {halfSize, halfSize}, ShapeKind::Icon, params, main, detail);
}

void ShapeBatch::Flag(const ShapePlacement& at, Vec2 halfSize, FlagDesign design, ColorRgba first,
                      ColorRgba second, ColorRgba third) {
    if (halfSize.x <= 0 || halfSize.y <= 0 || first.a <= 0) return;
    // The third colour rides in a float: 24 bits of integer are exact there.
    const float packed =
        static_cast<float>(ToByte(third.r) * 65536 + ToByte(third.g) * 256 + ToByte(third.b));
    // White packs to 16777215, the largest value possible and still below 2^24, so no colour is
    // rounded. The third colour's alpha is not carried.
    const float params[4] = {halfSize.x, halfSize.y, static_cast<float>(design), packed};
    Quad(at, halfSize, ShapeKind::Flag, params, first, second);
}

void ShapeBatch::Glyph(const Vec2 (&corners)[4], Vec2 uvMin, Vec2 uvMax, float outline, ColorRgba fill,
                       ColorRgba outlineColor) {
    if (fill.a <= 0 || !Visible(corners)) return;
    // V is flipped, the first two corners taking uvMax.y, so corners must come in Quad's order,
    // bottom-left first, with the glyph's top at uvMin.y. No margin is added here; the caller's
    // corners must already leave room for the outline.
    const Vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    ShapeVertex v{};
    Pack(fill, v.color);
    Pack(outlineColor, v.color2);
    v.kind = static_cast<std::uint8_t>(ShapeKind::Glyph);
    v.params[0] = outline;
    for (int i = 0; i < 4; ++i) {
        v.x = corners[i].x;
        v.y = corners[i].y;
        v.u = uv[i].x;
        v.v = uv[i].y;
        m_Vertices.push_back(v);
    }
}

} // namespace brimful

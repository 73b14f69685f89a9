#include "look/PieceLooks.h"

#include <algorithm>
#include <cmath>

#include "platform/Quat.h"
#include "platform/gl/draw/Colors.h"
#include "platform/gl/draw/LookRegistry.h"

namespace brimful {

namespace {

constexpr ColorRgba kWhite{1, 1, 1, 1};
// A saw's hole darkens its hub and lets a little of what is behind show through.
constexpr ColorRgba kSawHole{0, 0, 0, 0.35f};

float MinScale(const PieceSpot& s) {
    return std::min(s.sx, s.sy);
}

void PaintBall(ShapeBatch& batch, const PieceSpot& s) {
    const Vec2 half{s.sx * 0.5f, s.sy * 0.5f};
    const float r = MinScale(s) * 0.5f;
    batch.Box(s.Placement(), half, r, std::max(1.0f, r * 0.12f), s.color, Shade(s.color, 0.78f));
    if (r >= 4) // a soft glint, fixed towards the top-left whatever the ball's spin
        batch.Circle(s.centre + Vec2{-0.3f * r, 0.32f * r}, r * 0.26f, 0, Faded(kWhite, 0.4f * s.alpha),
                     kWhite);
}

PiecePainter SawPainter(PictureId saw) {
    return [saw](ShapeBatch& batch, const PieceSpot& s) {
        const float r = MinScale(s) * 0.5f;
        // Wrapped in double precision, so saws stay smooth after hours of play.
        const float degrees = static_cast<float>(std::fmod(s.seconds * kSawDegreesPerSecond, 360.0));
        const float spin = degrees * Quat::kDegToRad;
        const float c = std::cos(spin), sn = std::sin(spin);
        const ShapePlacement at{s.centre, s.ux * c + s.uy * sn, s.uy * c - s.ux * sn};
        batch.Picture(at, saw, r, 0, 1, s.color, Shade(s.color, 0.55f), kSawHole);
    };
}

void PaintCup(ShapeBatch& batch, const PieceSpot& s) {
    const ColorRgba color = s.color, dark = Shade(color, 0.78f);
    const float w = s.sx, h = s.sy;
    const float th = std::clamp(0.13f * s.pixelsPerUnit, 2.0f, 0.22f * std::min(w, h));
    const float r = th * 0.5f;
    // Straight sides, so the glass stands where a cup's walls are.
    const float topX = w * 0.5f - r, bottomX = topX;
    const float topY = h * 0.5f - r, bottomY = -h * 0.5f + r;
    const auto at = [&](float x, float y) { return s.centre + s.ux * x + s.uy * y; };
    // The inside, a faint glass.
    const ColorRgba glass = Faded(Lighter(color, 0.5f), 0.24f);
    batch.Box({at(0, (topY + bottomY) * 0.5f), s.ux, s.uy}, {topX, (topY - bottomY) * 0.5f}, 0, 0, glass,
              glass);
    batch.Capsule(at(-topX, topY), at(-bottomX, bottomY), r, 0, color, dark);
    batch.Capsule(at(topX, topY), at(bottomX, bottomY), r, 0, color, dark);
    batch.Capsule(at(-bottomX, bottomY), at(bottomX, bottomY), r, 0, color, dark);
    // Rims on top of the walls.
    batch.Circle(at(-topX, topY), r * 1.25f, 0, Lighter(color, 0.25f), color);
    batch.Circle(at(topX, topY), r * 1.25f, 0, Lighter(color, 0.25f), color);
}

// Pivot at the origin, barrel along +y.
void PaintCannon(ShapeBatch& batch, const PieceSpot& s) {
    const ColorRgba color = s.color, dark = Shade(color, 0.78f);
    const float minScale = MinScale(s);
    batch.Circle(s.Point(0, 0), minScale * 0.42f, std::max(1.0f, minScale * 0.05f), Shade(color, 0.7f),
                 Shade(color, 0.5f));
    batch.Box({s.Point(0, 0.3f), s.ux, s.uy}, {s.sx * 0.27f, s.sy * 0.5f}, s.sx * 0.12f,
              std::max(1.0f, minScale * 0.04f), color, dark);
    batch.Box({s.Point(0, 0.74f), s.ux, s.uy}, {s.sx * 0.33f, s.sy * 0.09f}, s.sx * 0.06f, 0,
              Shade(color, 0.7f), dark);
}

void PaintRail(ShapeBatch& batch, const PieceSpot& s) {
    const ColorRgba color = s.color, dark = Shade(color, 0.78f);
    const float r = std::max(1.0f, s.sy * 0.5f);
    const ColorRgba track = Faded(Shade(color, 0.85f), 0.9f);
    batch.Capsule(s.Point(-0.5f, 0), s.Point(0.5f, 0), r, 0, track, track);
    batch.Circle(s.Point(-0.5f, 0), r * 1.8f, r * 0.5f, Lighter(color, 0.2f), dark);
    batch.Circle(s.Point(0.5f, 0), r * 1.8f, r * 0.5f, Lighter(color, 0.2f), dark);
}

// A star with a border of the given share of its size.
PiecePainter StarPainter(PictureId star, float border) {
    return [star, border](ShapeBatch& batch, const PieceSpot& s) {
        const float minScale = MinScale(s);
        batch.Picture(s.Placement(), star, minScale * 0.5f, std::max(1.0f, minScale * border), 0, s.color,
                      Shade(s.color, 0.7f), s.color);
    };
}

void PaintDot(ShapeBatch& batch, const PieceSpot& s) {
    const float minScale = MinScale(s);
    batch.Circle(s.centre, minScale * 0.5f, std::max(1.0f, minScale * 0.06f), s.color, Shade(s.color, 0.75f));
}

} // namespace

void RegisterPieceLooks(LookRegistry& looks, const GamePictures& pictures) {
    looks.AddMesh("circle", {PaintBall});
    looks.AddMesh("saw", {SawPainter(pictures.saw)});
    looks.AddMesh("cup", {PaintCup});
    looks.AddMesh("cannon", {PaintCannon});
    looks.AddMesh("rail", {PaintRail});
    looks.AddMesh("star", {StarPainter(pictures.star, 0.07f)});
    looks.AddSprite("star", {StarPainter(pictures.star, 0.06f)});
    looks.AddSprite("circle", {PaintDot});
}

} // namespace brimful

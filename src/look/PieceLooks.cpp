#include "look/PieceLooks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "look/PieceCards.h"
#include "look/PiecePainters.h"
#include "platform/Quat.h"
#include "platform/gl/draw/Colors.h"
#include "platform/gl/draw/LookRegistry.h"

namespace brimful {

namespace {

constexpr ColorRgba kWhite{1, 1, 1, 1};
// A saw's hole darkens its hub and lets a little of what is behind show through.
constexpr ColorRgba kSawHole{0, 0, 0, 0.35f};

// The smaller side sizes the round shapes, so a stretched piece keeps a true circle inside its
// bounds.
float MinScale(const PieceSpot& s) {
    return std::min(s.sx, s.sy);
}

// A turn of the spot's axes by radians.
PieceSpot Turned(PieceSpot s, float radians) {
    const float c = std::cos(radians), sn = std::sin(radians);
    const Vec2 ux = s.ux * c + s.uy * sn, uy = s.uy * c - s.ux * sn;
    s.ux = ux;
    s.uy = uy;
    return s;
}

} // namespace

void PaintBall(ShapeBatch& batch, const PieceSpot& s) {
    const Vec2 half{s.sx * 0.5f, s.sy * 0.5f};
    const float r = MinScale(s) * 0.5f;
    // A box whose corner radius is half its smaller side: 40 by 40 gives a circle of radius 20
    // with a border of 2.4, while unequal sides give a capsule shape.
    batch.Box(s.Placement(), half, r, std::max(1.0f, r * 0.12f), s.color, Shade(s.color, 0.78f));
    // Below a radius of 4 the glint is left out. At radius 10 it has radius 2.6 and sits 3 to the
    // left and 3.2 up, placed without the ball's axes so that it does not turn.
    if (r >= 4) // a soft glint, fixed towards the top-left whatever the ball's spin
        batch.Circle(s.centre + Vec2{-0.3f * r, 0.32f * r}, r * 0.26f, 0, Faded(kWhite, 0.4f * s.alpha),
                     kWhite);
}

PiecePainter SawPainter(PictureId saw) {
    return [saw](ShapeBatch& batch, const PieceSpot& s) {
        // The radius is half the smaller side, matching an atlas picture drawn out to its edge.
        const float r = MinScale(s) * 0.5f;
        // Wrapped in double precision, so saws stay smooth after hours of play.
        const float degrees = static_cast<float>(std::fmod(s.seconds * kSawDegreesPerSecond, 360.0));
        // At 2 seconds the turn is -440 degrees, which wraps to -80; fmod keeps the sign, so the
        // direction of the spin is unchanged.
        const float spin = degrees * Quat::kDegToRad;
        const float c = std::cos(spin), sn = std::sin(spin);
        // Turns both axes by the spin, starting from the node's own axes, so the node's rotation
        // is added to it and the two stay at right angles.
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
    // The centre lines of the walls lie one radius inside the bounds, so the outer edges of the
    // strokes meet the cup's full width and height.
    const float topY = h * 0.5f - r, bottomY = -h * 0.5f + r;
    const auto at = [&](float x, float y) { return s.centre + s.ux * x + s.uy * y; };
    // The inside, a faint glass.
    const ColorRgba glass = Faded(Lighter(color, 0.5f), 0.24f);
    // Added before the walls, so their strokes cover the edges of the glass.
    batch.Box({at(0, (topY + bottomY) * 0.5f), s.ux, s.uy}, {topX, (topY - bottomY) * 0.5f}, 0, 0, glass,
              glass);
    // The three strokes share their end points at the bottom, where the round ends close the
    // corners without a join of their own.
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
    // The barrel is centred 0.3 up with a half length of 0.5, in shares of the height, so it runs
    // from -0.2 to 0.8 and covers the middle of the pivot disc. The muzzle band, 0.74 plus or
    // minus 0.09, overlaps its end.
    batch.Box({s.Point(0, 0.3f), s.ux, s.uy}, {s.sx * 0.27f, s.sy * 0.5f}, s.sx * 0.12f,
              std::max(1.0f, minScale * 0.04f), color, dark);
    batch.Box({s.Point(0, 0.74f), s.ux, s.uy}, {s.sx * 0.33f, s.sy * 0.09f}, s.sx * 0.06f, 0,
              Shade(color, 0.7f), dark);
}

void PaintRail(ShapeBatch& batch, const PieceSpot& s) {
    const ColorRgba color = s.color, dark = Shade(color, 0.78f);
    // At least 1, so a very thin rail still shows. A height of 8 gives a radius of 4 and end stops
    // of radius 9.6.
    const float r = std::max(1.0f, s.sy * 0.5f);
    const ColorRgba track = Faded(Shade(color, 0.85f), 0.9f);
    batch.Capsule(s.Point(-0.5f, 0), s.Point(0.5f, 0), r, 0, track, track);
    batch.Circle(s.Point(-0.5f, 0), r * 2.4f, r * 0.6f, Lighter(color, 0.2f), dark);
    batch.Circle(s.Point(0.5f, 0), r * 2.4f, r * 0.6f, Lighter(color, 0.2f), dark);
}

namespace {

// A star with a border of the given share of its size.
PiecePainter StarPainter(PictureId star, float border) {
    return [star, border](ShapeBatch& batch, const PieceSpot& s) {
        const float minScale = MinScale(s);
        // The border never falls below 1: with a share of 0.07, a size of 50 gives 3.5 but a size
        // of 10 gives 1 instead of 0.7.
        batch.Picture(s.Placement(), star, minScale * 0.5f, std::max(1.0f, minScale * border), 0, s.color,
                      Shade(s.color, 0.7f), s.color);
    };
}

void PaintDot(ShapeBatch& batch, const PieceSpot& s) {
    const float minScale = MinScale(s);
    batch.Circle(s.centre, minScale * 0.5f, std::max(1.0f, minScale * 0.06f), s.color, Shade(s.color, 0.75f));
}

} // namespace

void PaintPad(ShapeBatch& batch, const PieceSpot& s) {
    // A dark base under the plate with the coils of its spring between, drawn in the pad's unit box.
    const ColorRgba base = Shade(s.color, 0.45f), coil = Shade(s.color, 0.8f);
    const float r = std::max(1.0f, 0.06f * s.pixelsPerUnit);
    batch.Box({s.Point(0, -0.35f), s.ux, s.uy}, {s.sx * 0.5f, s.sy * 0.15f}, s.sy * 0.1f, 0, base, base);
    for (const float x : {-0.3f, 0.0f, 0.3f}) {
        float y = -0.2f;
        for (int turn = 0; turn < 3; ++turn, y += 0.17f) {
            batch.Capsule(s.Point(x - 0.07f, y), s.Point(x + 0.07f, y + 0.085f), r, 0, coil, coil);
            batch.Capsule(s.Point(x + 0.07f, y + 0.085f), s.Point(x - 0.07f, y + 0.17f), r, 0, coil, coil);
        }
    }
}

void PaintPadPlate(ShapeBatch& batch, const PieceSpot& s) {
    // Bright, with dark stripes across it: told apart from a wall by its pattern as well.
    const float half = s.sy * 0.5f;
    batch.Box(s.Placement(), {s.sx * 0.5f, half}, half, std::max(1.0f, half * 0.25f), s.color,
              Shade(s.color, 0.6f));
    const ColorRgba stripe = Faded(Shade(s.color, 0.55f), 0.8f * s.alpha);
    for (float x = -0.4f; x <= 0.41f; x += 0.2f)
        batch.Capsule(s.Point(x - 0.04f, -0.25f), s.Point(x + 0.04f, 0.25f), std::max(1.0f, half * 0.22f), 0,
                      stripe, stripe);
}

void PaintOneWay(ShapeBatch& batch, const PieceSpot& s) {
    // A faint panel with solid edges across its way.
    const ColorRgba fill = Faded(s.color, 0.22f * s.alpha), edge = Shade(s.color, 0.85f);
    batch.Box(s.Placement(), {s.sx * 0.5f, s.sy * 0.5f}, std::min(s.sx, s.sy) * 0.2f, 0, fill, fill);
    const float r = std::max(1.0f, 0.04f * s.pixelsPerUnit);
    for (const float y : {-0.5f, 0.5f}) batch.Capsule(s.Point(-0.5f, y), s.Point(0.5f, y), r, 0, edge, edge);
}

void PaintChevrons(ShapeBatch& batch, const PieceSpot& s) {
    // Arrows pointing the way balls may cross (the node's up), in the gate's unit box.
    const float r = std::max(1.0f, 0.05f * s.pixelsPerUnit);
    for (const float x : {-0.33f, 0.0f, 0.33f}) {
        batch.Capsule(s.Point(x - 0.1f, -0.2f), s.Point(x, 0.2f), r, 0, s.color, s.color);
        batch.Capsule(s.Point(x + 0.1f, -0.2f), s.Point(x, 0.2f), r, 0, s.color, s.color);
    }
}

void PaintPortal(ShapeBatch& batch, const PieceSpot& s) {
    // A ring with three arcs turning inside it: the mouth that takes balls in.
    const float r = MinScale(s) * 0.5f;
    const float band = std::max(2.0f, r * 0.22f);
    batch.Circle(s.centre, r, band, Faded(Shade(s.color, 0.35f), 0.85f * s.alpha), s.color);
    const float spin = static_cast<float>(std::fmod(s.seconds * 2.5, 6.2831853));
    for (int arm = 0; arm < 3; ++arm) {
        const float a = spin + 2.0943951f * static_cast<float>(arm);
        const Vec2 from = s.centre + Vec2{std::cos(a), std::sin(a)} * (r * 0.2f);
        const Vec2 to = s.centre + Vec2{std::cos(a + 1.2f), std::sin(a + 1.2f)} * (r * 0.62f);
        batch.Capsule(from, to, std::max(1.0f, r * 0.08f), 0, Lighter(s.color, 0.3f), s.color);
    }
}

void PaintPortalExit(ShapeBatch& batch, const PieceSpot& s) {
    // A ring with an arrow out of it along the node's up: where the balls come out, and which way.
    const float r = MinScale(s) * 0.5f;
    const float band = std::max(2.0f, r * 0.22f);
    batch.Circle(s.centre, r, band, Faded(Shade(s.color, 0.35f), 0.85f * s.alpha), s.color);
    const float w = std::max(1.0f, r * 0.1f);
    const ColorRgba arrow = Lighter(s.color, 0.35f);
    batch.Capsule(s.Point(0, -0.28f), s.Point(0, 0.3f), w, 0, arrow, arrow);
    batch.Capsule(s.Point(-0.18f, 0.12f), s.Point(0, 0.3f), w, 0, arrow, arrow);
    batch.Capsule(s.Point(0.18f, 0.12f), s.Point(0, 0.3f), w, 0, arrow, arrow);
}

void PaintFan(ShapeBatch& batch, const PieceSpot& s) {
    // The housing: a squat box open along the node's up, its grille bars across.
    const ColorRgba body = s.color, dark = Shade(s.color, 0.6f);
    batch.Box({s.Point(0, -0.3f), s.ux, s.uy}, {s.sx * 0.5f, s.sy * 0.2f}, s.sy * 0.1f, 0, dark, dark);
    const float r = std::max(1.0f, 0.035f * s.pixelsPerUnit);
    for (const float x : {-0.5f, 0.5f})
        batch.Capsule(s.Point(x, -0.5f), s.Point(x, 0.5f), r * 1.5f, 0, body, dark);
    for (const float y : {0.1f, 0.5f}) batch.Capsule(s.Point(-0.5f, y), s.Point(0.5f, y), r, 0, body, body);
}

void PaintFanBlades(ShapeBatch& batch, const PieceSpot& s) {
    const float r = MinScale(s) * 0.5f;
    for (const float turn : {0.0f, 1.5707963f}) {
        const PieceSpot t = Turned(s, turn);
        batch.Capsule(t.Point(-0.5f, 0), t.Point(0.5f, 0), std::max(1.0f, r * 0.18f), 0, s.color,
                      Shade(s.color, 0.7f));
    }
    batch.Circle(s.centre, std::max(1.5f, r * 0.2f), 0, Shade(s.color, 0.6f), s.color);
}

void PaintFanStream(ShapeBatch& batch, const PieceSpot& s) {
    // Faint streaks running along the stream, so its reach shows.
    const ColorRgba streak = Faded(s.color, 0.28f * s.alpha);
    const float r = std::max(1.0f, 0.025f * s.pixelsPerUnit);
    const float period = s.sy > 0 ? 0.9f * s.pixelsPerUnit : 1.0f;
    const float flow = static_cast<float>(std::fmod(s.seconds * 3.0 * s.pixelsPerUnit, period));
    for (const float x : {-0.35f, 0.0f, 0.35f})
        batch.Dashes(s.Point(x, -0.5f), s.Point(x, 0.5f), r, flow, period, streak);
}

void RegisterPieceLooks(LookRegistry& looks, const GamePictures& pictures) {
    looks.AddMesh("circle", {PaintBall, LookBand::Pieces, 0.5f});
    looks.AddMesh("saw", {SawPainter(pictures.saw)});
    looks.AddMesh("cup", {PaintCup});
    looks.AddMesh("cannon", {PaintCannon});
    looks.AddMesh("rail", {PaintRail});
    looks.AddMesh("star", {StarPainter(pictures.star, 0.07f)});
    looks.AddSprite("star", {StarPainter(pictures.star, 0.06f)});
    looks.AddSprite("circle", {PaintDot});
    looks.AddMesh("pad", {PaintPad});
    looks.AddMesh("pad-plate", {PaintPadPlate});
    looks.AddMesh("one-way", {PaintOneWay});
    looks.AddMesh("one-way-chevrons", {PaintChevrons});
    looks.AddMesh("portal", {PaintPortal});
    looks.AddMesh("portal-exit", {PaintPortalExit});
    looks.AddMesh("fan", {PaintFan});
    looks.AddMesh("fan-blades", {PaintFanBlades});
    looks.AddMesh("fan-stream", {PaintFanStream});
    RegisterPieceCards(looks, pictures);
}

} // namespace brimful

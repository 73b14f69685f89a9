/*
 * Paints restyled balls, cannon barrels, cup walls and drawn lines, and the pictures that show
 * them. A painter works on a PieceSpot, mostly by running the plain painter first and laying its
 * marks over that, so the order of the draw calls decides what covers what. The same painter
 * serves both uses: registered as a mesh it gets the spot of a piece in play, while for a picture
 * InPicture builds a spot from the image's rectangle. Lines go by pattern name instead, through
 * PaintPatternedLine, both in play and in their pictures.
 */
#include "look/StyleLooks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "look/PieceLooks.h"
#include "look/PiecePainters.h"
#include "platform/Quat.h"
#include "platform/gl/draw/Colors.h"
#include "platform/gl/draw/LookRegistry.h"

namespace brimful {

namespace {

constexpr ColorRgba kWhite{1, 1, 1, 1};
constexpr ColorRgba kPupil{0.08f, 0.1f, 0.2f, 1};
constexpr ColorRgba kCupInside{0.149f, 0.2f, 0.416f, 1}; // the cup's inside material, for the pictures

float MinScale(const PieceSpot& s) {
    return std::min(s.sx, s.sy);
}

// Balls: the plain ball, and a mark on it that turns as the ball rolls.
void PaintStripedBall(ShapeBatch& batch, const PieceSpot& s) {
    PaintBall(batch, s);
    const float r = MinScale(s) * 0.5f;
    // Rounding equal to the half height makes a pill whose tips reach 0.9 of the ball's radius, so
    // it stays inside the edge.
    batch.Box(s.Placement(), {r * 0.9f, r * 0.28f}, r * 0.28f, 0, Faded(Shade(s.color, 0.62f), s.alpha),
              Shade(s.color, 0.62f));
}

void PaintEyeBall(ShapeBatch& batch, const PieceSpot& s) {
    PaintBall(batch, s);
    const float r = MinScale(s) * 0.5f;
    batch.Circle(s.centre, r * 0.55f, 0, Faded(kWhite, s.alpha), kWhite);
    // Offset along the spot's own x axis, so the pupil circles the centre as the ball rolls. It
    // reaches 0.2 + 0.27 = 0.47 of the radius, inside the white's 0.55.
    batch.Circle(s.centre + s.ux * (r * 0.2f), r * 0.27f, 0, Faded(kPupil, s.alpha), kPupil);
}

void PaintRingBall(ShapeBatch& batch, const PieceSpot& s) {
    PaintBall(batch, s);
    const float r = MinScale(s) * 0.5f;
    batch.Circle(s.centre, r * 0.5f, std::max(1.0f, r * 0.16f), Faded(Lighter(s.color, 0.55f), s.alpha),
                 Faded(Shade(s.color, 0.55f), s.alpha));
}

PiecePainter StarBallPainter(PictureId star) {
    return [star](ShapeBatch& batch, const PieceSpot& s) {
        PaintBall(batch, s);
        const float r = MinScale(s) * 0.5f;
        const ColorRgba mark = Faded(Lighter(s.color, 0.7f), s.alpha);
        batch.Picture(s.Placement(), star, r * 0.66f, 0, 0, mark, mark, mark);
    };
}

// Cannon barrels, pivot at the origin and barrel along +y as the plain one.
void PaintBandedCannon(ShapeBatch& batch, const PieceSpot& s) {
    PaintCannon(batch, s);
    const ColorRgba band = Lighter(s.color, 0.45f);
    // Slightly wider than the barrel's 0.27 half width, so the bands stand proud of it, and they
    // end at 0.46, below the muzzle ring that starts at 0.65.
    for (const float y : {0.12f, 0.42f})
        batch.Box({s.Point(0, y), s.ux, s.uy}, {s.sx * 0.29f, s.sy * 0.04f}, s.sx * 0.03f, 0, band, band);
}

// Unlike the other barrels this one does not start from PaintCannon, so it has no round mount at
// the pivot and must keep to the same pivot and direction itself.
void PaintRocketCannon(ShapeBatch& batch, const PieceSpot& s) {
    const ColorRgba color = s.color, dark = Shade(color, 0.72f);
    const float minScale = MinScale(s);
    // Fins either side of the tail, the body over them, a window and a bright mouth.
    for (const float side : {-1.0f, 1.0f})
        batch.Capsule(s.Point(side * 0.2f, 0.25f), s.Point(side * 0.36f, -0.12f), s.sx * 0.07f, 0, dark,
                      dark);
    batch.Box({s.Point(0, 0.32f), s.ux, s.uy}, {s.sx * 0.24f, s.sy * 0.5f}, s.sx * 0.2f,
              std::max(1.0f, minScale * 0.04f), color, dark);
    batch.Circle(s.Point(0, 0.3f), minScale * 0.1f, std::max(1.0f, minScale * 0.03f), Lighter(color, 0.6f),
                 dark);
    batch.Box({s.Point(0, 0.76f), s.ux, s.uy}, {s.sx * 0.2f, s.sy * 0.06f}, s.sx * 0.05f, 0,
              Lighter(color, 0.3f), dark);
}

PiecePainter StarCannonPainter(PictureId star) {
    return [star](ShapeBatch& batch, const PieceSpot& s) {
        PaintCannon(batch, s);
        const ColorRgba mark = Lighter(s.color, 0.75f);
        batch.Picture({s.Point(0, 0.3f), s.ux, s.uy}, star, MinScale(s) * 0.2f, 0, 0, mark, mark, mark);
    };
}

void PaintStripedCannon(ShapeBatch& batch, const PieceSpot& s) {
    PaintCannon(batch, s);
    // The dashes' offset is 0, so they stay still, unlike the fan's stream. Their period is a
    // fifth of the spot's height, which gives about four over the 0.84 they run.
    batch.Dashes(s.Point(0, -0.14f), s.Point(0, 0.7f), s.sx * 0.1f, 0, s.sy * 0.2f, Lighter(s.color, 0.5f));
}

// Cup walls: boxes, their pattern along the long side.
struct WallAxis {
    Vec2 a, b;    // the ends of the long side's centre line
    float across; // half the short side
};
// Finds the long side by comparing the sizes, so painters need not know whether a wall stands or
// lies. The ends are pulled in by half the short side to leave room for round caps: a wall of 16
// by 150 gives a line from -67 to 67 along y, with across 8. A square gives two equal points at
// its centre.
WallAxis AxisOf(const PieceSpot& s) {
    if (s.sx >= s.sy)
        return {s.Point(-0.5f, 0) + s.ux * (s.sy * 0.5f), s.Point(0.5f, 0) - s.ux * (s.sy * 0.5f),
                s.sy * 0.5f};
    return {s.Point(0, -0.5f) + s.uy * (s.sx * 0.5f), s.Point(0, 0.5f) - s.uy * (s.sx * 0.5f), s.sx * 0.5f};
}

void PaintGoldWall(ShapeBatch& batch, const PieceSpot& s) {
    LookRegistry::PaintPlainBox(batch, s);
    const WallAxis w = AxisOf(s);
    // Moves the highlight to the same side of the line from a to b in both cases: up the spot's y
    // axis on a lying wall, against its x axis on a standing one.
    const Vec2 lift = (s.sx >= s.sy ? s.uy : s.ux * -1.0f) * (w.across * 0.35f);
    batch.Capsule(w.a + lift, w.b + lift, std::max(0.75f, w.across * 0.22f), 0,
                  Faded(Lighter(s.color, 0.8f), s.alpha * 0.9f), kWhite);
}

void PaintStripedWall(ShapeBatch& batch, const PieceSpot& s) {
    LookRegistry::PaintPlainBox(batch, s);
    const WallAxis w = AxisOf(s);
    batch.Dashes(w.a, w.b, w.across * 0.55f, 0, w.across * 3.2f, Faded(Lighter(s.color, 0.65f), s.alpha));
}

void PaintDottedWall(ShapeBatch& batch, const PieceSpot& s) {
    LookRegistry::PaintPlainBox(batch, s);
    const WallAxis w = AxisOf(s);
    const float length = Vec2::Distance(w.a, w.b), step = w.across * 2.4f;
    // Rounds the number of gaps down, then spreads the dots evenly so the first and last sit on
    // the ends. With length 100 and across 10 the step is 24, giving 5 dots 25 apart. The floor of
    // 1 on the step keeps the division from zero.
    const int dots = std::max(1, static_cast<int>(length / std::max(step, 1.0f)) + 1);
    const ColorRgba dot = Faded(Shade(s.color, 0.6f), s.alpha);
    for (int i = 0; i < dots; ++i) {
        // A lone dot goes in the middle, which also avoids dividing by zero.
        const float t = dots > 1 ? static_cast<float>(i) / static_cast<float>(dots - 1) : 0.5f;
        batch.Circle(w.a + (w.b - w.a) * t, w.across * 0.45f, 0, dot, dot);
    }
}

void PaintGlowingWall(ShapeBatch& batch, const PieceSpot& s) {
    // The halo reaches past the wall's own box on each side: a wall 10 thick gets a glow of 6 and
    // a halo 22 thick. It is painted first so that the wall covers its middle.
    const float glow = std::max(2.0f, MinScale(s) * 0.6f);
    batch.Box(s.Placement(), {s.sx * 0.5f + glow, s.sy * 0.5f + glow}, glow * 1.5f, 0,
              Faded(s.color, 0.22f * s.alpha), s.color);
    LookRegistry::PaintPlainBox(batch, s);
}

// A piece drawn inside a picture's rectangle: its centre and size in units of the picture's half
// height.
PieceSpot InPicture(const PictureSpot& p, Vec2 centre, Vec2 size, float degrees = 0) {
    // The offset follows the picture's unturned axes; only the piece itself is turned by degrees.
    // The y axis is derived from x by a quarter turn, so the two stay perpendicular. A half height
    // of 50 makes a size of 1.3 come out as 65 pixels, with 25 pixels per unit for painters that
    // size details by it.
    const float unit = p.half.y, turn = degrees * Quat::kDegToRad;
    PieceSpot s;
    s.ux = p.at.axisX * std::cos(turn) + p.at.axisY * std::sin(turn);
    s.uy = {-s.ux.y, s.ux.x};
    s.centre = p.at.centre + (p.at.axisX * centre.x + p.at.axisY * centre.y) * unit;
    s.sx = size.x * unit;
    s.sy = size.y * unit;
    s.color = p.color;
    s.alpha = p.color.a;
    s.pixelsPerUnit = unit * 0.5f;
    return s;
}

void PaintCupPicture(ShapeBatch& batch, const PictureSpot& p, const PiecePainter& wall) {
    const ColorRgba inside = Faded(kCupInside, p.color.a);
    // Spans 0.65 either side, just under the side walls, whose inner edges are at 0.64, so no gap
    // shows. Its top at 0.55 stays below the rims at 0.75.
    const PieceSpot back = InPicture(p, {0, -0.05f}, {1.3f, 1.2f});
    batch.Box(back.Placement(), {back.sx * 0.5f, back.sy * 0.5f}, 0, 0, inside, inside);
    wall(batch, InPicture(p, {-0.72f, 0}, {0.16f, 1.5f}));
    wall(batch, InPicture(p, {0.72f, 0}, {0.16f, 1.5f}));
    wall(batch, InPicture(p, {0, -0.67f}, {1.6f, 0.16f}));
}

void PaintLinePicture(ShapeBatch& batch, const PictureSpot& p, std::string_view pattern) {
    LineSpot line;
    // Both offsets scale with the half height, so the slope is the same in a wide picture as in a
    // square one.
    line.a = p.at.centre + (p.at.axisX * -0.7f + p.at.axisY * -0.55f) * p.half.y;
    line.b = p.at.centre + (p.at.axisX * 0.7f + p.at.axisY * 0.55f) * p.half.y;
    line.radius = std::max(1.5f, p.half.y * 0.14f);
    line.color = p.color;
    line.pattern = pattern;
    PaintPatternedLine(batch, line);
}

void AddLook(LookRegistry& looks, const std::string& name, const PiecePainter& paint, Vec2 size,
             float degrees = 0, Vec2 centre = {}) {
    // The size, tilt and offset apply to the picture alone; the mesh takes its placement from the
    // spot it is given.
    looks.AddMesh(name, {paint});
    looks.AddPicture("shop-" + name, [paint, size, degrees, centre](ShapeBatch& batch, const PictureSpot& p) {
        paint(batch, InPicture(p, centre, size, degrees));
    });
}

} // namespace

bool KnowsLinePattern(std::string_view pattern) {
    return std::find(kLinePatterns.begin(), kLinePatterns.end(), pattern) != kLinePatterns.end();
}

// A name without a branch here is painted plain, so a new pattern needs both a branch and an entry
// in kLinePatterns.
void PaintPatternedLine(ShapeBatch& batch, const LineSpot& s) {
    const float r = s.radius;
    const float length = Vec2::Distance(s.a, s.b);
    if (s.pattern == "dots") {
        // Beads on a thread.
        batch.Capsule(s.a, s.b, std::max(0.75f, r * 0.3f), 0, Shade(s.color, 0.7f), s.color);
        const float step = std::max(r * 2.6f, 2.0f);
        // Beads are spread from end to end as on the dotted wall: length 100 and radius 5 give a
        // step of 13 and 8 beads. A line shorter than one step gets a single bead at its start.
        const int beads = static_cast<int>(length / step) + 1;
        for (int i = 0; i < beads; ++i) {
            const float t = beads > 1 ? static_cast<float>(i) / static_cast<float>(beads - 1) : 0.0f;
            batch.Circle(s.a + (s.b - s.a) * t, r * 1.05f, std::max(1.0f, r * 0.2f), s.color,
                         Shade(s.color, 0.7f));
        }
    } else if (s.pattern == "rope") {
        batch.Capsule(s.a, s.b, r, std::max(1.0f, r * 0.22f), Shade(s.color, 0.8f), Shade(s.color, 0.55f));
        batch.Dashes(s.a, s.b, r * 0.55f, 0, std::max(r * 2.2f, 2.0f), Lighter(s.color, 0.35f));
    } else if (s.pattern == "neon") {
        // Widest and faintest first, narrowing to a white core. The glow spreads to 2.4 times the
        // line's radius, beyond its nominal width.
        batch.Capsule(s.a, s.b, r * 2.4f, 0, Faded(s.color, 0.18f), s.color);
        batch.Capsule(s.a, s.b, r * 1.5f, 0, Faded(s.color, 0.3f), s.color);
        batch.Capsule(s.a, s.b, r * 0.85f, 0, Lighter(s.color, 0.35f), s.color);
        batch.Capsule(s.a, s.b, std::max(0.75f, r * 0.3f), 0, Faded(kWhite, s.color.a), kWhite);
    } else if (s.pattern == "candy") {
        const ColorRgba white = Faded(kWhite, s.color.a);
        batch.Capsule(s.a, s.b, r, std::max(1.0f, r * 0.22f), white, Shade(s.color, 0.75f));
        batch.Dashes(s.a, s.b, r * 0.75f, 0, std::max(r * 3.0f, 3.0f), s.color);
    } else {
        LookRegistry::PaintPlainLine(batch, s);
    }
}

void RegisterStyleLooks(LookRegistry& looks, const GamePictures& pictures) {
    const Vec2 ball{1.3f, 1.3f};
    AddLook(looks, "ball-stripe", PaintStripedBall, ball, 30);
    AddLook(looks, "ball-eye", PaintEyeBall, ball);
    AddLook(looks, "ball-ring", PaintRingBall, ball);
    AddLook(looks, "ball-star", StarBallPainter(pictures.star), ball);
    // The plain ones, as the shop shows them.
    looks.AddPicture("shop-circle", [](ShapeBatch& batch, const PictureSpot& p) {
        PaintBall(batch, InPicture(p, {}, {1.3f, 1.3f}));
    });
    // The pivot sits low because the barrel extends from it: tilted 20 degrees towards +x, its
    // muzzle ends near (0.53, 0.72) in half heights, inside the picture.
    const Vec2 cannon{1.1f, 1.5f}, cannonAt{0.1f, -0.45f};
    looks.AddPicture("shop-cannon", [cannon, cannonAt](ShapeBatch& batch, const PictureSpot& p) {
        PaintCannon(batch, InPicture(p, cannonAt, cannon, -20));
    });
    AddLook(looks, "cannon-bands", PaintBandedCannon, cannon, -20, cannonAt);
    AddLook(looks, "cannon-rocket", PaintRocketCannon, cannon, -20, cannonAt);
    AddLook(looks, "cannon-star", StarCannonPainter(pictures.star), cannon, -20, cannonAt);
    AddLook(looks, "cannon-stripes", PaintStripedCannon, cannon, -20, cannonAt);

    // An empty name means the plain box: it adds no mesh, only the picture "shop-cup-box". The
    // stored painter is a copy, while looks is held by reference only for the calls below.
    const auto cupLook = [&looks](const std::string& wall, const PiecePainter& paint) {
        if (!wall.empty()) looks.AddMesh(wall, {paint});
        looks.AddPicture(
            "shop-cup-" + (wall.empty() ? std::string("box") : wall),
            [paint](ShapeBatch& batch, const PictureSpot& p) { PaintCupPicture(batch, p, paint); });
    };
    cupLook("", LookRegistry::PaintPlainBox);
    cupLook("wall-gold", PaintGoldWall);
    cupLook("wall-stripes", PaintStripedWall);
    cupLook("wall-dots", PaintDottedWall);
    cupLook("wall-glow", PaintGlowingWall);

    for (const std::string_view pattern : kLinePatterns) {
        const std::string name =
            "shop-line-" + (pattern.empty() ? std::string("plain") : std::string(pattern));
        // Capturing the view is enough, since it points at a string literal in kLinePatterns,
        // which lasts as long as the program.
        looks.AddPicture(name, [pattern](ShapeBatch& batch, const PictureSpot& p) {
            PaintLinePicture(batch, p, pattern);
        });
    }
}

} // namespace brimful

/*
 * Paints the pencil, the finger marker and the drawn line out of simple shapes, and hands those
 * painters to the look registry. RegisterToolLooks is the one way in, since the painters are
 * private to this file. They keep no state between calls: a picture follows from the spot passed
 * in and the constants below.
 */
#include "look/ToolLooks.h"

#include <algorithm>

#include "input/SplineLine.h"
#include "look/StyleLooks.h"
#include "platform/gl/draw/Colors.h"
#include "platform/gl/draw/LookRegistry.h"

namespace brimful {

namespace {

constexpr ColorRgba kPencilBody{1.0f, 0.8f, 0.3f, 1};
constexpr ColorRgba kPencilWood{0.98f, 0.86f, 0.68f, 1};
constexpr ColorRgba kPencilLead{0.2f, 0.2f, 0.28f, 1};
constexpr ColorRgba kPencilEraser{1.0f, 0.55f, 0.65f, 1};

// Tip at the node, body leaning up and to the right.
void PaintPencil(ShapeBatch& batch, const PieceSpot& s) {
    // The sum of the two axes points along their diagonal: (1, 0) and (0, 1) give about (0.71,
    // 0.71). Axes that cancel out have no direction, so the fallback stands in.
    const Vec2 along = (s.ux + s.uy).NormalisedOr({0.7071f, 0.7071f});
    const Vec2 across{-along.y, along.x};
    const float len = std::min(s.sx, s.sy);
    const float w = len * 0.11f;
    // Places are fractions of len from the centre: with len 2, 0.55 lies 1.1 units up the pencil.
    const auto at = [&](float t) { return s.centre + along * (t * len); };
    const ShapePlacement body{at(0.55f), along, across};
    batch.Capsule(at(0.06f), at(0.22f), w * 0.55f, 0, Faded(kPencilWood, s.alpha), kPencilWood);
    batch.Circle(at(0.02f), w * 0.35f, 0, Faded(kPencilLead, s.alpha), kPencilLead);
    batch.Box(body, {len * 0.33f, w}, w * 0.3f, std::max(1.0f, w * 0.18f), Faded(kPencilBody, s.alpha),
              Faded(Shade(kPencilBody, 0.8f), s.alpha));
    batch.Box({at(0.92f), along, across}, {len * 0.07f, w}, w * 0.5f, 0, Faded(kPencilEraser, s.alpha),
              kPencilEraser);
}

// A tap marker: a soft ring round a solid dot.
void PaintFinger(ShapeBatch& batch, const PieceSpot& s) {
    const float r = std::min(s.sx, s.sy) * 0.5f;
    batch.Circle(s.centre, r, std::max(1.5f, r * 0.16f), Faded(s.color, 0.18f), Faded(s.color, 0.85f));
    batch.Circle(s.centre, r * 0.46f, std::max(1.0f, r * 0.06f), s.color, Shade(s.color, 0.8f));
}

void PaintLine(ShapeBatch& batch, const LineSpot& s) {
    if (SplineLine::IsParked(s.worldA)) return;
    PaintPatternedLine(batch, s);
}

} // namespace

void RegisterToolLooks(LookRegistry& looks) {
    looks.AddSprite("pencil", {PaintPencil, LookBand::OverLines});
    // The drawing scene's pencil is a plain bar, above the lines like the sprite.
    looks.AddMesh("pencil", {LookRegistry::PaintPlainBox, LookBand::OverLines});
    // One painter serves both kinds, so a finger looks the same as a mesh or a sprite.
    looks.AddMesh("finger", {PaintFinger, LookBand::OverLines});
    looks.AddSprite("finger", {PaintFinger, LookBand::OverLines});
    looks.SetLine(PaintLine);
}

} // namespace brimful

#pragma once

#include "platform/gl/draw/LookRegistry.h"

namespace brimful {

// The painters of the pieces as they look in play, shared by the meshes and the cards that show
// them. Each draws in the spot's unit box (a piece's mesh spans -0.5..0.5 on both axes).
void PaintBall(ShapeBatch& batch, const PieceSpot& s);
PiecePainter SawPainter(PictureId saw);
void PaintCup(ShapeBatch& batch, const PieceSpot& s);
// Pivot at the origin, barrel along +y.
void PaintCannon(ShapeBatch& batch, const PieceSpot& s);
void PaintRail(ShapeBatch& batch, const PieceSpot& s);
void PaintPad(ShapeBatch& batch, const PieceSpot& s);
void PaintPadPlate(ShapeBatch& batch, const PieceSpot& s);
void PaintOneWay(ShapeBatch& batch, const PieceSpot& s);
void PaintChevrons(ShapeBatch& batch, const PieceSpot& s);
void PaintPortal(ShapeBatch& batch, const PieceSpot& s);
void PaintPortalExit(ShapeBatch& batch, const PieceSpot& s);
void PaintFan(ShapeBatch& batch, const PieceSpot& s);
void PaintFanBlades(ShapeBatch& batch, const PieceSpot& s);
void PaintFanStream(ShapeBatch& batch, const PieceSpot& s);

} // namespace brimful

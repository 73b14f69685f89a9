#pragma once

#include <array>
#include <string_view>

#include "look/PictureLooks.h"

namespace brimful {

class LookRegistry;
class ShapeBatch;
struct PieceSpot;

// Saws turn by themselves at this rate on top of their node's rotation.
inline constexpr float kSawDegreesPerSecond = -220.0f;

// The pictures of the pieces as the introduction cards show them, each drawn by the pieces' own
// painters on the interface.
inline constexpr std::array<std::string_view, 8> kPieceCardPictures{
    "piece-gate",       "piece-hidden-gate", "piece-moving-gate", "piece-saw",
    "piece-moving-saw", "piece-wall",        "piece-cups",        "piece-cannons"};

// Registers the meshes of the level's pieces: balls ("circle"), saws, cups, cannons, rails and stars,
// the world sprites of stars and dots, and the pieces' card pictures.
void RegisterPieceLooks(LookRegistry& looks, const GamePictures& pictures);

// The plain ball and cannon, for looks drawn over them.
void PaintBall(ShapeBatch& batch, const PieceSpot& spot);
void PaintCannon(ShapeBatch& batch, const PieceSpot& spot);

} // namespace brimful

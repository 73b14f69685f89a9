#pragma once

#include "look/PictureLooks.h"

namespace brimful {

class LookRegistry;

// Registers the moving pictures of the new-piece cards, one for each kind of piece (kPieceKinds),
// drawn by the pieces' own painters on the interface. A card reads its image's fill amount as the
// phase of its loop (PieceCardMotion); a fill of 1 is its still picture, the story's moment with
// the balls' way there traced.
void RegisterPieceCards(LookRegistry& looks, const GamePictures& pictures);

} // namespace brimful

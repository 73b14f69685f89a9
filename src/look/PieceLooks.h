#pragma once

#include "look/PictureLooks.h"

namespace brimful {

class LookRegistry;

// Saws turn by themselves at this rate on top of their node's rotation.
inline constexpr float kSawDegreesPerSecond = -220.0f;

// Registers the meshes of the level's pieces: balls ("circle"), saws, cups, cannons, rails, stars,
// pads, one-way gates, portals and fans, the world sprites of stars and dots, and the pieces' card
// pictures.
void RegisterPieceLooks(LookRegistry& looks, const GamePictures& pictures);

} // namespace brimful

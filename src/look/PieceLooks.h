#pragma once

#include "look/PictureLooks.h"

namespace brimful {

class LookRegistry;

// Saws turn by themselves at this rate on top of their node's rotation.
inline constexpr float kSawDegreesPerSecond = -220.0f;

// Registers the meshes of the level's pieces: balls ("circle"), saws, cups, cannons, rails and stars,
// and the world sprites of stars and dots.
void RegisterPieceLooks(LookRegistry& looks, const GamePictures& pictures);

} // namespace brimful

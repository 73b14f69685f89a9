#pragma once

#include "platform/gl/draw/PictureAtlas.h"

namespace brimful {

class LookRegistry;

// The baked pictures the pieces draw with as well.
struct GamePictures {
    PictureId star;
    PictureId saw;
};

// Bakes the game's pictures into the atlas and registers the named ones (icons, the star, the
// circle, the button panel) as pictures sprites and images can show.
GamePictures RegisterPictureLooks(LookRegistry& looks);

} // namespace brimful

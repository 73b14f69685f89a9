/*
 * Fills a caller's registry with the game's looks, or hands out one shared constant registry.
 */
#include "look/GameLooks.h"

#include "look/FlagLooks.h"
#include "look/PictureLooks.h"
#include "look/PieceLooks.h"
#include "look/StyleLooks.h"
#include "look/ToolLooks.h"
#include "platform/gl/draw/LookRegistry.h"

namespace brimful {

void RegisterGameLooks(LookRegistry& looks) {
    // Comes first because the piece and style looks need the picture ids it returns.
    const GamePictures pictures = RegisterPictureLooks(looks);
    RegisterFlagLooks(looks);
    RegisterPieceLooks(looks, pictures);
    RegisterToolLooks(looks);
    RegisterStyleLooks(looks, pictures);
}

const LookRegistry& GameLooks() {
    // Filled on the first call only; the reference stays valid until program exit.
    static const LookRegistry looks = [] {
        LookRegistry registry;
        RegisterGameLooks(registry);
        return registry;
    }();
    return looks;
}

} // namespace brimful

#pragma once

namespace brimful {

class LookRegistry;

// Registers every look of the game: its pieces, pictures, flags and drawing tools. Called once for
// each renderer, before it starts.
void RegisterGameLooks(LookRegistry& looks);

// The game's looks, registered once, for checks that need only their names.
const LookRegistry& GameLooks();

} // namespace brimful

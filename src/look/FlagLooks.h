#pragma once

namespace brimful {

class LookRegistry;

// Registers the leaderboard's flags ("flag-01" to "flag-12") as pictures.
void RegisterFlagLooks(LookRegistry& looks);

} // namespace brimful

#pragma once

namespace brimful {

class LookRegistry;

// Registers the looks of drawing: the pencil and the tutorial's finger (over the lines they draw) and
// the drawn line itself, which shows nothing while it waits in the pool.
void RegisterToolLooks(LookRegistry& looks);

} // namespace brimful

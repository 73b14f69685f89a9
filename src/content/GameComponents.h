#pragma once

#include "platform/content/ComponentRegistry.h"

namespace brimful {

// Every component type the game's content may name.
const ComponentRegistry& GameComponents();

} // namespace brimful

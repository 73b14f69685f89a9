#pragma once

#include "platform/ContentReport.h"

namespace brimful {

class LookRegistry;
class Scene;

// A mesh or sprite named in content must have a look: a misspelt name is a fault at its field, not a
// plain box on screen.
void CheckLookNames(const Scene& scene, const ContentOrigins& origins, const LookRegistry& looks,
                    ContentReport& report);
// The same against the game's own looks.
void CheckGameLookNames(const Scene& scene, const ContentOrigins& origins, ContentReport& report);

} // namespace brimful

// The baking tool's own atlas source: nothing baked yet, so it bakes.
#include "platform/gl/GlyphAtlas.h"

namespace brimful {
BakedGlyphAtlasBytes BakedGlyphAtlas() {
    return {};
}
} // namespace brimful

// The web game's baked atlas: the file the build packed beside the font (GlyphAtlasFile), read once.
// Without it the renderer bakes the atlas itself, more slowly, and the game still starts.
#include <fstream>
#include <iterator>

#include "app/web/GlyphAtlasFile.h"
#include "platform/gl/GlyphAtlas.h"

namespace brimful {

BakedGlyphAtlasBytes BakedGlyphAtlas() {
    static const std::vector<std::uint8_t> atlas = [] {
        std::ifstream in("/fonts/brimful.atlas", std::ios::binary);
        return GlyphAtlasFile::Decode(
            std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }();
    if (atlas.empty()) return {};
    return {atlas.data(), atlas.size()};
}

} // namespace brimful

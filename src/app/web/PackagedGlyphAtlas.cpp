// The web game's baked atlas: the file the build packed beside the font (GlyphAtlasFile), read once.
// Without it the renderer bakes the atlas itself, more slowly, and the game still starts.
#include <fstream>

#include "app/web/GlyphAtlasFile.h"
#include "platform/gl/GlyphAtlas.h"

namespace brimful {

BakedGlyphAtlasBytes BakedGlyphAtlas() {
    static const std::vector<std::uint8_t> atlas = [] {
        // Read whole, in one call: byte by byte through the stream takes a noticeable part of the start.
        std::ifstream in("/fonts/brimful.atlas", std::ios::binary | std::ios::ate);
        if (!in) return std::vector<std::uint8_t>();
        std::vector<std::uint8_t> file(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
        return in ? GlyphAtlasFile::Decode(file) : std::vector<std::uint8_t>();
    }();
    if (atlas.empty()) return {};
    return {atlas.data(), atlas.size()};
}

} // namespace brimful

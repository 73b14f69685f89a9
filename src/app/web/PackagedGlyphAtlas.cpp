// The web game's baked atlas: the file the build packed beside the font (GlyphAtlasFile), read once.
// Without it the renderer bakes the atlas itself, more slowly, and the game still starts.
#include <cstdio>
#include <memory>

#include "app/web/GlyphAtlasFile.h"
#include "platform/gl/GlyphAtlas.h"

namespace brimful {

BakedGlyphAtlasBytes BakedGlyphAtlas() {
    static const std::vector<std::uint8_t> atlas = [] {
        // Read whole, in one call (byte by byte takes a noticeable part of the start), with C's files:
        // the web build links no iostreams.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen("/fonts/brimful.atlas", "rb"),
                                                                 &std::fclose);
        if (!in || std::fseek(in.get(), 0, SEEK_END) != 0) return std::vector<std::uint8_t>();
        const long size = std::ftell(in.get());
        if (size <= 0 || std::fseek(in.get(), 0, SEEK_SET) != 0) return std::vector<std::uint8_t>();
        std::vector<std::uint8_t> file(static_cast<std::size_t>(size));
        const bool whole = std::fread(file.data(), 1, file.size(), in.get()) == file.size();
        return whole ? GlyphAtlasFile::Decode(file) : std::vector<std::uint8_t>();
    }();
    if (atlas.empty()) return {};
    return {atlas.data(), atlas.size()};
}

} // namespace brimful

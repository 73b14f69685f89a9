#pragma once

#include <cstdint>
#include <vector>

namespace brimful {

// The glyph atlas as the web build ships it: a file in the page's package rather than bytes compiled
// into the program, since a distance field compresses to far fewer bytes once each byte is stored as
// its difference from the one a row above (the atlas changes smoothly down its columns). Made by the
// build's packing tool, read back by the game when the renderer loads its font.
class GlyphAtlasFile {
public:
    // Serialised atlas bytes (GlyphAtlas::Serialize) stored for shipping, with rows of `stride` bytes.
    static std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& atlas, std::uint32_t stride);
    // The serialised bytes again; empty when the file is not one that Encode wrote.
    static std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& file);
};

} // namespace brimful

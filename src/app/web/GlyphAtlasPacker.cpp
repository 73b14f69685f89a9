// brimful-pack-glyphs FONT OUT: bakes the glyph atlas of a TrueType font as the game does at start and
// writes it as the web build ships it (GlyphAtlasFile), so the page starts without baking.

#include <cstdio>
#include <fstream>
#include <string>

#include "app/web/GlyphAtlasFile.h"
#include "platform/gl/GlyphAtlas.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: brimful-pack-glyphs FONT OUT\n");
        return 2;
    }
    brimful::GlyphAtlas atlas;
    std::string error;
    if (!atlas.Load(argv[1], error, true)) {
        std::fprintf(stderr, "brimful-pack-glyphs: %s\n", error.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> bytes =
        brimful::GlyphAtlasFile::Encode(atlas.Serialize(), static_cast<std::uint32_t>(atlas.Width()));
    if (brimful::GlyphAtlasFile::Decode(bytes) != atlas.Serialize()) {
        std::fprintf(stderr, "brimful-pack-glyphs: the packed atlas does not read back\n");
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "brimful-pack-glyphs: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

// brimful-bake-glyphs FONT OUT.cpp: bakes the glyph atlas of a TrueType font as the game does at
// start, and writes it as a C++ source that the build compiles into the game, so the game starts
// without baking. The game takes the baked atlas only for the same font bytes and sizes.

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/gl/GlyphAtlas.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: brimful-bake-glyphs FONT OUT.cpp\n");
        return 2;
    }
    brimful::GlyphAtlas atlas;
    std::string error;
    if (!atlas.Load(argv[1], error, true)) {
        std::fprintf(stderr, "brimful-bake-glyphs: %s\n", error.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> bytes = atlas.Serialize();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << "// The glyph atlas of " << argv[1] << ", baked by brimful-bake-glyphs when the game was built.\n"
        << "#include \"platform/gl/GlyphAtlas.h\"\n\nnamespace brimful {\nnamespace {\n"
        << "alignas(8) const std::uint8_t kBaked[] = {\n";
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out << static_cast<unsigned>(bytes[i]) << (i % 32 == 31 ? ",\n" : ",");
    out << "};\n} // namespace\n\nBakedGlyphAtlasBytes BakedGlyphAtlas() { return {kBaked, sizeof kBaked}; "
           "}\n\n"
        << "} // namespace brimful\n";
    if (!out) {
        std::fprintf(stderr, "brimful-bake-glyphs: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

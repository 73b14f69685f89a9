#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Vec.h"

namespace brimful {

// A font's glyphs rasterised once as signed-distance bitmaps into one atlas image, with the
// metrics to lay text out. Sizes are atlas pixels at the baked size; the texture lives elsewhere.
class GlyphAtlas {
public:
    struct Glyph {
        Vec2 uvMin, uvMax; // atlas rectangle, v down; empty for glyphs without ink (space)
        Vec2 offset;       // from the pen on the baseline to the quad's bottom-left, y up
        Vec2 size;         // quad size; zero for glyphs without ink
        float advance = 0;
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Reads a TrueType file and takes the atlas baked into the program when it was built from the
    // same font bytes and sizes; otherwise bakes Latin text and a few symbols now. False with a
    // reason when the file is no font. With bakeNow the baked atlas is never used.
    bool Load(const std::string& fontPath, std::string& error, bool bakeNow = false);
    bool IsLoaded() const { return m_Font != nullptr; }
    // Whether the glyphs came from the atlas baked at build time.
    bool CameBaked() const { return m_CameBaked; }

    // The atlas (metrics, glyphs, pixels) as bytes, headed by the fingerprint of the font and sizes
    // it was baked from; what the build compiles into the program.
    std::vector<std::uint8_t> Serialize() const;
    // A fingerprint of a font's bytes and the sizes and characters the atlas bakes.
    static std::uint64_t Fingerprint(const std::vector<unsigned char>& fontBytes);

    // The glyph of a code point; characters the font lacks show as '?'.
    const Glyph& Find(char32_t codepoint) const;
    float Kerning(char32_t left, char32_t right) const;
    // Width of one line of UTF-8 text at the baked size.
    float MeasureLine(std::string_view utf8) const;

    // The size the glyphs were baked at: ascent minus descent.
    float PixelHeight() const { return m_PixelHeight; }
    float Ascent() const { return m_Ascent; }
    float Descent() const { return m_Descent; } // negative
    float LineHeight() const { return m_LineHeight; }
    float CapHeight() const { return m_CapHeight; }
    // Distance-field units (0..1 of the texture value) per atlas pixel.
    float DistanceScale() const { return m_DistanceScale; }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }

    // Reads the code point starting at index and moves index past it; bad bytes read as U+FFFD.
    static char32_t DecodeNext(std::string_view utf8, std::size_t& index);

private:
    struct FontData;
    void Bake();
    bool ReadBaked(const std::uint8_t* bytes, std::size_t size, std::uint64_t fingerprint);
    struct Entry {
        char32_t codepoint;
        Glyph glyph;
    };
    const Glyph* Lookup(char32_t codepoint) const;

    std::unique_ptr<FontData> m_Font;
    std::vector<Glyph> m_Latin;  // code points 0..255; advance < 0 marks a missing one
    std::vector<Entry> m_Others; // sorted by code point
    Glyph m_Fallback;
    float m_PixelHeight = 0, m_Ascent = 0, m_Descent = 0, m_LineHeight = 0, m_CapHeight = 0;
    float m_Scale = 0, m_DistanceScale = 0;
    int m_Width = 0, m_Height = 0;
    std::vector<std::uint8_t> m_Pixels;
    bool m_CameBaked = false;
};

// The atlas baked when the program was built (GlyphAtlas::Serialize's bytes); empty where none was.
// Defined by the build's generated source, or by the baking tool's own stand-in.
struct BakedGlyphAtlasBytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};
BakedGlyphAtlasBytes BakedGlyphAtlas();

} // namespace brimful

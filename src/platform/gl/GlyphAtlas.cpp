/*
 * Turns a TrueType font into one single-channel distance-field image plus the metrics for laying
 * out text. Load reads the font file, then fills the atlas members either through ReadBaked, from
 * bytes compiled into the program, or through Bake, which rasterises the glyphs. Serialize and
 * ReadBaked walk the same members in the same order, so a change to one needs the same change in
 * the other. The parsed font stays in m_Font even when the baked bytes are used, because Kerning
 * still asks it for pairs.
 */
#include "platform/gl/GlyphAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace brimful {

namespace {

// These constants go into Fingerprint, so changing one makes an atlas baked with the old value
// fail the match and be baked again.
constexpr float kBakedPixelHeight = 48.0f;
constexpr int kPadding = 8; // distance field reach around each glyph, atlas pixels
constexpr unsigned char kOnEdge = 128;
constexpr float kDistancePerPixel = 16.0f; // texture steps per atlas pixel: 8 pixels span 128 steps
constexpr int kAtlasWidth = 1024;
constexpr int kGap = 1;

// Symbols the game's texts may use beyond Latin letters.
constexpr char32_t kExtraSymbols[] = {0x2022, 0x2026, 0x2190, 0x2192, 0x2605, 0x2606, 0x2713, 0x2715, 0x266A};

// Code points 127 to 159 are control codes and are skipped. The list has 95 + 96 + 128 + 9 = 328
// entries, which ReadBaked also uses as an upper bound for its entry count.
std::vector<char32_t> BakedCodepoints() {
    std::vector<char32_t> codepoints;
    for (char32_t c = 32; c < 127; ++c) codepoints.push_back(c);
    for (char32_t c = 160; c < 256; ++c) codepoints.push_back(c);
    for (char32_t c = 0x100; c < 0x180; ++c) codepoints.push_back(c);
    codepoints.insert(codepoints.end(), std::begin(kExtraSymbols), std::end(kExtraSymbols));
    return codepoints;
}

// FNV-1a, 64 bits: a fingerprint, not a defence.
struct Fnv {
    std::uint64_t value = 14695981039346656037ull;
    // Hashes the object's raw bytes, so T must have no padding, whose contents could change the
    // result.
    template <class T> void Add(const T& v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        for (std::size_t i = 0; i < sizeof(T); ++i) value = (value ^ b[i]) * 1099511628211ull;
    }
};

// Bytes written and read in the machine's own order: the baked atlas is made and used by one build.
class ByteWriter {
public:
    template <class T> void Put(const T& v) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
        bytes.insert(bytes.end(), b, b + sizeof(T));
    }
    std::vector<std::uint8_t> bytes;
};

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    template <class T> bool Get(T& v) {
        // m_At never passes m_Size, so this subtraction cannot wrap, whereas m_At plus a large
        // count could. A failed read leaves the position and the output as they were.
        if (m_Size - m_At < sizeof(T)) return false;
        std::memcpy(&v, m_Data + m_At, sizeof(T));
        m_At += sizeof(T);
        return true;
    }
    bool Take(std::size_t count, std::vector<std::uint8_t>& out) {
        if (m_Size - m_At < count) return false;
        out.assign(m_Data + m_At, m_Data + m_At + count);
        m_At += count;
        return true;
    }
    bool AtEnd() const { return m_At == m_Size; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
};

} // namespace

// info keeps a pointer into bytes, so bytes must not grow or be replaced once stbtt_InitFont has
// run.
struct GlyphAtlas::FontData {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

GlyphAtlas::GlyphAtlas() = default;
// Defined here, where FontData is complete, because unique_ptr needs the full type to delete it.
GlyphAtlas::~GlyphAtlas() = default;

// Needs i < s.size(), and consumes at least one byte, so loops over text end. Example: E2 80 A2
// starts with cp = 2, becomes 0x80 after the second byte and 0x2022 after the third.
char32_t GlyphAtlas::DecodeNext(std::string_view s, std::size_t& i) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed but starts the next code point: C3 41
        // gives U+FFFD, then 'A'.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

std::uint64_t GlyphAtlas::Fingerprint(const std::vector<unsigned char>& fontBytes) {
    Fnv f;
    for (const unsigned char b : fontBytes) f.Add(b);
    f.Add(kBakedPixelHeight);
    f.Add(kPadding);
    f.Add(kOnEdge);
    f.Add(kDistancePerPixel);
    f.Add(kAtlasWidth);
    f.Add(kGap);
    for (const char32_t c : BakedCodepoints()) f.Add(c);
    return f.value;
}

// m_Font is replaced only after the new file has parsed, so a failed Load leaves an earlier font
// and its atlas in place.
bool GlyphAtlas::Load(const std::string& fontPath, std::string& error, bool bakeNow) {
    auto font = std::make_unique<FontData>();
    // C's files rather than a stream: the web build links no iostreams.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(fontPath.c_str(), "rb"),
                                                             &std::fclose);
    if (!in) {
        error = "cannot open font file " + fontPath;
        return false;
    }
    unsigned char chunk[16384];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;)
        font->bytes.insert(font->bytes.end(), chunk, chunk + got);
    // An empty file has no data to hand to stb, so it gets the offset -1 and takes the same error
    // path as a bad font.
    const int offset = font->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->bytes.data(), offset)) {
        error = "not a TrueType font: " + fontPath;
        return false;
    }
    // This moves the pointer, not the FontData, so the address held in info stays valid.
    m_Font = std::move(font);
    const BakedGlyphAtlasBytes baked = BakedGlyphAtlas();
    // The baked atlas stands only for the font and sizes it was made from.
    m_CameBaked =
        !bakeNow && baked.data != nullptr && ReadBaked(baked.data, baked.size, Fingerprint(m_Font->bytes));
    // Also repairs a ReadBaked that failed halfway, since Bake sets every member that it may have
    // written.
    if (!m_CameBaked) Bake();
    return true;
}

void GlyphAtlas::Bake() {
    const stbtt_fontinfo& info = m_Font->info;
    // The scale makes ascent minus descent 48 pixels. With ascent 1900, descent -500 and no line
    // gap it is 48 / 2400 = 0.02, giving an ascent of 38, a descent of -10 and a line height of
    // 48.
    m_Scale = stbtt_ScaleForPixelHeight(&info, kBakedPixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    m_Ascent = ascent * m_Scale;
    m_Descent = descent * m_Scale;
    m_LineHeight = (ascent - descent + lineGap) * m_Scale;
    m_PixelHeight = kBakedPixelHeight;
    m_DistanceScale = kDistancePerPixel / 255.0f;

    const std::vector<char32_t> codepoints = BakedCodepoints();
    // Glyphs are placed in a first pass and copied in a second, because the image height is known
    // only once all are placed. The bitmaps belong to stb until stbtt_FreeSDF.
    struct Baked {
        char32_t codepoint;
        unsigned char* bitmap;
        int w, h, xoff, yoff, x, y;
        float advance;
    };
    std::vector<Baked> baked;
    baked.reserve(codepoints.size());
    int penX = kGap, penY = kGap, shelf = 0;
    for (char32_t cp : codepoints) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 is the font's missing-glyph shape. Skipping it lets Lookup report the character
        // as absent, but a space is kept regardless for its advance.
        if (index == 0 && cp != ' ') continue;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        Baked b{cp, nullptr, 0, 0, 0, 0, 0, 0, advance * m_Scale};
        b.bitmap = stbtt_GetGlyphSDF(&info, m_Scale, index, kPadding, kOnEdge, kDistancePerPixel, &b.w, &b.h,
                                     &b.xoff, &b.yoff);
        if (b.bitmap != nullptr) {
            // Glyphs fill rows from the left, and a row is as tall as its tallest glyph. At penX
            // 1000 a glyph 60 wide would need 1061 of 1024 texels, so it opens a new row.
            if (penX + b.w + kGap > kAtlasWidth) {
                penX = kGap;
                penY += shelf + kGap;
                shelf = 0;
            }
            b.x = penX;
            b.y = penY;
            penX += b.w + kGap;
            shelf = std::max(shelf, b.h);
        }
        baked.push_back(b);
    }
    m_Width = kAtlasWidth;
    // Doubles to the first power of two that holds the rows: 361 needed texels give 512.
    m_Height = 1;
    while (m_Height < penY + shelf + kGap) m_Height *= 2;
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), 0);

    // The advance of -1 marks a slot as missing until a glyph overwrites it.
    m_Latin.assign(256, Glyph{{}, {}, {}, {}, -1.0f});
    m_Others.clear();
    for (const Baked& b : baked) {
        Glyph g;
        g.advance = b.advance;
        if (b.bitmap != nullptr) {
            for (int row = 0; row < b.h; ++row)
                std::memcpy(&m_Pixels[static_cast<std::size_t>(b.y + row) * m_Width + b.x],
                            b.bitmap + static_cast<std::ptrdiff_t>(row) * b.w, static_cast<std::size_t>(b.w));
            stbtt_FreeSDF(b.bitmap, nullptr);
            g.uvMin = {static_cast<float>(b.x) / m_Width, static_cast<float>(b.y) / m_Height};
            g.uvMax = {static_cast<float>(b.x + b.w) / m_Width, static_cast<float>(b.y + b.h) / m_Height};
            // stb's yoff runs down from the baseline to the bitmap's top, while offset runs up to
            // its bottom. A yoff of -40 with height 50 gives 40 - 50 = -10, ten pixels below the
            // baseline.
            g.offset = {static_cast<float>(b.xoff), static_cast<float>(-b.yoff - b.h)};
            g.size = {static_cast<float>(b.w), static_cast<float>(b.h)};
        }
        if (b.codepoint < 256)
            m_Latin[b.codepoint] = g;
        else
            m_Others.push_back({b.codepoint, g});
    }
    // Lookup's binary search relies on this order, whatever order kExtraSymbols is written in.
    std::sort(m_Others.begin(), m_Others.end(),
              [](const Entry& a, const Entry& b) { return a.codepoint < b.codepoint; });

    // Must follow the sort and the filling of m_Latin. A font without '?' leaves an empty glyph
    // with no advance.
    const Glyph* question = Lookup('?');
    m_Fallback = question ? *question : Glyph{};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBox(&m_Font->info, 'H', &x0, &y0, &x1, &y1);
    m_CapHeight = y1 * m_Scale;
}

std::vector<std::uint8_t> GlyphAtlas::Serialize() const {
    ByteWriter w;
    w.Put(m_Font ? Fingerprint(m_Font->bytes) : std::uint64_t{0});
    for (const float v :
         {m_PixelHeight, m_Ascent, m_Descent, m_LineHeight, m_CapHeight, m_Scale, m_DistanceScale})
        w.Put(v);
    w.Put(m_Width);
    w.Put(m_Height);
    w.Put(static_cast<std::uint32_t>(m_Others.size()));
    for (const Glyph& g : m_Latin) w.Put(g);
    for (const Entry& e : m_Others) w.Put(e);
    w.Put(m_Fallback);
    w.bytes.insert(w.bytes.end(), m_Pixels.begin(), m_Pixels.end());
    // A member of a local is not moved implicitly on return, so without std::move the whole image
    // would be copied.
    return std::move(w.bytes);
}

// Returns false on a mismatch or malformed data. Past the fingerprint check members may already be
// partly overwritten, so the caller must then run Bake.
bool GlyphAtlas::ReadBaked(const std::uint8_t* bytes, std::size_t size, std::uint64_t fingerprint) {
    ByteReader r(bytes, size);
    std::uint64_t bakedFrom = 0;
    if (!r.Get(bakedFrom) || bakedFrom != fingerprint) return false;
    bool ok = true;
    for (float* v :
         {&m_PixelHeight, &m_Ascent, &m_Descent, &m_LineHeight, &m_CapHeight, &m_Scale, &m_DistanceScale})
        ok = ok && r.Get(*v);
    std::uint32_t others = 0;
    // The sizes are checked before they are used, so a wrong count cannot ask for a huge
    // allocation and a negative side cannot turn into a huge unsigned one.
    ok = ok && r.Get(m_Width) && r.Get(m_Height) && r.Get(others) && m_Width > 0 && m_Height > 0 &&
         others <= BakedCodepoints().size();
    if (!ok) return false;
    m_Latin.assign(256, Glyph{});
    m_Others.assign(others, Entry{});
    for (Glyph& g : m_Latin) ok = ok && r.Get(g);
    for (Entry& e : m_Others) ok = ok && r.Get(e);
    // Leftover bytes count as failure too, since they mean the layout differs from what was read.
    ok = ok && r.Get(m_Fallback) &&
         r.Take(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), m_Pixels) &&
         r.AtEnd();
    return ok;
}

// Returns null for a character without a glyph, and before loading. The pointer lasts until the
// tables are next refilled.
const GlyphAtlas::Glyph* GlyphAtlas::Lookup(char32_t cp) const {
    if (cp < 256) {
        if (m_Latin.empty() || m_Latin[cp].advance < 0) return nullptr;
        return &m_Latin[cp];
    }
    const auto it = std::lower_bound(m_Others.begin(), m_Others.end(), cp,
                                     [](const Entry& e, char32_t c) { return e.codepoint < c; });
    return it != m_Others.end() && it->codepoint == cp ? &it->glyph : nullptr;
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(char32_t codepoint) const {
    const Glyph* g = Lookup(codepoint);
    return g ? *g : m_Fallback;
}

float GlyphAtlas::Kerning(char32_t left, char32_t right) const {
    if (!m_Font) return 0;
    return stbtt_GetCodepointKernAdvance(&m_Font->info, static_cast<int>(left), static_cast<int>(right)) *
           m_Scale;
}

// Stops at the first newline. A previous of 0 means there is no left neighbour yet, so the first
// character gets no kerning.
float GlyphAtlas::MeasureLine(std::string_view utf8) const {
    float width = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = DecodeNext(utf8, i);
        if (cp == '\n') break;
        if (previous != 0) width += Kerning(previous, cp);
        width += Find(cp).advance;
        previous = cp;
    }
    return width;
}

} // namespace brimful

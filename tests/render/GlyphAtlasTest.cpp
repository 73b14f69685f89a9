/*
 * Checks UTF-8 decoding, text measuring, glyph lookup and font loading of GlyphAtlas on the CPU
 * side, with no renderer set up here. The decoding cases run one string each through DecodeNext.
 * The measuring and lookup tests share one atlas, loaded once per suite, and stop at once if that
 * load failed. The last test uses an atlas of its own, so its failed loads leave the shared one
 * alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "OffscreenRenderer.h"
#include "platform/gl/GlyphAtlas.h"

namespace brimful {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> codepoints;
};

class Utf8DecodeTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8DecodeTest, ReadsEachCodePointAndReplacesBrokenBytes) {
    const std::string& s = GetParam().bytes;
    std::vector<char32_t> read;
    // The loop has no step of its own: DecodeNext must move i past the bytes it read, broken ones
    // included, or the loop would not end. The three bytes of "Z\xC3\xA9" take two calls.
    for (std::size_t i = 0; i < s.size();) read.push_back(GlyphAtlas::DecodeNext(s, i));
    EXPECT_EQ(read, GetParam().codepoints);
}

// A sequence cut short gives one replacement for all its bytes: "\xE2\x98" holds two of three and
// yields a single 0xFFFD. When adding cases, remember that a \x escape swallows each hex digit
// after it, so the next character must not be one, as with the X in "\x80X".
INSTANTIATE_TEST_SUITE_P(Texts, Utf8DecodeTest,
                         ::testing::Values(Utf8Case{"Ascii", "7/20", {'7', '/', '2', '0'}},
                                           Utf8Case{"TwoBytes", "Z\xC3\xA9", {'Z', 0xE9}},
                                           Utf8Case{"ThreeBytes", "\xE2\x98\x85 3", {0x2605, ' ', '3'}},
                                           Utf8Case{"FourBytes", "\xF0\x9F\x8E\x89", {0x1F389}},
                                           Utf8Case{"StrayContinuation", "\x80X", {0xFFFD, 'X'}},
                                           Utf8Case{"CutShort", "X\xE2\x98", {'X', 0xFFFD}}),
                         [](const auto& info) { return std::string(info.param.name); });

class GlyphAtlasTest : public ::testing::Test {
protected:
    // A static setup cannot stop the tests by itself, so the result is kept in s_Loaded and each
    // test asserts it first.
    static void SetUpTestSuite() {
        std::string error;
        s_Loaded = s_Atlas.Load(testing::OffscreenRenderer::kFont, error);
    }
    static GlyphAtlas s_Atlas;
    static bool s_Loaded;
};
GlyphAtlas GlyphAtlasTest::s_Atlas;
bool GlyphAtlasTest::s_Loaded = false;

TEST_F(GlyphAtlasTest, MeasuresLinesByTheirGlyphs) {
    ASSERT_TRUE(s_Loaded);
    EXPECT_GT(s_Atlas.MeasureLine("WWW"), s_Atlas.MeasureLine("iii"));
    EXPECT_FLOAT_EQ(s_Atlas.MeasureLine(""), 0);
    // Only the first line of a text counts.
    EXPECT_FLOAT_EQ(s_Atlas.MeasureLine("ab\ncdefgh"), s_Atlas.MeasureLine("ab"));
    EXPECT_GT(s_Atlas.CapHeight(), 0.5f * s_Atlas.PixelHeight());
    EXPECT_LT(s_Atlas.CapHeight(), s_Atlas.PixelHeight());
}

TEST_F(GlyphAtlasTest, MissingCharactersShowAsQuestionMarks) {
    ASSERT_TRUE(s_Loaded);
    const GlyphAtlas::Glyph& missing = s_Atlas.Find(0x4E00); // a CJK ideograph the font lacks
    const GlyphAtlas::Glyph& question = s_Atlas.Find('?');
    // Equal texture corners mean that both lookups lead to the same picture in the atlas.
    EXPECT_EQ(missing.uvMin, question.uvMin);
    EXPECT_EQ(missing.uvMax, question.uvMax);
    // Glyphs with ink have a place in the atlas with a distance field around the shape.
    const GlyphAtlas::Glyph& a = s_Atlas.Find('A');
    ASSERT_GT(a.size.x, 0);
    EXPECT_GT(a.uvMax.x, a.uvMin.x);
    const GlyphAtlas::Glyph& star = s_Atlas.Find(0x2605);
    EXPECT_GT(star.size.x, 0);
    EXPECT_NE(star.uvMin, question.uvMin);
    EXPECT_EQ(s_Atlas.Find(' ').size.x, 0);
    EXPECT_GT(s_Atlas.Find(' ').advance, 0);
}

TEST(GlyphAtlasLoadTest, RefusesFilesThatAreNotFonts) {
    GlyphAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Load("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(atlas.IsLoaded());
    // The first failure left its message behind; without clearing it, the check that the second
    // load reports an error would pass on the old text.
    error.clear();
    EXPECT_FALSE(atlas.Load("/etc/hostname", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(atlas.IsLoaded());
}

} // namespace
} // namespace brimful

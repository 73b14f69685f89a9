#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/gl/GlyphAtlas.h"

namespace brimful {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The atlas compiled into the game is the one the font gives when baked now: same metrics, glyphs
// and pixels. A font or sizes changed since the build would show here (and the game would bake).
TEST(BakedGlyphAtlasTest, TheBakedAtlasIsTheOneTheFontGivesNow) {
    GlyphAtlas baked, fresh;
    std::string error;
    ASSERT_TRUE(baked.Load(kFont, error)) << error;
    ASSERT_TRUE(fresh.Load(kFont, error, true)) << error;
    EXPECT_TRUE(baked.CameBaked());
    EXPECT_FALSE(fresh.CameBaked());
    EXPECT_EQ(baked.Serialize(), fresh.Serialize());
    for (const char32_t cp : {U'A', U'g', U'7', U'\u00e9', U'\u2605', U'\u0141'}) {
        EXPECT_EQ(baked.Find(cp).advance, fresh.Find(cp).advance) << static_cast<unsigned>(cp);
        EXPECT_EQ(baked.Find(cp).uvMin, fresh.Find(cp).uvMin) << static_cast<unsigned>(cp);
    }
    EXPECT_EQ(baked.Kerning('A', 'V'), fresh.Kerning('A', 'V'));
    EXPECT_EQ(baked.MeasureLine("LEVEL 12"), fresh.MeasureLine("LEVEL 12"));
}

// Another font's bytes (here: the same font with a byte added past its tables, which the rasteriser
// never reads) do not match the fingerprint, so the atlas is baked for that font.
TEST(BakedGlyphAtlasTest, AnotherFontIsBakedAtStart) {
    std::ifstream in(kFont, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 100u);
    bytes.push_back('\0'); // trailing bytes past the tables
    const auto path =
        std::filesystem::temp_directory_path() / ("brimful-font-" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    GlyphAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(path.string(), error)) << error;
    std::filesystem::remove(path);
    EXPECT_FALSE(atlas.CameBaked());
    EXPECT_GT(atlas.Find('A').advance, 0);
}

TEST(BakedGlyphAtlasTest, TheFingerprintCoversEveryByteOfTheFont) {
    std::vector<unsigned char> font(64, 7);
    const auto base = GlyphAtlas::Fingerprint(font);
    for (std::size_t i : {std::size_t{0}, std::size_t{31}, std::size_t{63}}) {
        auto changed = font;
        changed[i] ^= 1;
        EXPECT_NE(GlyphAtlas::Fingerprint(changed), base) << i;
    }
    font.push_back(0);
    EXPECT_NE(GlyphAtlas::Fingerprint(font), base);
}

} // namespace
} // namespace brimful

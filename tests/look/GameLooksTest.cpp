/*
 * Checks the looks the game registers for lines, pieces and pictures, partly by looking them up by
 * name and partly by painting into a real shape batch and reading back its quads. LookBatch
 * supplies a ready batch, and a fresh one is used for each drawing so that counts and vertices
 * belong to that drawing alone. A bare LookRegistry stands for the engine without the game and
 * shows which behaviour the game adds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "input/SplineLine.h"
#include "look/GameLooks.h"
#include "look/PieceLooks.h"
#include "platform/Quat.h"
#include "platform/gl/draw/LookRegistry.h"
#include "platform/gl/draw/ShapeBatch.h"

namespace brimful {
namespace {

constexpr ColorRgba kGreen{0.3f, 0.9f, 0.4f, 1};

// A batch over a 400 x 400 viewport whose atlas has the game's pictures laid out.
class LookBatch {
public:
    LookBatch() : m_Atlas(GameLooks().Pictures()), m_Batch(m_Atlas) {
        m_Atlas.Layout({2048, 2048});
        m_Batch.Begin({400, 400});
    }
    ShapeBatch& Batch() { return m_Batch; }

private:
    // Declared before the batch, which is constructed from it; members are initialised in this
    // order.
    PictureAtlas m_Atlas;
    ShapeBatch m_Batch;
};

// The 3D ends vary while the 2D ends stay fixed inside the viewport, so a line that draws nothing
// was left out because of its 3D ends.
LineSpot Line(Vec3 a, Vec3 b) {
    return {a, b, {100, 200}, {300, 200}, 6, kGreen};
}

TEST(GameLooksTest, ALineWaitingInThePoolDrawsNothingAndOneInPlayDraws) {
    const struct {
        Vec3 start;
        int quads;
    } cases[] = {{SplineLine::kParkedStart, 0}, {{100, 100, 100.0005f}, 0}, {{99, 99, 0}, 1}, {{0, 0, 0}, 1}};
    for (const auto& c : cases) {
        LookBatch batch;
        GameLooks().Line()(batch.Batch(), Line(c.start, SplineLine::kParkedEnd));
        EXPECT_EQ(batch.Batch().QuadCount(), c.quads) << c.start.x << ", " << c.start.y << ", " << c.start.z;
    }
}

TEST(GameLooksTest, TheEngineAloneDrawsEveryLineItIsGiven) {
    const LookRegistry engineOnly;
    LookBatch batch;
    engineOnly.Line()(batch.Batch(), Line(SplineLine::kParkedStart, SplineLine::kParkedEnd));
    EXPECT_EQ(batch.Batch().QuadCount(), 1);
}

TEST(GameLooksTest, ThePencilAndTheFingerDrawOverTheLinesAndPiecesWithThePieces) {
    const LookRegistry& looks = GameLooks();
    const struct {
        const char* name;
        bool sprite;
        LookBand band;
    } cases[] = {{"pencil", true, LookBand::OverLines}, {"pencil", false, LookBand::OverLines},
                 {"finger", true, LookBand::OverLines}, {"finger", false, LookBand::OverLines},
                 {"cup", false, LookBand::Pieces},      {"saw", false, LookBand::Pieces},
                 {"circle", false, LookBand::Pieces},   {"star", true, LookBand::Pieces}};
    for (const auto& c : cases) {
        const PieceLook* look = c.sprite ? looks.FindSprite(c.name) : looks.FindMesh(c.name);
        ASSERT_NE(look, nullptr) << c.name;
        EXPECT_EQ(look->band, c.band) << c.name;
    }
}

TEST(GameLooksTest, EveryIconAndFlagIsAPictureAndTheBakedOnesHaveTheirOutline) {
    const LookRegistry& looks = GameLooks();
    for (const char* name : {"coin", "gear", "sound", "haptics", "cross", "restart", "undo", "play", "needle",
                             "tick", "star", "circle", "panel"})
        EXPECT_NE(looks.FindPicture(name), nullptr) << name;
    for (int i = 1; i <= 12; ++i) {
        // Numbers below 10 get a leading zero: 1 gives flag-01 and 12 gives flag-12.
        const std::string name = std::string("flag-") + (i < 10 ? "0" : "") + std::to_string(i);
        EXPECT_NE(looks.FindPicture(name), nullptr) << name;
        // Baked like the icons: the game's designs, drawn with the engine's pictures.
        EXPECT_TRUE(looks.Pictures().Find(name).Valid()) << name;
    }
    EXPECT_EQ(looks.FindPicture("flag-13"), nullptr);
    for (const char* name : {"coin", "gear", "tick", "star", "saw"}) {
        const PictureId id = looks.Pictures().Find(name);
        // The id must be valid before its index is used on the entries below.
        ASSERT_TRUE(id.Valid()) << name;
        EXPECT_NE(looks.Pictures().Entries()[static_cast<std::size_t>(id.index)].layers.find("d"),
                  std::string::npos);
    }
}

// The direction of a drawn quad's first edge, in degrees.
float EdgeDegrees(const ShapeBatch& batch) {
    const ShapeVertex& a = batch.Vertices()[0];
    const ShapeVertex& b = batch.Vertices()[1];
    return std::atan2(b.y - a.y, b.x - a.x) / Quat::kDegToRad;
}

TEST(GameLooksTest, ASawTurnsByItselfAtItsRate) {
    const PieceLook* saw = GameLooks().FindMesh("saw");
    ASSERT_NE(saw, nullptr);
    const auto drawnAt = [&](double seconds) {
        LookBatch batch;
        PieceSpot spot;
        spot.centre = {200, 200};
        spot.ux = {1, 0};
        spot.uy = {0, 1};
        spot.sx = spot.sy = 80;
        spot.color = kGreen;
        spot.seconds = seconds;
        saw->paint(batch.Batch(), spot);
        EXPECT_EQ(batch.Batch().QuadCount(), 1);
        return EdgeDegrees(batch.Batch());
    };
    const float still = drawnAt(0);
    // The last time is an hour in, where rounding of the seconds would show up as a wrong angle.
    for (double t : {0.1, 0.25, 3600.1}) {
        float turned = drawnAt(t) - still;
        const float expected = static_cast<float>(std::fmod(t * kSawDegreesPerSecond, 360.0));
        // Folds the difference into -180 to 180, so angles on either side of a full turn compare
        // as close: 359.98 becomes -0.02.
        const float off = std::remainder(turned - expected, 360.0f);
        EXPECT_NEAR(off, 0.0f, 0.05f) << "after " << t << " s";
    }
}

} // namespace
} // namespace brimful

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "look/GameLooks.h"
#include "platform/gl/draw/LookRegistry.h"
#include "platform/gl/draw/ShapeBatch.h"
#include "screens/PieceCardMotion.h"
#include "screens/PieceIntroUI.h"

namespace brimful {
namespace {

// What a card's picture draws at a phase of its loop, on a 640 x 340 image.
std::vector<ShapeVertex> Drawn(const PicturePainter& paint, float phase) {
    PictureAtlas atlas(GameLooks().Pictures());
    atlas.Layout({2048, 2048});
    ShapeBatch batch(atlas);
    batch.Begin({1080, 1920});
    PictureSpot spot;
    spot.at = {{540, 960}, {1, 0}, {0, 1}};
    spot.half = {320, 170};
    spot.color = {1, 1, 1, 1};
    spot.fill = phase;
    paint(batch, spot);
    return batch.Vertices();
}

bool Same(const std::vector<ShapeVertex>& a, const std::vector<ShapeVertex>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(ShapeVertex)) == 0;
}

TEST(PieceCardsTest, EveryKindsCardMovesThroughItsLoopAndHoldsStillAtAFillOfOne) {
    for (const PieceKind& kind : kPieceKinds) {
        const PicturePainter* paint = GameLooks().FindPicture(kind.picture);
        ASSERT_NE(paint, nullptr) << kind.key;
        const auto early = Drawn(*paint, 0.1f), late = Drawn(*paint, 0.7f), still = Drawn(*paint, 1.0f);
        EXPECT_FALSE(early.empty()) << kind.key;
        EXPECT_FALSE(Same(early, late)) << kind.key << " does not move";
        // The still picture is the story's moment with the balls' way there traced: more than a frame.
        EXPECT_GT(still.size(), Drawn(*paint, PieceCardMotion::kStory).size()) << kind.key;
        // The same phase draws the same picture: the loop depends on nothing else.
        EXPECT_TRUE(Same(late, Drawn(*paint, 0.7f))) << kind.key;
    }
}

TEST(PieceCardsTest, TheLabelOnACardsPieceFollowsItsStory) {
    struct Case {
        const char* kind;
        float phase;
        const char* text;
    } cases[] = {
        {"Gate", 0.1f, "X2"},
        {"HiddenGate", 0.1f, "????"},
        {"HiddenGate", PieceCardMotion::kMeet + 0.01f, "X3"},
        {"HiddenGate", PieceCardMotion::kStill, "X3"},
        {"Wall", 0.0f, "-3"},
        {"Wall", PieceCardMotion::kWallHits[0], "-2"},
        {"Wall", PieceCardMotion::kWallHits[1] + 0.01f, "-1"},
        {"Wall", PieceCardMotion::kWallHits[2], ""},
        {"Saw", 0.5f, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PieceCardLabelAt(c.kind, c.phase).text, c.text) << c.kind << " at " << c.phase;
    // A sliding gate's label rides on it, level with the falling ball as it passes.
    EXPECT_NEAR(PieceCardLabelAt("MovingGate", PieceCardMotion::kMeet).at.x, 0, 1e-5f);
    EXPECT_NE(PieceCardLabelAt("MovingGate", 0.6f).at.x, PieceCardLabelAt("MovingGate", 0.1f).at.x);
}

} // namespace
} // namespace brimful

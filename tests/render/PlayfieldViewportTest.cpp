/*
 * Checks how the portrait playfield is fitted into a drawable and how the scene is told about it.
 * The fitting cases compare whole rectangles, and the last test applies one to a scene and maps
 * drawable points into it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/Engine.h"
#include "platform/gl/PlayfieldViewport.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"

namespace brimful {

// Lives in the namespace of PixelRect so that GoogleTest finds it and prints a failed rectangle as
// numbers instead of raw bytes.
void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

namespace {

struct FitCase {
    const char* name;
    Vec2Int drawable;
    PixelRect expected;
};

class PlayfieldFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(PlayfieldFitTest, KeepsTheWholePortraitFieldCentred) {
    EXPECT_EQ(PlayfieldViewport::Fit(GetParam().drawable), GetParam().expected);
}

// The field keeps 9:16 and the rest is split evenly. For 1920 x 1080 the width is 1080 * 9 / 16 =
// 607.5, rounded to 608, and (1920 - 608) / 2 = 656 is left on each side. An empty drawable gives
// an empty rectangle.
INSTANTIATE_TEST_SUITE_P(Drawables, PlayfieldFitTest,
                         ::testing::Values(FitCase{"SamePortrait", {1080, 1920}, {0, 0, 1080, 1920}},
                                           FitCase{"Landscape", {1920, 1080}, {656, 0, 608, 1080}},
                                           FitCase{"TallerPhone", {1080, 2400}, {0, 240, 1080, 1920}},
                                           FitCase{"HighDpiWindow", {900, 1600}, {0, 0, 900, 1600}},
                                           FitCase{"Square", {800, 800}, {175, 0, 450, 800}},
                                           FitCase{"Minimised", {0, 0}, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayfieldViewportTest, CameraAndCanvasSeeThePlayfieldAsTheirScreen) {
    Engine engine;
    Scene scene(engine, "s");
    const PixelRect field = PlayfieldViewport::Fit({1600, 900});
    PlayfieldViewport::Apply(scene, field);
    EXPECT_EQ(scene.Get<Camera>().ScreenSize(), (Vec2Int{field.width, field.height}));
    EXPECT_EQ(scene.Get<UiCanvas>().ScreenSize(), (Vec2Int{field.width, field.height}));
    // A point of the drawable becomes a point of the playfield: the left bar is off its left edge.
    const Vec2 p = PlayfieldViewport::ToPlayfield({static_cast<float>(field.x) + 10, 20}, field);
    // The field is about 506 wide in 1600, so it starts near x = 547. Ten pixels further right is
    // x = 10 in the playfield, while x = 5 in the drawable falls far below zero.
    EXPECT_EQ(p, (Vec2{10, 20}));
    EXPECT_LT(PlayfieldViewport::ToPlayfield({5, 20}, field).x, 0);
}

} // namespace
} // namespace brimful

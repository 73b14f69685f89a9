#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/desktop/SdlTouchInput.h"
#include "platform/gl/PlayfieldViewport.h"
#include "platform/input/TouchSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

namespace brimful {
namespace {

// A screen of some shape, a window of half its pixels (two pixels per point), and what the game's
// camera (half height 8 over a 9 x 16 playfield) must show on it.
struct ShapeCase {
    const char* name;
    Vec2Int drawable;
    Vec2 visibleHalf;    // world units the screen shows either side of the camera
    Vec2Int windowPoint; // a click, in window points from the top-left
    Vec2 worldUnder;     // the world point under it
};

class ScreenShapeFitTest : public ::testing::TestWithParam<ShapeCase> {
protected:
    void SetUp() override {
        m_Scene.Get<Camera>().SetOrthographicSize(8);
        m_Scene.Get<Camera>().SetPosition({0, 0, -10});
        const Vec2Int drawable = GetParam().drawable;
        PlayfieldViewport::Apply(m_Scene, PlayfieldViewport::Fill(drawable));
        m_Input.SetLayout({drawable.x / 2, drawable.y / 2}, drawable, PlayfieldViewport::Fill(drawable));
    }
    Vec2 Touched(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        m_Input.Handle(e);
        m_Touches.BeginFrame();
        const Vec2 screen = m_Touches.GetTouch(0).position;
        return m_Scene.Get<Camera>().ScreenToWorld({screen.x, screen.y, 0}).XY();
    }

    Engine m_Engine;
    Scene m_Scene{m_Engine, "shape"};
    TouchSource m_Touches;
    SdlTouchInput m_Input{m_Touches};
};

TEST_P(ScreenShapeFitTest, CameraShowsThePlayfieldWholeAndCentredOnTheWholeScreen) {
    const Camera& camera = m_Scene.Get<Camera>();
    EXPECT_EQ(camera.ScreenSize(), GetParam().drawable);
    EXPECT_EQ(m_Scene.Get<UiCanvas>().ScreenSize(), GetParam().drawable);
    // The view's corners, and the playfield's corners inside them.
    const Vec2 half = GetParam().visibleHalf;
    const Vec3 topRight = camera.WorldToScreen({half.x, half.y, 0});
    EXPECT_NEAR(topRight.x, GetParam().drawable.x, 0.5f);
    EXPECT_NEAR(topRight.y, GetParam().drawable.y, 0.5f);
    const Vec3 bottomLeft = camera.WorldToScreen({-half.x, -half.y, 0});
    EXPECT_NEAR(bottomLeft.x, 0, 0.5f);
    EXPECT_NEAR(bottomLeft.y, 0, 0.5f);
    EXPECT_GE(half.x, 4.5f - 1e-3f);
    EXPECT_GE(half.y, 8.0f - 1e-3f);
    EXPECT_TRUE(half.x == 4.5f || half.y == 8.0f) << "the playfield touches two edges";
    // A finger can reach everything drawn, and no further.
    const Vec2 reach = camera.ClampToView({100, -100});
    EXPECT_NEAR(reach.x, half.x, 1e-3f);
    EXPECT_NEAR(reach.y, -half.y, 1e-3f);
}

TEST_P(ScreenShapeFitTest, TouchesReachTheWorldPointsDrawnUnderThem) {
    const Vec2 world = Touched(GetParam().windowPoint.x, GetParam().windowPoint.y);
    EXPECT_NEAR(world.x, GetParam().worldUnder.x, 1e-3f);
    EXPECT_NEAR(world.y, GetParam().worldUnder.y, 1e-3f);
    // And the drawn point of that world point is the touched pixel.
    const Vec3 drawn = m_Scene.Get<Camera>().WorldToScreen({world.x, world.y, 0});
    EXPECT_NEAR(drawn.x, GetParam().windowPoint.x * 2.0f, 1e-2f);
    EXPECT_NEAR(drawn.y, GetParam().drawable.y - GetParam().windowPoint.y * 2.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenShapeFitTest,
    ::testing::Values(
        // 9:16: the playfield is the screen; the top-left corner is the playfield's.
        ShapeCase{"NineBySixteen", {1080, 1920}, {4.5f, 8}, {0, 0}, {-4.5f, 8}},
        // 20:9: 2400 pixels show 20 units; the top edge is 2 units above the playfield.
        ShapeCase{"TwentyByNine", {1080, 2400}, {4.5f, 10}, {270, 0}, {0, 10}},
        // 4:3 (a tablet held upright): the height is the playfield's, the sides show more.
        ShapeCase{"FourByThree", {1536, 2048}, {6, 8}, {0, 512}, {-6, 0}},
        // Landscape: the playfield's height fills the screen, 21.33 units across.
        ShapeCase{"Landscape", {2400, 1080}, {8 * 2400.0f / 1080, 8}, {600, 270}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayfieldViewportFillTest, TheScreenIsTheWholeDrawable) {
    EXPECT_EQ(PlayfieldViewport::Fill({1080, 2400}), (PixelRect{0, 0, 1080, 2400}));
    EXPECT_EQ(PlayfieldViewport::Fill({0, 0}), (PixelRect{}));
}

TEST(CameraFitTest, AScreenOfNoWidthKeepsTheConfiguredHeight) {
    Engine engine;
    Scene scene(engine, "s");
    Camera& camera = scene.Get<Camera>();
    camera.SetOrthographicSize(8);
    camera.SetScreenSize({0, 1920});
    EXPECT_EQ(camera.VisibleHalfHeight(), 8.0f);
}

// The canvas on a 20:9 screen of 1080 x 2400 pixels: the reference 1080 x 1920 fits its width.
class ScreenShapeCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { PlayfieldViewport::Apply(m_Scene, PlayfieldViewport::Fill({1080, 2400})); }
    UiElement& Element(UiRect rect, bool fill = false, SceneNode* parent = nullptr) {
        SceneNode& node = m_Scene.CreateNode("e", parent);
        auto& e = node.AddComponent<UiElement>();
        e.m_Rect = rect;
        e.m_FillScreen = fill;
        return e;
    }
    void Rect(const UiElement& e, Vec2& min, Vec2& size) { Canvas().ScreenRect(e, min, size); }
    UiCanvas& Canvas() { return m_Scene.Get<UiCanvas>(); }

    Engine m_Engine;
    Scene m_Scene{m_Engine, "canvas"};
};

TEST_F(ScreenShapeCanvasTest, TopBarSitsAtTheTopOfTheScreenNotOfThePlayfield) {
    const UiElement& bar = Element({{0.5f, 1}, {0, -60}, {300, 120}});
    Vec2 min, size;
    Rect(bar, min, size);
    EXPECT_EQ(size, (Vec2{300, 120}));
    EXPECT_FLOAT_EQ(min.y + size.y, 2400) << "on the playfield it would end at 2160";
}

TEST_F(ScreenShapeCanvasTest, AFillingPanelCoversTheWholeScreenAndCentresItsChildren) {
    m_Scene.Start();
    UiElement& panel = Element({{0.5f, 0.5f}, {0, 0}, {1080, 1920}}, true);
    const UiElement& card = Element({{0.5f, 0.5f}, {0, 100}, {800, 600}}, false, &panel.Node());
    Vec2 min, size;
    Rect(panel, min, size);
    EXPECT_EQ(min, (Vec2{0, 0}));
    EXPECT_EQ(size, (Vec2{1080, 2400}));
    Rect(card, min, size);
    EXPECT_FLOAT_EQ(min.y + size.y * 0.5f, 1300);
    // The panel takes every touch on the screen, also in the part beyond the playfield.
    std::vector<UiElement*> hits;
    Canvas().Raycast({540, 2350}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], &panel);
}

TEST_F(ScreenShapeCanvasTest, SafeEdgesKeepTheInterfaceClearOfTheNotchAndHomeBar) {
    Canvas().SetSafeInsets({0, 0, 90, 60});
    const UiElement& bar = Element({{0.5f, 1}, {0, -60}, {300, 120}});
    const UiElement& bottom = Element({{0.5f, 0}, {0, 60}, {300, 120}});
    UiElement& panel = Element({{0.5f, 0.5f}, {0, 0}, {1080, 1920}}, true);
    const UiElement& corner = Element({{1, 1}, {-50, -50}, {100, 100}}, false, &panel.Node());
    Vec2 min, size;
    Rect(bar, min, size);
    EXPECT_FLOAT_EQ(min.y + size.y, 2400 - 90);
    Rect(bottom, min, size);
    EXPECT_FLOAT_EQ(min.y, 60);
    Rect(panel, min, size);
    EXPECT_EQ(size, (Vec2{1080, 2400})) << "a backdrop still covers the edges";
    Rect(corner, min, size);
    EXPECT_FLOAT_EQ(min.y + size.y, 2400 - 90);
    EXPECT_FLOAT_EQ(min.x + size.x, 1080);
}

TEST_F(ScreenShapeCanvasTest, CssSizeFollowsThePixelRatio) {
    Canvas().SetPixelsPerCssPixel(3);
    EXPECT_FLOAT_EQ(Canvas().CssPixelsPerUnit(), 1.0f / 3);
}

} // namespace
} // namespace brimful

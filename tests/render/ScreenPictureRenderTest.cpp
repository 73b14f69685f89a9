/*
 * Draws named sprites through a real engine scene into an offscreen 720 x 1280 target and judges
 * them by reading pixels back. A test adds pictures to the scene, calls Render, then samples with
 * At or Count, which see what the last Render drew. Positions are in canvas units from the
 * screen's centre with y upwards, and are scaled to pixels only when read. Tests that need several
 * separate drawings call SetUp again to get an empty scene; input reaches the scene only when the
 * engine runs a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "OffscreenRenderer.h"
#include "platform/Engine.h"
#include "platform/input/TouchSource.h"
#include "platform/render/AssetLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "support/AllocationCounter.h"

namespace brimful {
namespace {

using testing::OffscreenRenderer;

// 720 x 1280 pixels for the 1080 x 1920 canvas: two thirds of a pixel per canvas unit.
constexpr Vec2Int kSize{720, 1280};
// Width and height shrink by the same ratio (720/1080 = 1280/1920), so one factor serves both
// axes.
constexpr float kScale = 720.0f / 1080.0f;
constexpr ColorRgba kTeal{0.1f, 0.7f, 0.65f, 1};

// The largest gap in any one colour channel, so a limit of 0.05 bounds red, green and blue
// separately. Alpha is ignored.
float Difference(ColorRgba a, ColorRgba b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// Splits 0xRRGGBB into opaque channels from 0 to 1: 0x0055a4 gives 0, 85/255 = 0.333 and 164/255 =
// 0.643.
ColorRgba Hex(int rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
}

// Screen pictures (icons, flags, button faces) drawn by name on a canvas in the middle of the screen.
class ScreenPictureRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Gpu().Ready()) << Gpu().Error();
        m_Engine.SetTouches(m_Touches);
        auto scene = std::make_unique<Scene>(m_Engine, "pictures");
        // The engine takes ownership below, so the plain pointer must be taken before the move
        // empties the unique_ptr.
        m_Scene = scene.get();
        m_Engine.ReplaceScene(std::move(scene));
        m_Engine.Frame(1.0f / 60); // the replacement happens at the end of a frame
    }
    void TearDown() override { m_Engine.ReplaceScene(nullptr); }

    OffscreenRenderer& Gpu() { return OffscreenRenderer::Get(); }

    // An image of the given canvas size, centred `offset` canvas units from the screen's centre.
    UiImage& Picture(const char* sprite, ColorRgba color, Vec2 size, Vec2 offset = {0, 0},
                     float degrees = 0) {
        SceneNode& node = m_Scene->CreateNode(sprite);
        node.SetLayer(SceneNode::kUiLayer);
        // Degrees about the z axis; a positive angle turns anticlockwise on the screen.
        node.SetLocalEuler({0, 0, degrees});
        node.AddComponent<UiElement>().m_Rect = {{0.5f, 0.5f}, offset, size};
        UiImage& image = node.AddComponent<UiImage>();
        image.m_Color = color;
        // An empty name leaves the image's sprite at its default.
        if (sprite[0] != '\0') image.m_Sprite = &m_Scene->Get<AssetLibrary>().AddSprite(sprite);
        return image;
    }
    void Render() { Gpu().Render(*m_Scene, kSize); }
    // The pixel at a canvas point given from the screen's centre.
    ColorRgba At(Vec2 canvasFromCentre) {
        // Scales to pixels, shifts to the screen's centre and cuts off the fraction: {150, 85}
        // becomes 360 + 100 = 460 and 640 + 56.67, read as row 696. Points must stay within 540 x
        // 960 units of the centre to land on the screen.
        return Gpu().Pixel(static_cast<int>(kSize.x * 0.5f + canvasFromCentre.x * kScale),
                           static_cast<int>(kSize.y * 0.5f + canvasFromCentre.y * kScale));
    }
    // Pixels near the colour inside and outside a canvas rectangle around the centre.
    void Count(Vec2 half, ColorRgba color, int& inside, int& outside) {
        inside = outside = 0;
        // Every other pixel both ways gives 360 x 640 samples, so a count is about a quarter of
        // the area in pixels.
        for (int y = 0; y < kSize.y; y += 2)
            for (int x = 0; x < kSize.x; x += 2) {
                // Edge pixels blended more than 0.1 away from the colour count as neither inside
                // nor outside.
                if (Difference(Gpu().Pixel(x, y), color) > 0.1f) continue;
                // The reverse of At: pixel to canvas units from the centre. The 3 units added to
                // each half size below allow two pixels of overlap at the edges.
                const float cx = (x - kSize.x * 0.5f) / kScale, cy = (y - kSize.y * 0.5f) / kScale;
                (std::fabs(cx) <= half.x + 3 && std::fabs(cy) <= half.y + 3 ? inside : outside)++;
            }
    }

    Engine m_Engine;
    TouchSource m_Touches;
    Scene* m_Scene = nullptr;
};

TEST_F(ScreenPictureRenderTest, EachIconDrawsInItsColourAndStaysInItsRectangle) {
    const char* icons[] = {"coin", "gear", "sound",  "haptics", "cross", "restart",
                           "undo", "play", "needle", "star",    "circle"};
    for (const char* name : icons) {
        SCOPED_TRACE(name);
        // The fixture has already set up a scene before the body runs; this one replaces it, so
        // that no earlier icon is left to be counted with the current one.
        SetUp();
        Picture(name, kTeal, {300, 300});
        Render();
        int inside = 0, outside = 0;
        Count({150, 150}, kTeal, inside, outside);
        // 200 x 200 pixels of rectangle, sampled every other pixel: at least a tenth of it is drawn.
        EXPECT_GT(inside, 1000);
        EXPECT_EQ(outside, 0);
        TearDown();
    }
}

TEST_F(ScreenPictureRenderTest, IconsAreTellApart) {
    // Each icon leaves its own pattern of covered cells on a coarse grid over its square.
    const char* icons[] = {"coin", "gear", "sound", "haptics", "cross", "restart", "undo", "play", "needle"};
    std::vector<std::string> patterns;
    for (const char* name : icons) {
        SetUp();
        Picture(name, kTeal, {300, 300});
        Render();
        std::string pattern;
        // Seven by seven points, 40 units apart, reach 120 units from the centre, within the
        // icon's half size of 150. Each picture becomes a string of 49 marks.
        for (int gy = -3; gy <= 3; ++gy)
            for (int gx = -3; gx <= 3; ++gx)
                pattern += Difference(At({gx * 40.0f, gy * 40.0f}), kTeal) < 0.15f ? '#' : '.';
        patterns.push_back(pattern);
        TearDown();
    }
    for (std::size_t i = 0; i < patterns.size(); ++i)
        for (std::size_t j = i + 1; j < patterns.size(); ++j)
            EXPECT_NE(patterns[i], patterns[j]) << icons[i] << " looks like " << icons[j];
}

TEST_F(ScreenPictureRenderTest, FlagsShowTheirColoursWhereTheirDesignPutsThem) {
    struct Case {
        const char* flag;
        Vec2 at; // fraction of the flag's half size from its centre, x from the hoist
        int rgb;
    };
    const Case cases[] = {
        {"flag-01", {-0.7f, 0}, 0x0055a4},   {"flag-01", {0, 0}, 0xffffff},
        {"flag-01", {0.7f, 0}, 0xef4135},    {"flag-02", {0, 0.7f}, 0x1a1a1a},
        {"flag-02", {0, -0.7f}, 0xffce00},   {"flag-04", {0, 0}, 0xbc002d},
        {"flag-04", {0.8f, 0.7f}, 0xffffff}, {"flag-05", {0.6f, 0}, 0xfecc02},
        {"flag-05", {0.7f, 0.6f}, 0x006aa7}, {"flag-06", {0, 0}, 0xffffff},
        {"flag-06", {0.8f, 0.7f}, 0xd52b1e}, {"flag-07", {-0.85f, 0}, 0x11457e},
        {"flag-07", {0.6f, 0.6f}, 0xffffff}, {"flag-07", {0.6f, -0.6f}, 0xd7141a},
        {"flag-12", {-0.1f, 0}, 0xf42a41},
    };
    // A 300 x 200 flag: half sizes 150 x 100 canvas units.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " at " + std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        SetUp();
        // A white tint, so that the colours read back are the flag's own.
        Picture(c.flag, {1, 1, 1, 1}, {300, 200});
        Render();
        // The fraction times the half size gives the canvas point: {0, 0.7} is 70 units above the
        // centre, read at pixel row 686.
        EXPECT_LT(Difference(At({c.at.x * 150, c.at.y * 100}), Hex(c.rgb)), 0.05f);
        TearDown();
    }
}

TEST_F(ScreenPictureRenderTest, AnUnknownPictureIsAPlainPanelOfItsColour) {
    Picture("no-such-picture", kTeal, {400, 200});
    Render();
    EXPECT_LT(Difference(At({0, 0}), kTeal), 0.03f);
    EXPECT_LT(Difference(At({180, 80}), kTeal), 0.03f) << "near a corner, inside the rounding";
    // The panel ends 100 units above the centre, so 130 is background.
    EXPECT_GT(Difference(At({0, 130}), kTeal), 0.2f);
}

TEST_F(ScreenPictureRenderTest, TheNeedleTurnsWithItsNode) {
    Picture("needle", kTeal, {300, 300});
    Render();
    EXPECT_LT(Difference(At({0, -100}), kTeal), 0.05f) << "unturned it points down";
    EXPECT_GT(Difference(At({100, 0}), kTeal), 0.2f);
    // A new scene removes the unturned needle, which would otherwise still cover {0, -100} and
    // fail the last check.
    SetUp();
    Picture("needle", kTeal, {300, 300}, {0, 0}, 90);
    Render();
    EXPECT_LT(Difference(At({100, 0}), kTeal), 0.05f) << "a quarter turn points it right";
    EXPECT_GT(Difference(At({0, -100}), kTeal), 0.2f);
}

TEST_F(ScreenPictureRenderTest, AHeldButtonAndItsLabelSinkAndDarken) {
    // A 400 x 200 button face with an icon on it, in the middle of the screen.
    SceneNode& node = m_Scene->CreateNode("Button");
    node.SetLayer(SceneNode::kUiLayer);
    auto& button = node.AddComponent<UiButton>();
    button.m_Rect = {{0.5f, 0.5f}, {0, 0}, {400, 200}};
    UiImage& face = node.AddComponent<UiImage>();
    face.m_Sprite = &m_Scene->Get<AssetLibrary>().AddSprite("panel");
    face.m_Color = kTeal;
    // A child of the button's node, so it is placed from the button's centre and follows its
    // pressed look.
    SceneNode& label = m_Scene->CreateNode("Icon", &node);
    label.AddComponent<UiElement>().m_Rect = {{0.5f, 0.5f}, {0, 0}, {120, 120}};
    UiImage& icon = label.AddComponent<UiImage>();
    icon.m_Sprite = &m_Scene->Get<AssetLibrary>().AddSprite("play");
    icon.m_Color = {1, 1, 1, 1};
    Render();
    const ColorRgba faceUp = At({150, 85}), iconUp = At({0, 0});
    // The face's top edge is at 100 and its side at 200, so {150, 97} is just on it while {400,
    // 97} is background at the same height.
    EXPECT_GT(Difference(At({150, 97}), At({400, 97})), 0.2f) << "up, the face reaches its top edge";
    EXPECT_LT(Difference(faceUp, kTeal), 0.05f) << "just inside the face's top edge";
    EXPECT_LT(Difference(iconUp, {1, 1, 1, 1}), 0.05f);

    // Touches are given in screen pixels, not canvas units. The press shows only after the frame
    // below has handled it.
    m_Touches.FingerDown(0, {kSize.x * 0.5f, kSize.y * 0.5f});
    m_Engine.Frame(1.0f / 60);
    ASSERT_TRUE(button.IsPressed());
    Render();
    EXPECT_LT(Difference(At({150, 97}), At({400, 97})), 0.02f) << "the face has sunk below its top edge";
    EXPECT_LT(At({0, -40}).r, 0.95f) << "the icon sinks and darkens with its button";
    // Held, the face keeps 0.85 of each channel: green falls from 0.7 to 0.595.
    EXPECT_LT(Difference(At({150, 0}), {kTeal.r * 0.85f, kTeal.g * 0.85f, kTeal.b * 0.85f, 1}), 0.05f);

    m_Touches.FingerUp(0, {kSize.x * 0.5f, kSize.y * 0.5f});
    m_Engine.Frame(1.0f / 60);
    Render();
    EXPECT_LT(Difference(At({150, 85}), faceUp), 0.02f) << "released, the face is back up";
}

TEST_F(ScreenPictureRenderTest, FramesOfIconsAndFlagsAllocateNothing) {
    const char* names[] = {"coin", "gear",   "sound", "haptics", "cross",   "restart", "undo",
                           "play", "needle", "panel", "flag-01", "flag-07", "flag-12"};
    int i = 0;
    for (const char* name : names) {
        // Seven to a row, 140 units apart for pictures 120 wide, so none overlap. The thirteenth
        // (i = 12) lands in column 5 of row 1, at {280, -100}.
        Picture(name, kTeal, {120, 80}, {-420.0f + 140.0f * (i % 7), -300.0f + 200.0f * (i / 7)});
        ++i;
    }
    // Drawn before counting starts, so that allocations made only on first use are left out. The
    // counter then covers one engine frame and one render.
    Render();
    Render();
    testing::AllocationCounter counter;
    m_Engine.Frame(1.0f / 60);
    Render();
    EXPECT_EQ(counter.Count(), 0u);
}

} // namespace
} // namespace brimful

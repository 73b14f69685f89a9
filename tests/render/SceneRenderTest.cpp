/*
 * Draws small scenes built in code and checks the resulting pixels, covering meshes, lines,
 * sprites, text, UI, particles, culling and the cost of a frame. The tests share one
 * OffscreenRenderer, while each has its own Engine and Scene. Helpers such as Node(), Mesh() and
 * Line() fill the scene; Render() starts it when needed, draws it and reads the frame back. At()
 * and CountNear() then look at the most recent frame, so a change to the scene shows up in them
 * only after another Render(). At the default 360 x 640 size one world unit is 40 pixels, and the
 * view spans x -4.5..4.5 and y -8..8.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "OffscreenRenderer.h"
#include "platform/Engine.h"
#include "platform/gl/FrameBuilder.h"
#include "platform/physics/Body3D.h"
#include "platform/render/AssetLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshView.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PolylineView.h"
#include "platform/render/SplineCurve.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "support/AllocationCounter.h"

namespace brimful {
namespace {

using testing::OffscreenRenderer;

constexpr ColorRgba kRed{0.95f, 0.25f, 0.3f, 1};
constexpr ColorRgba kGreen{0.3f, 0.9f, 0.4f, 1};
constexpr ColorRgba kBlue{0.25f, 0.45f, 0.95f, 1};
constexpr ColorRgba kYellow{1.0f, 0.85f, 0.2f, 1};
constexpr Vec2Int kPortrait{360, 640};

// The largest gap in any one colour channel, with alpha left out. For kRed and kGreen the gaps are
// 0.65, 0.65 and 0.1, so the result is 0.65.
float Difference(ColorRgba a, ColorRgba b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

::testing::AssertionResult Looks(ColorRgba actual, ColorRgba expected, float tolerance = 0.04f) {
    // An AssertionResult lets a failed EXPECT_TRUE print both colours, and still converts to bool
    // where the samples along a line are counted. Under EXPECT_FALSE a larger tolerance makes the
    // check stricter, because even a roughly similar colour then fails.
    if (Difference(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not (" << expected.r
           << ", " << expected.g << ", " << expected.b << ")";
}

// Linear blend from a at t = 0 to b at t = 1. Half way from kBlue to white is (0.625, 0.725,
// 0.975).
ColorRgba Mix(ColorRgba a, ColorRgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A scene built in code with the default portrait camera (16 world units high).
class SceneRenderTest : public ::testing::Test {
protected:
    // The fatal assertion keeps the test body from running when the shared renderer could not be
    // made.
    void SetUp() override {
        ASSERT_TRUE(Gpu().Ready()) << Gpu().Error();
        m_Scene = std::make_unique<Scene>(m_Engine, "render");
        m_Scene->Get<Camera>().SetOrthographicSize(8);
        m_Scene->Get<Camera>().SetPosition({0, 0, -10});
    }

    OffscreenRenderer& Gpu() { return OffscreenRenderer::Get(); }
    Scene& S() { return *m_Scene; }

    // The counter gives "m1", "m2" and so on, so two calls in one test do not hand the library the
    // same name.
    RenderMaterial& Material(ColorRgba color) {
        return S().Get<AssetLibrary>().AddMaterial("m" + std::to_string(++m_Materials), color);
    }
    // Position, scale and angle are local: under a parent they are relative to it, without one
    // they are world values. The angle turns about z, in the plane of the screen.
    SceneNode& Node(Vec3 at, Vec3 scale = Vec3::One(), SceneNode* parent = nullptr, float degrees = 0) {
        SceneNode& n = S().CreateNode("n", parent);
        n.SetLocalPosition(at);
        n.SetLocalScale(scale);
        n.SetLocalEuler({0, 0, degrees});
        return n;
    }
    MeshView& Mesh(SceneNode& node, const char* mesh, ColorRgba color) {
        auto& m = node.AddComponent<MeshView>();
        m.m_Mesh = mesh;
        m.m_Material = &Material(color);
        return m;
    }
    // The node stays at the origin and the end points are set in world coordinates. Curve and mesh
    // share that node, and the mesh reads its path through m_Curve.
    SplineMesh& Line(Vec3 a, Vec3 b, ColorRgba color, float width = 0.2f) {
        SceneNode& n = Node({0, 0, 0});
        auto& curve = n.AddComponent<SplineCurve>();
        curve.SetControlPointWorld(0, a);
        curve.SetControlPointWorld(1, b);
        auto& mesh = n.AddComponent<SplineMesh>();
        mesh.m_Curve = &curve;
        mesh.m_Width = width;
        mesh.m_Material = &Material(color);
        return mesh;
    }
    // The size goes into the node's scale, so the panel is size.x by size.y world units when its
    // parents are not scaled.
    SpriteView& Panel(Vec3 at, Vec2 size, ColorRgba color, SceneNode* parent = nullptr) {
        auto& sprite = Node(at, {size.x, size.y, 1}, parent).AddComponent<SpriteView>();
        sprite.m_Color = color;
        return sprite;
    }

    // Safe to repeat, as a started scene is left alone. Tests that step the engine before their
    // first Render() call this themselves.
    void Start() {
        if (!S().IsStarted()) S().Start();
    }
    void Render(Vec2Int size = kPortrait) {
        Start();
        Gpu().Render(S(), size);
    }
    // The frame as drawn at a world point.
    ColorRgba At(Vec3 world) { return Gpu().PixelAt(Gpu().Project(S(), world)); }
    // What the same pixel shows with nothing drawn on it.
    ColorRgba Background(Vec3 world, Vec2Int size = kPortrait) {
        // A separate engine and scene keep the test's own nodes out of this frame. The
        // orthographic size has to match SetUp(), or the world point would land on another pixel.
        Engine engine;
        Scene empty(engine, "empty");
        empty.Get<Camera>().SetOrthographicSize(8);
        Gpu().Render(empty, size);
        // The colour is copied out before the redraw replaces the frame it came from.
        const ColorRgba c = Gpu().PixelAt(Gpu().Project(empty, world));
        // Draws the test's scene again so that At() afterwards sees it and not the empty one. This
        // also lets At() and Background() stand in one expression, whichever is evaluated first.
        // As a side effect the scene is started.
        Render(size);
        return c;
    }
    // Pixels within the world rectangle whose colour is near the given one.
    int CountNear(Vec2 worldMin, Vec2 worldMax, ColorRgba color, float tolerance = 0.12f) {
        // Both corners become pixels of the latest frame, and the upper bounds are left out of the
        // loops. From (-1.5, 0.4) to (1.5, 1.6) that is about x 120..240 and y 336..384, or 5760
        // pixels.
        const Vec2 a = Gpu().Project(S(), {worldMin.x, worldMin.y, 0});
        const Vec2 b = Gpu().Project(S(), {worldMax.x, worldMax.y, 0});
        int count = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
                if (Difference(Gpu().Pixel(x, y), color) <= tolerance) ++count;
        return count;
    }

    // Declared before m_Scene so that it outlives the scene built on it.
    Engine m_Engine;
    std::unique_ptr<Scene> m_Scene;
    int m_Materials = 0;
};

TEST_F(SceneRenderTest, BallLineAndCupAppearWhereTheCameraPutsThem) {
    // The ball's radius is 0.3. The last check looks 0.27 across and 0.27 up from its centre,
    // about 0.38 away, which is inside the bounding box but off the disc.
    Mesh(Node({-2, 3, 0}, {0.6f, 0.6f, 1}), "circle", kRed);
    Line({-3, -1, 0}, {3, 0, 0}, kGreen);
    Mesh(Node({0.5f, -5, 0}, {2.4f, 1.6f, 1}), "cup", kBlue);
    Render();

    EXPECT_TRUE(Looks(At({-2, 3, 0}), kRed));
    EXPECT_TRUE(Looks(At({0, -0.5f, 0}), kGreen)) << "middle of the line";
    // The cup's bottom wall runs along its lower edge, inside by half the wall's thickness.
    EXPECT_TRUE(Looks(At({0.5f, -5.0f - 0.8f + 0.07f, 0}), kBlue));
    // Off the pieces the background shows, and the frame is not one flat colour.
    const ColorRgba empty = Background({3, 5, 0});
    EXPECT_TRUE(Looks(At({3, 5, 0}), empty));
    EXPECT_FALSE(Looks(At({-2, 3, 0}), empty));
    EXPECT_FALSE(Looks(empty, {0, 0, 0}, 0.02f)) << "the background is not blank";
    // The ball is round: its bounding box's corner is background.
    EXPECT_TRUE(Looks(At({-2 + 0.27f, 3 + 0.27f, 0}), Background({-2 + 0.27f, 3 + 0.27f, 0}), 0.06f));
}

TEST_F(SceneRenderTest, ShapesFollowTheirParentsTransform) {
    // A child one unit to the right of a parent turned a quarter to the left and doubled in size
    // sits two units above the parent.
    SceneNode& parent = Node({1, -2, 0}, {2, 2, 1}, nullptr, 90);
    // Local (1, 0) doubles to (2, 0), turns left to (0, 2), and lands on (1, -2) + (0, 2) = (1,
    // 0). The second probe, (3, -2), is where the child would be if the parent's turn were
    // ignored.
    Mesh(Node({1, 0, 0}, {0.2f, 0.2f, 1}, &parent), "circle", kYellow);
    Render();
    EXPECT_TRUE(Looks(At({1, 0, 0}), kYellow));
    EXPECT_FALSE(Looks(At({3, -2, 0}), kYellow));
}

// One drawable size to test; the name becomes part of the test's name.
struct ScreenShapeCase {
    const char* name;
    Vec2Int drawable;
};

// Takes the scene helpers from SceneRenderTest and GetParam() from the parameter interface.
class ScreenShapeRenderTest : public SceneRenderTest,
                              public ::testing::WithParamInterface<ScreenShapeCase> {};

TEST_P(ScreenShapeRenderTest, PlayfieldStaysWholeAndCentredWithWorldToTheEdges) {
    const Vec2Int size = GetParam().drawable;
    // Balls near two opposite corners of the 9 x 16 playfield, and one just beyond its long side.
    Mesh(Node({4.2f, 7.6f, 0}, {0.5f, 0.5f, 1}), "circle", kRed);
    Mesh(Node({-4.2f, -7.6f, 0}, {0.5f, 0.5f, 1}), "circle", kGreen);
    // Compares width / height with 9 / 16 in whole numbers. For 300 x 800, 4800 < 7200 is tall, so
    // the spare room is above and below; for 640 x 360, 10240 < 3240 fails, so it is at the sides.
    // The extra ball goes just past the playfield's edge at 8 or 4.5 on that axis.
    const bool tall = size.x * 16 < size.y * 9;
    const Vec3 beyond = tall ? Vec3{0, 8.6f, 0} : Vec3{5.1f, 0, 0};
    Mesh(Node(beyond, {0.5f, 0.5f, 1}), "circle", kYellow);
    Render(size);
    const PixelRect& screen = Gpu().Renderer().Playfield();
    EXPECT_EQ(screen, (PixelRect{0, 0, size.x, size.y})) << "the whole drawable is drawn";

    EXPECT_TRUE(Looks(At({4.2f, 7.6f, 0}), kRed));
    EXPECT_TRUE(Looks(At({-4.2f, -7.6f, 0}), kGreen));
    // The playfield's centre is the screen's, and its corners lie on the screen.
    const Vec2 centre = Gpu().Project(S(), {0, 0, 0});
    EXPECT_NEAR(centre.x, size.x * 0.5f, 1);
    EXPECT_NEAR(centre.y, size.y * 0.5f, 1);
    // One pixel of slack on each side allows for rounding, since these corners lie exactly on the
    // screen's edge in at least one direction.
    for (const Vec3 corner : {Vec3{-4.5f, -8, 0}, Vec3{4.5f, 8, 0}}) {
        const Vec2 p = Gpu().Project(S(), corner);
        EXPECT_GE(p.x, -1);
        EXPECT_LE(p.x, size.x + 1);
        EXPECT_GE(p.y, -1);
        EXPECT_LE(p.y, size.y + 1);
    }
    // Beyond the playfield the world goes on, over the background: no bars anywhere.
    for (const Vec2 edge : {Vec2{1, 1}, Vec2{size.x - 2.0f, size.y - 2.0f}, Vec2{1, size.y - 2.0f}})
        EXPECT_FALSE(Looks(Gpu().PixelAt(edge), GlRenderer::kBarColor, 0.02f)) << edge.x << "," << edge.y;
    const Vec2 extra = Gpu().Project(S(), beyond);
    // At exactly 9:16 the extra ball at x = 5.1 is off the screen, so its pixel must not be read.
    if (size.x * 16 == size.y * 9) return; // the playfield is the screen: nothing beyond it
    // Fatal, because the next line reads the pixel at this position.
    ASSERT_TRUE(extra.x >= 0 && extra.x < size.x && extra.y >= 0 && extra.y < size.y);
    EXPECT_TRUE(Looks(Gpu().PixelAt(extra), kYellow));
}

// One drawable wider than the playfield, two taller and one of its exact shape. GoogleTest accepts
// only letters, digits and underscores in these names.
INSTANTIATE_TEST_SUITE_P(Drawables, ScreenShapeRenderTest,
                         ::testing::Values(ScreenShapeCase{"Wide", {640, 360}},
                                           ScreenShapeCase{"Tall", {300, 800}},
                                           ScreenShapeCase{"TwentyByNine", {360, 800}},
                                           ScreenShapeCase{"Exact", {360, 640}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRenderTest, OpacityGroupFadesEverythingBelowIt) {
    SceneNode& group = Node({0, 0, 0});
    auto& opacity = group.AddComponent<OpacityGroup>();
    opacity.SetAlpha(0.5f);
    // The panel's node is a child of the group's node, so the fade has to come down from the
    // parent.
    Panel({0, 0, 0}, {3, 3}, {1, 1, 1, 1}, &Node({0, 0, 0}, Vec3::One(), &group));
    const ColorRgba empty = Background({0, 0, 0});
    Render();
    EXPECT_TRUE(Looks(At({0, 0, 0}), Mix(empty, {1, 1, 1, 1}, 0.5f), 0.03f));

    // Fully faded has to match the background closely: 0.01 is about two and a half steps of 255.
    opacity.SetAlpha(0);
    Render();
    EXPECT_TRUE(Looks(At({0, 0, 0}), empty, 0.01f));
}

TEST_F(SceneRenderTest, InactiveNodesAndDisabledViewsDrawNothing) {
    SceneNode& hiddenParent = Node({-2, 0, 0});
    Mesh(Node({0, 0, 0}, {1, 1, 1}, &hiddenParent), "box", kRed);
    // Only the parent is switched off; the child holding the box is left active itself, so it has
    // to be hidden through its parent.
    hiddenParent.SetActive(false);
    Mesh(Node({2, 0, 0}, {1, 1, 1}), "box", kGreen).SetEnabled(false);
    // The control: it shows that the frame was drawn at all, so the two missing boxes mean
    // something.
    Mesh(Node({0, 3, 0}, {1, 1, 1}), "box", kBlue);
    Render();
    EXPECT_FALSE(Looks(At({-2, 0, 0}), kRed, 0.2f));
    EXPECT_FALSE(Looks(At({2, 0, 0}), kGreen, 0.2f));
    EXPECT_TRUE(Looks(At({0, 3, 0}), kBlue));
}

TEST_F(SceneRenderTest, ParkedLineIsNotDrawnEvenWhereTheCameraLooks) {
    // The camera moves to the line's own x and y, so being out of view cannot be the reason it is
    // missing.
    S().Get<Camera>().SetPosition({100, 100, -10});
    SplineMesh& line = Line({100, 100, 100}, {101, 101, 101}, kGreen, 0.4f);
    Render();
    EXPECT_FALSE(Looks(At({100.5f, 100.5f, 0}), kGreen, 0.2f));

    // Only one end moves. The line now runs from (99, 99) to (101, 101) on the screen, with (100,
    // 100) half way along it.
    line.m_Curve->SetControlPointWorld(0, {99, 99, 0});
    Render();
    EXPECT_TRUE(Looks(At({100, 100, 0}), kGreen)) << "a line that left the parked place shows again";
}

TEST_F(SceneRenderTest, HitFlashBrightensTowardsTheFlashColour) {
    SceneNode& node = Node({0, 0, 0}, {1, 1, 1});
    Mesh(node, "circle", kBlue);
    auto& flash = node.AddComponent<HighlightFx>();
    flash.m_FlashColor = {1, 1, 1, 1};
    flash.m_FlashDuration = 0.2f;
    Start();
    // The engine steps once before the flash begins. No time passes between HitFlash() and the
    // first check, so the disc has the full flash colour there.
    m_Engine.Frame(1.0f / 60);
    flash.HitFlash();
    Render();
    EXPECT_TRUE(Looks(At({0, 0, 0}), {1, 1, 1, 1}, 0.05f));
    m_Engine.Frame(0.1f); // half way through the flash
    Render();
    EXPECT_TRUE(Looks(At({0, 0, 0}), Mix(kBlue, {1, 1, 1, 1}, 0.5f), 0.05f));
    // Together with the earlier 0.1 this makes 0.25 seconds, clearly past the 0.2 second flash, so
    // rounding at the exact end does not matter.
    m_Engine.Frame(0.1f);
    m_Engine.Frame(0.05f);
    Render();
    EXPECT_TRUE(Looks(At({0, 0, 0}), kBlue));
}

TEST_F(SceneRenderTest, HigherSortOrderDrawsOnTopWhateverTheTreeOrder) {
    // Red is made first but has the higher order. If creation order decided, green would cover it.
    Mesh(Node({0, 0, 0}, {2, 2, 1}), "box", kRed).m_SortOrder = 5;
    Mesh(Node({0, 0, 0}, {2, 2, 1}), "box", kGreen).m_SortOrder = 1;
    Render();
    EXPECT_TRUE(Looks(At({0, 0, 0}), kRed));
}

// A drawn line shows above every piece it crosses, nearer or of any sort order, made before it or
// after; the pencil at its end shows above the line.
TEST_F(SceneRenderTest, DrawnLinesShowAbovePiecesAndThePencilAboveItsLine) {
    // At z = -5 the box is nearer to the camera at z = -10 than the line at z = 0, and it has a
    // high sort order as well. The line must win against both.
    Mesh(Node({-2, 0, -5}, {2, 2, 1}), "box", kRed).m_SortOrder = 50;
    SplineMesh& line = Line({-4, 0, 0}, {4, 0, 0}, kGreen, 0.4f);
    Mesh(Node({2, 0, -5}, {2, 2, 1}), "circle", kBlue).m_SortOrder = 50;
    SceneNode& pencil = Node({0, 0, -1}, {1, 1, 1}, &line.Node());
    Mesh(pencil, "pencil", kYellow);
    Render();
    EXPECT_TRUE(Looks(At({-2, 0, 0}), kGreen)) << "over the box";
    EXPECT_TRUE(Looks(At({2, 0, 0}), kGreen)) << "over the disc";
    // The probe is well inside the line's half width of 0.2, so it would be green if the pencil
    // were drawn below the line.
    EXPECT_FALSE(Looks(At({0.02f, 0.02f, 0}), kGreen, 0.15f)) << "under the pencil's tip";
}

TEST_F(SceneRenderTest, WorldLabelTextStaysInsideItsBoxAndShrinksToFit) {
    SceneNode& node = Node({0, 1, 0});
    auto& label = node.AddComponent<TextLabel>();
    label.SetText("7/20");
    label.m_FontSize = 1.0f;
    label.m_RectSize = {3, 1.2f};
    label.m_Color = kYellow;
    Render();
    // The label is centred on (0, 1) with a 3 x 1.2 box, hence x -1.5..1.5 and y 0.4..1.6. The
    // strips checked next start 0.1 outside that box, so smooth glyph edges on its border do not
    // count.
    const int inside = CountNear({-1.5f, 0.4f}, {1.5f, 1.6f}, kYellow);
    EXPECT_GT(inside, 200) << "the text is drawn";
    EXPECT_EQ(CountNear({-4.5f, 1.7f}, {4.5f, 3}, kYellow), 0);
    EXPECT_EQ(CountNear({-4.5f, -1}, {4.5f, 0.3f}, kYellow), 0);

    // A long text in the same box shrinks to its width instead of running over.
    label.SetText("A much longer label than the box");
    Render();
    // The threshold is lower than before because the shrunken glyphs have thinner strokes, and
    // fewer of their pixels reach the full colour.
    EXPECT_GT(CountNear({-1.5f, 0.4f}, {1.5f, 1.6f}, kYellow), 20);
    EXPECT_EQ(CountNear({1.6f, 0}, {4.5f, 2}, kYellow), 0);
    EXPECT_EQ(CountNear({-4.5f, 0}, {-1.6f, 2}, kYellow), 0);

    label.SetText("");
    Render();
    EXPECT_EQ(CountNear({-1.5f, 0.4f}, {1.5f, 1.6f}, kYellow), 0);
}

TEST_F(SceneRenderTest, ScreenLabelAndImageSitInTheirCanvasRectangle) {
    // An image across the top fifth of the canvas and a label in its middle.
    SceneNode& bar = Node({0, 0, 0});
    auto& element = bar.AddComponent<UiElement>();
    // Anchored to the top middle, with its centre 192 below the top: the bar covers canvas y
    // 1536..1920, which is pixels 512..640. The probe at y = 630 is in it and the one at 500 is
    // below.
    element.m_Rect = {{0.5f, 1}, {0, -192}, {1080, 384}};
    bar.AddComponent<UiImage>().m_Color = kBlue;
    SceneNode& text = Node({0, 0, 0}, Vec3::One(), &bar);
    text.AddComponent<UiElement>().m_Rect = {{0.5f, 0.5f}, {0, 0}, {800, 200}};
    auto& label = text.AddComponent<TextLabel>();
    label.m_WorldSpace = false;
    label.m_FontSize = 120;
    label.m_Color = kYellow;
    label.SetText("LEVEL 7");
    Render();
    // Canvas 1080 x 1920 on 360 x 640: a third of a pixel per canvas unit.
    EXPECT_TRUE(Looks(Gpu().Pixel(20, 630), kBlue));
    EXPECT_FALSE(Looks(Gpu().Pixel(20, 500), kBlue, 0.2f));
    int yellow = 0, strayYellow = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x) {
            if (Difference(Gpu().Pixel(x, y), kYellow) > 0.12f) continue;
            // The label's 800 x 200 rectangle is centred in the bar at canvas (540, 1728). It
            // spans x 140..940 and y 1628..1828, and a third of that is about 47..313 by 543..610
            // pixels.
            const bool inRect = x >= 47 && x <= 313 && y >= 543 && y <= 610;
            (inRect ? yellow : strayYellow)++;
        }
    EXPECT_GT(yellow, 300);
    EXPECT_EQ(strayYellow, 0);
}

TEST_F(SceneRenderTest, ClippingElementHidesWhatItsChildrenDrawOutsideIt) {
    SceneNode& window = Node({0, 0, 0});
    auto& element = window.AddComponent<UiElement>();
    element.m_Rect = {{0.5f, 0.5f}, {0, 0}, {540, 540}};
    element.m_ClipChildren = true;
    SceneNode& child = Node({0, 0, 0}, Vec3::One(), &window);
    // Wider than the window but lower: 360 x 100 pixels against 180 x 180. Clipping therefore
    // shows at the left and right, and the probes all stay on the child's middle row.
    child.AddComponent<UiElement>().m_Rect = {{0.5f, 0.5f}, {0, 0}, {1080, 300}};
    child.AddComponent<UiImage>().m_Color = kGreen;
    Render();
    // The window is 180 pixels wide around the middle (90..270); the child would span the width.
    EXPECT_TRUE(Looks(Gpu().Pixel(180, 320), kGreen));
    EXPECT_TRUE(Looks(Gpu().Pixel(100, 320), kGreen));
    EXPECT_FALSE(Looks(Gpu().Pixel(60, 320), kGreen, 0.2f));
    EXPECT_FALSE(Looks(Gpu().Pixel(300, 320), kGreen, 0.2f));

    // Shows that the child does reach pixel 60 when it is not clipped, so the earlier miss there
    // came from the window.
    element.m_ClipChildren = false;
    Render();
    EXPECT_TRUE(Looks(Gpu().Pixel(60, 320), kGreen));
}

TEST_F(SceneRenderTest, TexturedPolylineIsDashedAndPlainOneIsSolid) {
    auto& line = Node({0, 0, 0}).AddComponent<PolylineView>();
    line.m_StartWidth = line.m_EndWidth = 0.3f;
    RenderMaterial& material = Material(kYellow);
    line.m_Material = &material;
    line.SetPositionCount(3);
    line.SetPosition(0, {-4, 2, 0});
    line.SetPosition(1, {0, 2, 0});
    line.SetPosition(2, {4, 2, 0});
    // Solid first: every sample along the line is line colour.
    Render();
    int covered = 0;
    for (float x = -3.9f; x <= 3.9f; x += 0.05f) covered += Looks(At({x, 2, 0}), kYellow) ? 1 : 0;
    // Steps of 0.05 over 7.8 units give 156 or 157 samples, depending on float rounding, so at
    // most two may miss.
    EXPECT_GE(covered, 155);

    // The line holds a pointer to this material, so the change takes effect at the next Render()
    // without touching the line.
    material.SetTexture("dashes");
    material.SetMainTextureScale({1.0f, 1}); // one dash per world unit
    Render();
    int dash = 0, gap = 0;
    for (float x = -3.9f; x <= 3.9f; x += 0.05f) (Looks(At({x, 2, 0}), kYellow) ? dash : gap)++;
    // Each count has to exceed about a quarter of the samples. Blended pixels at the ends of a
    // dash count as gap, so an even split is not expected.
    EXPECT_GT(dash, 40);
    EXPECT_GT(gap, 40);
}

TEST_F(SceneRenderTest, WorldGaugeFillsFromTheLeft) {
    auto& gauge = Node({0, 0, 0}).AddComponent<UiImage>();
    gauge.m_WorldSpace = true;
    gauge.m_WorldSize = {4, 0.4f};
    gauge.m_Color = kYellow;
    // The gauge spans x -2..2, so a quarter fills -2..-1. The probe at -1.6 is filled and the one
    // at 0.5 is not; a full gauge also covers 1.6.
    gauge.SetFillAmount(0.25f);
    Render();
    EXPECT_TRUE(Looks(At({-1.6f, 0, 0}), kYellow));
    EXPECT_FALSE(Looks(At({0.5f, 0, 0}), kYellow, 0.2f));
    gauge.SetFillAmount(1);
    Render();
    EXPECT_TRUE(Looks(At({1.6f, 0, 0}), kYellow));
}

TEST_F(SceneRenderTest, SliderFillsUpToItsValue) {
    SceneNode& node = Node({0, 0, 0});
    node.AddComponent<UiElement>().m_Rect = {{0.5f, 0.5f}, {0, 0}, {900, 90}};
    auto& slider = node.AddComponent<SliderControl>();
    slider.m_FillColor = kGreen;
    // The track covers pixels 30..330, so half a fill ends at 30 + 0.5 * 300 = 180. Pixel 80 lies
    // before that and 280 after it. The probes keep away from the knob, which would hide the fill
    // colour.
    slider.SetValue(0.5f);
    Render();
    // 300 pixels wide around the middle; the knob sits half way, on the centre.
    EXPECT_TRUE(Looks(Gpu().Pixel(80, 320), kGreen));
    EXPECT_FALSE(Looks(Gpu().Pixel(280, 320), kGreen, 0.2f));
    slider.SetValue(1);
    Render();
    EXPECT_TRUE(Looks(Gpu().Pixel(250, 320), kGreen));
}

TEST_F(SceneRenderTest, RagdollPartsShowAsBoxesOfTheirSizeUnlessTheyHaveAMesh) {
    SceneNode& part = Node({-2, 0, 0});
    // Centred on y = 0 with a height of 2, the box ends at y = 1, between the probes at 0.8 and
    // 1.2.
    part.AddComponent<Body3D>().m_Size = {0.6f, 2.0f};
    SceneNode& dressed = Node({2, 0, 0}, {0.4f, 0.4f, 1});
    // Much larger than the mesh on the same node, a disc of radius 0.2. One unit above its centre
    // the background must show.
    dressed.AddComponent<Body3D>().m_Size = {3, 3};
    Mesh(dressed, "circle", kBlue);
    const ColorRgba empty = Background({-2, 0.8f, 0});
    Render();
    EXPECT_FALSE(Looks(At({-2, 0.8f, 0}), empty, 0.1f)) << "inside the part's box";
    EXPECT_TRUE(Looks(At({-2, 1.2f, 0}), empty, 0.03f)) << "above the part's box";
    EXPECT_TRUE(Looks(At({2, 0, 0}), kBlue));
    EXPECT_TRUE(Looks(At({2, 1.0f, 0}), Background({2, 1.0f, 0}), 0.03f)) << "the mesh stands for the part";
}

TEST_F(SceneRenderTest, PlayingParticlesDrawUntilTheirDurationEnds) {
    auto& burst = Node({0, 0, 0}).AddComponent<ParticleEffect>();
    burst.m_Count = 24;
    burst.m_Duration = 0.5f;
    burst.m_Speed = 4;
    burst.m_Size = 0.3f;
    burst.m_Color = kRed;
    Start();
    m_Engine.Frame(1.0f / 60);
    Render();
    EXPECT_EQ(CountNear({-2, -2}, {2, 2}, kRed, 0.25f), 0) << "not played yet";
    burst.Play();
    // At speed 4 the particles have moved only about 0.2 units by now, well within the counted
    // area.
    m_Engine.Frame(0.05f);
    Render();
    EXPECT_GT(CountNear({-2, -2}, {2, 2}, kRed, 0.25f), 20);
    // Five steps of 0.1 after the first 0.05 make 0.55 seconds, past the duration of 0.5. The
    // count below covers a larger area because particles at speed 4 can travel about 2 units in
    // that time.
    m_Engine.Frame(0.1f);
    m_Engine.Frame(0.1f);
    m_Engine.Frame(0.1f);
    m_Engine.Frame(0.1f);
    m_Engine.Frame(0.1f);
    Render();
    EXPECT_EQ(CountNear({-4, -4}, {4, 4}, kRed, 0.25f), 0);
}

TEST_F(SceneRenderTest, TwoThousandBallsAreOneDrawCall) {
    RenderMaterial& material = Material(kRed);
    for (int i = 0; i < 2000; ++i) {
        // Fills 50 columns by 40 rows; i / 50 is a whole-number division that gives the row.
        // Columns are 0.16 apart and rows 0.35, so balls 0.15 wide do not overlap, and all lie in
        // view. Ball 0 is at (-4, -7), which the last check reads.
        auto& mesh = Node({-4 + 8.0f * (i % 50) / 50, -7 + 14.0f * (i / 50) / 40, 0}, {0.15f, 0.15f, 1})
                         .AddComponent<MeshView>();
        mesh.m_Mesh = "circle";
        // One material and one mesh name for all the balls, which is what lets them share a single
        // draw call.
        mesh.m_Material = &material;
    }
    Render();
    const auto& stats = Gpu().Renderer().LastFrame();
    EXPECT_EQ(stats.items, 2000);
    EXPECT_GE(stats.quads, 2000);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_TRUE(Looks(At({-4, -7, 0}), kRed));
}

TEST_F(SceneRenderTest, BallsOutOfViewAreLeftOutAndOnesAcrossTheEdgeAreDrawn) {
    RenderMaterial& material = Material(kRed);
    // The return type is written out because the lambda would otherwise return the node by value;
    // the test later moves the scene's own node through this reference.
    const auto ball = [&](Vec3 at) -> SceneNode& {
        SceneNode& node = Node(at, {0.5f, 0.5f, 1});
        auto& mesh = node.AddComponent<MeshView>();
        mesh.m_Mesh = "circle";
        mesh.m_Material = &material;
        return node;
    };
    SceneNode& first = ball({-4, -9, 0});
    // Their x stays between -4 and 4, inside the view's width, so only their height puts them out
    // of view. With a radius of 0.25, even the highest, at y = -9, ends below the edge at -8.
    for (int i = 1; i < 1000; ++i) ball({-4.0f + 0.008f * i, -9.0f - 0.05f * i, 0}); // below the view
    // One below the view with a burst on a child: the burst is drawn while it plays.
    SceneNode& bursting = Node({3, -12, 0}, {0.5f, 0.5f, 1});
    auto& burstingMesh = bursting.AddComponent<MeshView>();
    burstingMesh.m_Mesh = "circle";
    burstingMesh.m_Material = &material;
    auto& burst = Node({0, 0, 0}, Vec3::One(), &bursting).AddComponent<ParticleEffect>();
    burst.m_Duration = 10;
    ball({0, 0, 0});
    // Its top is at -8.1 + 0.25 = -7.85, so the probe at -7.95 is on the visible sliver. Leaving
    // balls out by their centre alone would lose it.
    ball({0, -8.1f, 0}); // its centre below the lower edge, its top across it
    // A box of a look that does not say its reach, far off centre, reaching into the view.
    Mesh(Node({-30, 0, 0}, {58, 1, 1}), "box", kBlue);

    Render();

    // The box runs from x = -59 to -1, so it reaches into the view although its centre is far
    // outside.
    EXPECT_EQ(Gpu().Renderer().LastFrame().items, 3); // the two balls in view and the box
    EXPECT_TRUE(Looks(At({0, 0, 0}), kRed));
    EXPECT_TRUE(Looks(At({0, -7.95f, 0}), kRed));
    EXPECT_TRUE(Looks(At({-1.5f, 0, 0}), kBlue));

    // The next frames know the balls out of view; one that comes into view, or whose burst plays,
    // is drawn again.
    burst.Play();
    first.SetLocalPosition({2, 3, 0});
    Render();
    // The three from before, the ball moved to (2, 3), and one more that the playing burst brings.
    EXPECT_EQ(Gpu().Renderer().LastFrame().items, 5);
    EXPECT_TRUE(Looks(At({2, 3, 0}), kRed));
}

TEST_F(SceneRenderTest, FramesAfterTheFirstAllocateNothing) {
    RenderMaterial& material = Material(kRed);
    for (int i = 0; i < 600; ++i) {
        auto& mesh = Node({-4 + 8.0f * (i % 30) / 30, -7 + 14.0f * (i / 30) / 20, 0}, {0.2f, 0.2f, 1})
                         .AddComponent<MeshView>();
        // Two looks, a text label and a dashed line take the allocation check through several
        // kinds of drawing, not just one.
        mesh.m_Mesh = i % 2 ? "circle" : "saw";
        mesh.m_Material = &material;
    }
    auto& label = Node({0, 0, 0}).AddComponent<TextLabel>();
    label.SetText("23/20");
    auto& aim = Node({0, 0, 0}).AddComponent<PolylineView>();
    aim.m_Material = &Material(kYellow);
    aim.m_Material->SetTexture("dashes");
    aim.SetPositionCount(10);
    for (int i = 0; i < 10; ++i) aim.SetPosition(i, {0.3f * i, -0.1f * i * i, 0});
    Render();
    // The two frames before counting let the scene start and the buffers reach their size. The
    // counted frame has the same size and content, so it can reuse them.
    Render();
    // Made after the warm-up and read right after Render(). Anything placed in between that
    // allocates would be counted as well.
    testing::AllocationCounter counter;
    m_Engine.Frame(1.0f / 60);
    Render();
    EXPECT_EQ(counter.Count(), 0u);
}

} // namespace
} // namespace brimful

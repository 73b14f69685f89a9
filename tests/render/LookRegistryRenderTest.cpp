/*
 * Checks that shapes and pictures registered by name on a GlRenderer reach the screen, and that
 * the generated shader constants agree with the ShapeKind enum. Each rendering test registers its
 * looks first, then calls Start() to set up the renderer, framebuffer and camera, fills the scene
 * through Node(), and calls Render(). That call leaves the frame in m_Pixels, which At() samples
 * by world position. The last test needs no graphics context, as it works on the constants' text
 * alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "OffscreenRenderer.h"
#include "platform/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OffscreenTarget.h"
#include "platform/gl/draw/ShaderConstants.h"
#include "platform/gl/draw/ShapeVertex.h"
#include "platform/render/AssetLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshView.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace brimful {
namespace {

using testing::OffscreenRenderer;

constexpr ColorRgba kRed{0.95f, 0.25f, 0.3f, 1};
constexpr Vec2Int kSize{180, 320};

// Alpha takes no part in the comparison. The default tolerance of 0.05 is about 12 steps of a
// 0..255 channel.
bool Near(ColorRgba a, ColorRgba b, float tolerance = 0.05f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

// A renderer of its own with only the looks a test registers, drawing a view 16 world units high into
// a 180 x 320 framebuffer (twenty pixels per unit), in the context the shared renderer made.
class EngineLooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OffscreenRenderer::Get().Ready()) << OffscreenRenderer::Get().Error();
    }
    void TearDown() override { m_Renderer.Shutdown(); }

    // Runs after the test has registered its looks, so that Init() already finds them in the
    // registry.
    void Start() {
        std::string error;
        ASSERT_TRUE(m_Renderer.Init(OffscreenRenderer::kFont, error)) << error;
        ASSERT_TRUE(m_Target.Create(kSize, error)) << error;
        m_Scene.Get<Camera>().SetOrthographicSize(8);
        m_Scene.Get<Camera>().SetPosition({0, 0, -10});
        m_Scene.Start();
    }
    SceneNode& Node(Vec3 at, Vec3 scale) {
        SceneNode& n = m_Scene.CreateNode("n");
        n.SetLocalPosition(at);
        n.SetLocalScale(scale);
        return n;
    }
    void Render() {
        // The target is bound before drawing so that both the drawing and the read-back use it.
        m_Target.Bind();
        m_Renderer.Render(m_Scene, kSize);
        m_Renderer.ReadPixels(kSize, m_Pixels);
    }
    // The pixel under a world point.
    ColorRgba At(Vec2 world) {
        const Vec3 p = m_Scene.Get<Camera>().WorldToScreen({world.x, world.y, 0});
        const int x = m_Renderer.Playfield().x + static_cast<int>(p.x);
        const int y = m_Renderer.Playfield().y + static_cast<int>(p.y);
        // Rows are packed with four bytes per pixel. World (2.8, 0) falls near x = (2.8 + 4.5) *
        // 20 = 146, y = 160, so i = (160 * 180 + 146) * 4 = 115784. The point has to lie in the
        // view, which spans x -4.5..4.5 and y -8..8.
        const std::size_t i = (static_cast<std::size_t>(y) * kSize.x + static_cast<std::size_t>(x)) * 4;
        return {m_Pixels[i] / 255.0f, m_Pixels[i + 1] / 255.0f, m_Pixels[i + 2] / 255.0f, 1};
    }

    // Declared before the scene, which is built on it and is therefore destroyed first.
    Engine m_Engine;
    Scene m_Scene{m_Engine, "looks"};
    GlRenderer m_Renderer;
    OffscreenTarget m_Target;
    std::vector<std::uint8_t> m_Pixels;
};

TEST_F(EngineLooksTest, APictureRegisteredAsGlslIsBakedAndDrawnByItsName) {
    // A ring: its outline is all the engine is told about it.
    const PictureId ring =
        m_Renderer.Looks().Pictures().Add({"ring", 0.125f, "d.x = abs(r - 0.7) - 0.12;", ""});
    m_Renderer.Looks().AddPicture("ring", [ring](ShapeBatch& batch, const PictureSpot& s) {
        batch.Picture(s.at, ring, std::min(s.half.x, s.half.y), 0, 0, s.color, s.color, s.color);
    });
    Start();
    // Scale 8 makes the half size 4, so the ring's middle radius is 0.7 * 4 = 2.8 and it reaches
    // 0.12 * 4 = 0.48 to either side, from 2.32 to 3.28. The probes at 2.8 hit it; those at 0 and
    // 3.9 miss it.
    auto& sprite = Node({0, 0, 0}, {8, 8, 1}).AddComponent<SpriteView>();
    sprite.m_Sprite = &m_Scene.Get<AssetLibrary>().AddSprite("ring");
    sprite.m_Color = kRed;
    Render();
    EXPECT_TRUE(Near(At({2.8f, 0}), kRed)) << "on the ring";
    EXPECT_TRUE(Near(At({0, -2.8f}), kRed)) << "on the ring";
    EXPECT_FALSE(Near(At({0, 0}), kRed, 0.3f)) << "inside it";
    EXPECT_FALSE(Near(At({3.9f, 0}), kRed, 0.3f)) << "outside it";
}

TEST_F(EngineLooksTest, AMeshOfANameNobodyRegisteredIsThePlainBoxAndARegisteredOneIsItsLook) {
    int painted = 0;
    m_Renderer.Looks().AddMesh("dot", {[&painted](ShapeBatch& batch, const PieceSpot& s) {
                                   ++painted;
                                   batch.Circle(s.centre, 4, 0, s.color, s.color);
                               }});
    Start();
    const auto mesh = [&](Vec3 at, const char* name) {
        auto& m = Node(at, {3, 3, 1}).AddComponent<MeshView>();
        m.m_Mesh = name;
        m.m_Material = &m_Scene.Get<AssetLibrary>().AddMaterial(std::string("m-") + name, kRed);
    };
    mesh({-2.5f, 0, 0}, "cup");
    mesh({2.5f, 0, 0}, "dot");
    Render();
    EXPECT_EQ(painted, 1);
    // Scale 3 puts a box's sides 1.5 from its centre, so an offset of (1.2, 1.2) is inside a box.
    // It is 1.7 from the centre, which is outside a disc of radius 1.5.
    EXPECT_TRUE(Near(At({-2.5f + 1.2f, 1.2f}), kRed, 0.15f)) << "the corner of a box";
    EXPECT_TRUE(Near(At({2.5f, 0}), kRed)) << "the registered dot's centre";
    EXPECT_FALSE(Near(At({2.5f + 1.2f, 1.2f}), kRed, 0.3f)) << "the dot is no box";
}

TEST(ShaderConstantsTest, EveryShapeKindIsWrittenWithItsValue) {
    const std::string constants = ShaderConstants();
    // Builds the exact text to search for: a Glyph valued 3 would give "const uint kKindGlyph =
    // 3u;". Renumbering the enum is fine as long as the constants follow.
    const auto kind = [](const char* name, ShapeKind k) {
        return "const uint kKind" + std::string(name) + " = " + std::to_string(static_cast<int>(k)) + "u;";
    };
    const std::string declarations[] = {kind("RoundedBox", ShapeKind::RoundedBox),
                                        kind("Dashes", ShapeKind::Dashes), kind("Glyph", ShapeKind::Glyph),
                                        kind("Picture", ShapeKind::Picture)};
    for (const std::string& d : declarations) EXPECT_NE(constants.find(d), std::string::npos) << d;
    // The engine draws no game's designs: a flag is a picture the game registers.
    EXPECT_EQ(constants.find("Flag"), std::string::npos) << constants;
    // The shader tells glyphs and pictures from the rest by order.
    EXPECT_LT(ShapeKind::Dashes, ShapeKind::Glyph);
    EXPECT_LT(ShapeKind::Glyph, ShapeKind::Picture);
}

} // namespace
} // namespace brimful

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <box2d/box2d.h>

#include "OffscreenRenderer.h"
#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/render/AssetLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/DisplayPose.h"
#include "platform/render/PolylineView.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace brimful {
namespace {

using testing::OffscreenRenderer;

constexpr ColorRgba kWhite{1, 1, 1, 1};
constexpr Vec2Int kPortrait{360, 640};

bool IsWhite(ColorRgba c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

// A white square under a parent that carries a display pose, as a level's contents carry one while
// the level enters.
class DisplayPoseRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Gpu().Ready()) << Gpu().Error();
        scene = std::make_unique<Scene>(engine, "render");
        scene->Get<Camera>().SetOrthographicSize(8);
        scene->Get<Camera>().SetPosition({0, 0, -10});
        parent = &scene->CreateNode("contents");
        piece = &scene->CreateNode("piece", parent);
        piece->SetLocalScale({2, 2, 1});
        piece->AddComponent<SpriteView>().m_Color = kWhite;
        pose = &DisplayPose::On(*parent);
        scene->Start();
    }
    OffscreenRenderer& Gpu() { return OffscreenRenderer::Get(); }
    bool WhiteAt(Vec3 world) {
        Gpu().Render(*scene, kPortrait);
        return IsWhite(Gpu().PixelAt(Gpu().Project(*scene, world)));
    }

    Engine engine;
    std::unique_ptr<Scene> scene;
    SceneNode* parent = nullptr;
    SceneNode* piece = nullptr;
    DisplayPose* pose = nullptr;
};

TEST_F(DisplayPoseRenderTest, OffsetDrawsTheChildrenElsewhereAndClearPutsThemBack) {
    EXPECT_TRUE(WhiteAt({0, 0, 0}));
    pose->Set({3, 0, 0}, 1, 1);
    EXPECT_FALSE(WhiteAt({0, 0, 0}));
    EXPECT_TRUE(WhiteAt({3, 0, 0}));
    EXPECT_EQ(piece->WorldPosition().x, 0) << "the node itself has not moved";
    pose->Clear();
    EXPECT_TRUE(WhiteAt({0, 0, 0}));
    EXPECT_FALSE(WhiteAt({3, 0, 0}));
}

TEST_F(DisplayPoseRenderTest, ScaleShrinksAboutTheNodeAndAlphaFades) {
    // The square is 2 units wide: 0.8 from its centre is inside it, but not at half the size.
    EXPECT_TRUE(WhiteAt({0.8f, 0, 0}));
    pose->Set({}, 0.5f, 1);
    EXPECT_FALSE(WhiteAt({0.8f, 0, 0}));
    EXPECT_TRUE(WhiteAt({0.3f, 0, 0}));
    pose->Set({}, 1, 0);
    EXPECT_FALSE(WhiteAt({0, 0, 0})) << "fully faded out draws nothing";
}

TEST_F(DisplayPoseRenderTest, PolylineInWorldPointsMovesWithTheOffsetAbove) {
    // A path drawn through world points (a cannon's aim) under the displaced parent.
    auto& line = scene->CreateNode("aim", piece).AddComponent<PolylineView>();
    line.m_StartWidth = line.m_EndWidth = 0.4f;
    line.m_Material = &scene->Get<AssetLibrary>().AddMaterial("aim", kWhite);
    line.SetPositionCount(2);
    line.SetPosition(0, {-4, 5, 0});
    line.SetPosition(1, {0, 5, 0});
    EXPECT_TRUE(WhiteAt({-2, 5, 0}));
    pose->Set({0, -2, 0}, 1, 1);
    EXPECT_FALSE(WhiteAt({-2, 5, 0}));
    EXPECT_TRUE(WhiteAt({-2, 3, 0}));
}

TEST_F(DisplayPoseRenderTest, BodiesStayAtTheNodesPlaceAndStatic) {
    // A box shape on the piece: the physics world sees it at the node, whatever the drawing shows,
    // and a shape that never moved stays a static body (a moved one would turn kinematic).
    auto& shape = piece->AddComponent<Shape2D>();
    pose->Set({3, 2, 0}, 0.5f, 0.5f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(WhiteAt({0, 0, 0}));
        scene->Get<PhysicsWorld2D>().FixedStep(1.0f / 60);
    }
    ASSERT_NE(shape.HostBody(), nullptr);
    EXPECT_EQ(shape.HostBody()->GetType(), b2_staticBody);
    EXPECT_EQ(shape.HostBody()->GetPosition().x, 0);
    EXPECT_EQ(shape.HostBody()->GetPosition().y, 0);
}

} // namespace
} // namespace brimful

/*
 * Draws a line across a cup in the booted game by simulated touch, renders one frame offscreen and
 * reads pixels back to see which of the two is on top. The stroke passes through the touch source
 * and the session's frames, so the line is made as in play. Pixels are looked up by projecting
 * world points through the scene's camera, and they are valid only after a render.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "OffscreenRenderer.h"
#include "RealGameFixture.h"
#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "input/SplineLine.h"
#include "input/SplinesDrawer.h"
#include "levels/Level.h"
#include "pieces/Cup.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshView.h"
#include "platform/render/RenderMaterial.h"
#include "platform/render/SplineCurve.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace brimful {
namespace {

using testing::OffscreenRenderer;

constexpr Vec2Int kSize{540, 960};
constexpr float kTolerance = 0.06f;

// The largest gap of the three channels, alpha left out: (1, 0.5, 0) against (0.95, 0.5, 0.2)
// gives 0.2.
float Difference(ColorRgba a, ColorRgba b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// A line drawn across a cup in the real game: the player must see it where it lies over the cup,
// since balls rest on it there.
class LineDrawOrderTest : public ::testing::Test, protected RealGameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Gpu().Ready()) << Gpu().Error();
        ASSERT_NO_FATAL_FAILURE(BootRealGame(1));
        for (int i = 0; i < 30; ++i) m_Session->Frame();
        ASSERT_NE(m_Session->CurrentLevel(), nullptr);
    }

    OffscreenRenderer& Gpu() { return OffscreenRenderer::Get(); }
    Scene& S() { return *m_Runtime->GetEngine().CurrentScene(); }
    ColorRgba At(Vec3 world) { return Gpu().PixelAt(Gpu().Project(S(), world)); }

    // Drags a finger between two world points in eight frames: one for the touch, six for moves of
    // a sixth of the way each, one for the release. A frame follows each event so that the game
    // handles them one at a time.
    void Stroke(Vec3 from, Vec3 to) {
        const Camera& camera = S().Get<Camera>();
        auto screen = [&](Vec3 w) { return camera.WorldToScreen(w).XY(); };
        m_Runtime->Touches().FingerDown(0, screen(from));
        m_Session->Frame();
        for (int i = 1; i <= 6; ++i) {
            m_Runtime->Touches().FingerMove(0, screen(from + (to - from) * (static_cast<float>(i) / 6.0f)));
            m_Session->Frame();
        }
        m_Runtime->Touches().FingerUp(0, screen(to));
        m_Session->Frame();
    }
};

TEST_F(LineDrawOrderTest, ALineAcrossACupsMouthShowsAboveTheCup) {
    const SceneNode& cup = m_Session->CurrentLevel()->Cups().front()->Node();
    const SceneNode* inside = cup.FindChild("Inside");
    ASSERT_NE(inside, nullptr);
    const Vec3 centre = inside->WorldPosition();
    // Takes the inside's world scale as its full width and height, so a fraction of 1 lies on its
    // edge.
    const Vec3 half = inside->WorldScale() * 0.5f;
    // Across the upper part of the cup's inside, from beyond one wall to beyond the other.
    const float y = centre.y + half.y * 0.6f;
    Stroke({centre.x - half.x * 2.0f, y, 0}, {centre.x + half.x * 2.0f, y, 0});
    const SplinesDrawer* drawer = S().FindComponent<SplinesDrawer>();
    // Must hold before front() is used below, and shows that the stroke left exactly one line.
    ASSERT_EQ(drawer->SpawnedSplineLines().size(), 1u);
    const SplineLine& line = *drawer->SpawnedSplineLines().front();
    Gpu().Render(S(), kSize);

    const ColorRgba lineColour = line.m_CurveMesh->m_Material->BaseColor();
    const ColorRgba insideColour = inside->GetComponent<MeshView>()->Material()->BaseColor();
    ASSERT_GT(Difference(lineColour, insideColour), 0.3f); // else the samples below would prove nothing
    // Fractions below 1 keep the samples over the cup's inside, between the walls, on both sides
    // of its centre.
    for (const float fraction : {-0.7f, -0.4f, 0.4f, 0.7f}) {
        const Vec3 p{centre.x + half.x * fraction, y, 0};
        const ColorRgba seen = At(p);
        EXPECT_LE(Difference(seen, lineColour), kTolerance)
            << "at " << fraction << " of the cup's half width: pixel (" << seen.r << ", " << seen.g << ", "
            << seen.b << ") is not the line's colour";
    }
}

} // namespace
} // namespace brimful

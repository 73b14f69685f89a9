#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "OffscreenRenderer.h"
#include "RealGameFixture.h"
#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "app/common/ScriptFile.h"
#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "input/SplineLine.h"
#include "input/SplinesDrawer.h"
#include "levels/Level.h"
#include "pieces/Cup.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/physics/Shape2D.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshView.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderMaterial.h"
#include "platform/render/SplineCurve.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace brimful {
namespace {

using testing::OffscreenRenderer;

constexpr Vec2Int kSize{540, 960};
constexpr float kTolerance = 0.06f;
// Long enough for the first line to be drawn and the cannon to have fired for a while: balls are
// on their way down the ramp.
constexpr int kFrames = 150;

float Difference(ColorRgba a, ColorRgba b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

::testing::AssertionResult Shows(ColorRgba actual, ColorRgba expected, const char* what) {
    if (Difference(actual, expected) <= kTolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << ": pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// The real game as the desktop's screenshot mode runs it: the runtime booted to level 1, its
// solution played through the touch source, then one frame rendered offscreen.
class GameFrameTest : public ::testing::Test, protected RealGameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Gpu().Ready()) << Gpu().Error();
        ASSERT_NO_FATAL_FAILURE(BootRealGame(1));

        std::ostringstream faults;
        ASSERT_TRUE(
            ScriptFile::Load(std::string(BRIMFUL_CONTENT_DIR) + "/solutions/level-01.json", m_Script, faults))
            << faults.str();
        ASSERT_FALSE(m_Script.steps.empty());
        ASSERT_EQ(m_Script.steps.front().kind, InputScript::Step::Kind::Stroke);
    }
    void TearDown() override {
        m_Session.reset();
        m_Runtime.reset();
    }

    OffscreenRenderer& Gpu() { return OffscreenRenderer::Get(); }
    Scene& S() { return *m_Runtime->GetEngine().CurrentScene(); }
    ColorRgba At(Vec3 world) { return Gpu().PixelAt(Gpu().Project(S(), world)); }

    void PlayAndRender(int frames) {
        ScriptPlayer player(m_Script, m_Runtime->Touches(), S().Get<Camera>());
        for (int i = 0; i < frames; ++i) {
            player.BeforeFrame(PlaySession::kFrameSeconds);
            m_Session->Frame();
        }
        Gpu().Render(S(), kSize);
    }

    InputScript m_Script;
};

TEST_F(GameFrameTest, DrawnLineBallsInFlightAndTheCupShowWhereTheyAre) {
    PlayAndRender(kFrames);
    ASSERT_NE(m_Session->CurrentLevel(), nullptr);

    // Not blank: many colours, and a fair share of pixels away from the background (the commonest
    // colour), against which every colour checked below must stand out.
    std::map<std::tuple<int, int, int>, std::pair<int, ColorRgba>> colours;
    for (int y = 0; y < kSize.y; y += 4)
        for (int x = 0; x < kSize.x; x += 4) {
            const ColorRgba p = Gpu().Pixel(x, y);
            auto& bucket =
                colours[{static_cast<int>(p.r * 16), static_cast<int>(p.g * 16), static_cast<int>(p.b * 16)}];
            if (bucket.first++ == 0) bucket.second = p;
        }
    EXPECT_GT(colours.size(), 8u);
    const ColorRgba background =
        std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
            return a.second.first < b.second.first;
        })->second.second;
    int differing = 0;
    for (int y = 0; y < kSize.y; y += 4)
        for (int x = 0; x < kSize.x; x += 4) differing += Difference(Gpu().Pixel(x, y), background) > 0.3f;
    EXPECT_GT(differing, (kSize.x / 4) * (kSize.y / 4) / 100);

    // The line the stroke drew, along its length (away from balls rolling on it).
    const SplinesDrawer* drawer = S().FindComponent<SplinesDrawer>();
    ASSERT_NE(drawer, nullptr);
    ASSERT_EQ(drawer->SpawnedSplineLines().size(), 1u);
    const SplineLine& line = *drawer->SpawnedSplineLines().front();
    const SplineCurve& curve = *line.m_Curve;
    const Vec3 a = curve.Evaluate(0), b = curve.Evaluate(1);
    const auto& stroke = m_Script.steps.front().points;
    EXPECT_LT(Vec2::Distance({a.x, a.y}, stroke.front()), 0.3f);
    EXPECT_LT(Vec2::Distance({b.x, b.y}, stroke.back()), 0.3f);
    const ColorRgba lineColour = line.m_CurveMesh->m_Material->BaseColor();
    ASSERT_GT(Difference(lineColour, background), 0.3f); // else the samples below would prove nothing
    const std::vector<Ball*>& balls = BallsManager::Instance->BallsSpawned();
    auto nearBall = [&balls](Vec3 p, float distance) {
        return std::any_of(balls.begin(), balls.end(), [&](const Ball* ball) {
            return Vec3::Distance(ball->Node().WorldPosition(), {p.x, p.y, ball->Node().WorldPosition().z}) <
                   distance;
        });
    };
    int lineSamples = 0;
    for (float t = 0.1f; t <= 0.9f; t += 0.1f) {
        const Vec3 p = curve.Evaluate(t);
        if (nearBall(p, 0.4f)) continue;
        ++lineSamples;
        EXPECT_TRUE(Shows(At(p), lineColour, "line")) << "at t=" << t;
    }
    EXPECT_GE(lineSamples, 4);

    // Balls in flight, each in its own colour at its centre (one flashing, just spawned, or over
    // another ball of a different colour, is left out).
    int ballsSeen = 0;
    for (const Ball* ball : balls) {
        if (!ball->Node().ActiveInHierarchy()) continue;
        if (ball->m_HighlightFx && ball->m_HighlightFx->FlashAmount() > 0) continue;
        if (ball->m_SpawnParticles && ball->m_SpawnParticles->IsPlaying()) continue; // white sparks over it
        const Vec3 centre = ball->Node().WorldPosition();
        if (std::fabs(centre.x) > 4.3f || std::fabs(centre.y) > 7.8f) continue;
        const ColorRgba colour = ball->m_MeshView->Material()->BaseColor();
        if (Difference(colour, background) <= 0.3f) continue;
        const bool crowded = std::any_of(balls.begin(), balls.end(), [&](const Ball* other) {
            return other != ball && other->Node().ActiveInHierarchy() &&
                   Vec3::Distance(other->Node().WorldPosition(), centre) < 0.35f &&
                   Difference(other->m_MeshView->Material()->BaseColor(), colour) > kTolerance;
        });
        if (crowded) continue;
        ++ballsSeen;
        EXPECT_TRUE(Shows(At(centre), colour, "ball")) << "at (" << centre.x << ", " << centre.y << ")";
    }
    EXPECT_GE(ballsSeen, 3);

    // The cup: where its solid walls are (the balls land on those) it shows one of its meshes'
    // colours, one that stands out from the background.
    const Level& level = *m_Session->CurrentLevel();
    ASSERT_FALSE(level.Cups().empty());
    const SceneNode& cup = level.Cups().front()->Node();
    std::vector<MeshView*> meshes;
    cup.GetComponentsInChildren(meshes);
    std::vector<ColorRgba> cupColours;
    for (const MeshView* m : meshes)
        if (m->Node().ActiveInHierarchy() && m->Material() &&
            Difference(m->Material()->BaseColor(), background) > 0.3f)
            cupColours.push_back(m->Material()->BaseColor());
    ASSERT_FALSE(cupColours.empty());
    int wallsSeen = 0;
    for (const SceneNode* part : cup.Children()) {
        const Shape2D* wall = part->GetComponent<Shape2D>();
        if (wall == nullptr || wall->IsTrigger() || nearBall(part->WorldPosition(), 0.3f)) continue;
        ++wallsSeen;
        const ColorRgba seen = At(part->WorldPosition());
        EXPECT_TRUE(std::any_of(cupColours.begin(), cupColours.end(),
                                [&seen](ColorRgba c) { return Difference(seen, c) <= kTolerance; }))
            << part->Name() << ": pixel (" << seen.r << ", " << seen.g << ", " << seen.b
            << ") is none of the cup's colours";
    }
    EXPECT_GE(wallsSeen, 2);
}

} // namespace
} // namespace brimful

#include <algorithm>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "OffscreenRenderer.h"
#include "RealGameFixture.h"
#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "input/SplinesDrawer.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

using testing::OffscreenRenderer;

constexpr Vec2Int kSize{270, 480};
constexpr int kStrokes = 1000;
constexpr int kWarmStrokes = 10;
constexpr int kUndoEvery = 4;      // strokes between undos
constexpr int kRestartEvery = 100; // strokes between restarts: a level holds many lines before one
constexpr long kAllowedGrowthKb = 20 * 1024;

// Resident memory of this process, in kB; -1 when the kernel does not say.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The real game scene drawn as the desktop draws it: every frame of play goes through the frame
// builder and the renderer, while strokes drawn through the touch source become lines.
class LineMemoryTest : public ::testing::Test, protected RealGameFixture {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the address sanitizer holds freed memory back, so resident memory says nothing here";
#endif
        ASSERT_TRUE(Gpu().Ready()) << Gpu().Error();
        ASSERT_NO_FATAL_FAILURE(BootRealGame(3));
        for (int i = 0; i < 30; ++i) RenderedFrame();
    }

    OffscreenRenderer& Gpu() {
        return OffscreenRenderer::Get();
    }
    Scene& S() {
        return *m_Runtime->GetEngine().CurrentScene();
    }
    std::size_t Lines() {
        return S().FindComponent<SplinesDrawer>()->SpawnedSplineLines().size();
    }

    void RenderedFrame() {
        m_Session->Frame();
        Gpu().Render(S(), kSize);
    }
    // A finger drags from one world point to another over a few frames.
    void Stroke(Vec3 from, Vec3 to) {
        const Camera& camera = S().Get<Camera>();
        auto screen = [&](Vec3 w) { return camera.WorldToScreen(w).XY(); };
        m_Runtime->Touches().FingerDown(0, screen(from));
        RenderedFrame();
        for (int i = 1; i <= 4; ++i) {
            m_Runtime->Touches().FingerMove(0, screen(from + (to - from) * (static_cast<float>(i) / 4.0f)));
            RenderedFrame();
        }
        m_Runtime->Touches().FingerUp(0, screen(to));
        RenderedFrame();
    }
};

TEST_F(LineMemoryTest, ResidentMemoryStaysPutOverAThousandStrokesDrawnUndoneAndRestarted) {
    long afterWarmKb = -1;
    for (int i = 1; i <= kStrokes; ++i) {
        // Lines across the upper playfield, each a little lower than the one before.
        const float y = 3.5f - static_cast<float>(i % kRestartEvery) * 0.05f;
        const std::size_t before = Lines();
        Stroke({-3, y, 0}, {2, y - 0.5f, 0});
        // At the cap on standing lines the oldest gives way to the new one.
        const std::size_t drawn = std::min(before + 1, SplinesDrawer::kMaxLines);
        ASSERT_EQ(Lines(), drawn) << "stroke " << i << " drew no line";
        if (i % kUndoEvery == 0) {
            ASSERT_TRUE(m_Session->Tap("GameStateChangerUI.UndoDrawing"));
            ASSERT_EQ(Lines(), drawn - 1) << "undo after stroke " << i;
        }
        if (i % kRestartEvery == 0) {
            ASSERT_TRUE(m_Session->Tap("GameStateChangerUI.RestartLevel"));
            for (int f = 0; f < 10; ++f) RenderedFrame();
            ASSERT_EQ(Lines(), 0u) << "restart after stroke " << i;
        }
        if (i == kWarmStrokes) afterWarmKb = ResidentKb();
    }
    const long afterAllKb = ResidentKb();
    ASSERT_GT(afterWarmKb, 0);
    RecordProperty("ResidentKbAfter10", std::to_string(afterWarmKb));
    RecordProperty("ResidentKbAfter1000", std::to_string(afterAllKb));
    EXPECT_LE(afterAllKb - afterWarmKb, kAllowedGrowthKb)
        << "resident memory after " << kWarmStrokes << " strokes: " << afterWarmKb << " kB, after "
        << kStrokes << ": " << afterAllKb << " kB";
}

} // namespace
} // namespace brimful

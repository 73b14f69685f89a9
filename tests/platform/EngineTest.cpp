/*
 * Checks when the engine swaps scenes, how it counts touches and how it measures frames. In the
 * switch tests a component asks for a second scene from inside its own callback, and both scenes
 * write into one log. The order of its lines shows that the first scene lives until that callback
 * has returned. The log belongs to the test and must outlive the engine, which owns the scenes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/TouchSource.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

using Strings = std::vector<std::string>;

// Asks the engine for another scene when created or in its first frame, and logs its lifecycle.
class SceneSwitcher : public Component {
    BRIMFUL_COMPONENT(SceneSwitcher)
public:
    SceneSwitcher(Strings& log, std::string name, bool whenCreated, bool inFrame)
        : m_Log(log), m_Name(std::move(name)), m_WhenCreated(whenCreated), m_InFrame(inFrame) {}

protected:
    // Asks for OnFrame to be called.
    bool RunsPerFrame() const override { return true; }
    void OnCreated() override {
        m_Log.push_back(m_Name + ".created");
        if (m_WhenCreated) SwitchToNext();
    }
    void OnFrame() override {
        m_Log.push_back(m_Name + ".frame");
        if (m_InFrame) SwitchToNext();
        // Cleared so that it asks only once. This write comes after the request to replace the
        // component's own scene, so it depends on the engine keeping that scene alive until the
        // call is over.
        m_InFrame = false;
    }
    void OnDestroyed() override { m_Log.push_back(m_Name + ".destroyed"); }

private:
    void SwitchToNext() {
        auto next = std::make_unique<Scene>(GetEngine(), "next");
        // Both flags are off for the new scene; otherwise each scene would ask for yet another
        // one.
        next->CreateNode("n").AddComponent<SceneSwitcher>(m_Log, "next", false, false);
        GetEngine().ReplaceScene(std::move(next));
        // Written after the request returns. If the engine swapped scenes at once, the destroyed
        // line would come before this one.
        m_Log.push_back(m_Name + ".asked");
    }
    Strings& m_Log;
    std::string m_Name;
    bool m_WhenCreated;
    bool m_InFrame;
};

struct SwitchCase {
    // Becomes the end of the test's name, so it must be unique among the cases and hold only
    // characters that are valid in an identifier.
    const char* name;
    bool whenCreated;
    bool inFrame;
    Strings expected;
};

class EngineSceneSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(EngineSceneSwitchTest, AReplacementAskedForByTheRunningSceneWaitsUntilItsCallIsOver) {
    // Declared before the engine and so destroyed after it, since components still log while the
    // engine takes its scene down.
    Strings log;
    Engine engine;
    auto first = std::make_unique<Scene>(engine, "first");
    first->CreateNode("n").AddComponent<SceneSwitcher>(log, "first", GetParam().whenCreated,
                                                       GetParam().inFrame);
    engine.ReplaceScene(std::move(first));
    engine.Frame(1.0f / 60);
    EXPECT_EQ(log, GetParam().expected);
    ASSERT_NE(engine.CurrentScene(), nullptr);
    EXPECT_EQ(engine.CurrentScene()->Name(), "next");
}

// The endings differ because only one frame is run. Asked for during the start, the swap is over
// before that frame's calls, so the new scene gets them. Asked for within the frame, the calls
// have gone to the first scene, and the new one is merely created.
INSTANTIATE_TEST_SUITE_P(Cases, EngineSceneSwitchTest,
                         ::testing::Values(SwitchCase{"DuringStart",
                                                      true,
                                                      false,
                                                      {"first.created", "first.asked", "first.destroyed",
                                                       "next.created", "next.frame"}},
                                           SwitchCase{"DuringAFrame",
                                                      false,
                                                      true,
                                                      {"first.created", "first.frame", "first.asked",
                                                       "first.destroyed", "next.created"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EngineTest, RunsFramesWithoutATouchDevice) {
    Engine engine;
    // With no source plugged in the count is 0, and the frame below must run all the same.
    EXPECT_EQ(engine.Touches().TouchCount(), 0);
    engine.Frame(1.0f / 60);
    TouchSource touches;
    engine.SetTouches(touches);
    touches.FingerDown(0, {1, 2});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.Touches().TouchCount(), 1);
}

TEST(EngineTest, ClampsFrameLengthsAndScalesGameTime) {
    Engine engine;
    engine.Time().SetTimeScale(1.25f);
    engine.Frame(0.5f); // a stalled frame
    // The 0.5 s frame is cut to the limit first and scaled afterwards, so game time may grow by
    // 1.25 times the limit.
    EXPECT_FLOAT_EQ(engine.Time().UnscaledDeltaTime(), GameTime::kMaxFrameLength);
    EXPECT_FLOAT_EQ(engine.Time().DeltaTime(), GameTime::kMaxFrameLength * 1.25f);
    // A negative length and a NaN both count as zero: neither clock moves, yet each call is still
    // a frame, which makes three in all.
    engine.Frame(-1.0f);
    engine.Frame(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(engine.Time().RealTime(), GameTime::kMaxFrameLength);
    EXPECT_FLOAT_EQ(engine.Time().Time(), GameTime::kMaxFrameLength * 1.25f);
    EXPECT_EQ(engine.Time().FrameCount(), 3);
}

} // namespace
} // namespace brimful

/*
 * Checks the timing and lifetime of routines and delayed calls that run on a component. A routine
 * is a function called with its step number that returns how long to wait before the next call, or
 * Done. Tests start one on a Host, advance time in fixed frames of 0.02 s, and count calls through
 * the Host's counters. Stopping, restarting and deactivating the node are then checked for what
 * they end and what they leave alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Contract.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

// A component that routines and delayed calls run on; counts how often its operation ran.
class Host : public Component {
    BRIMFUL_COMPONENT(Host)
public:
    int m_Fired = 0;
    int m_Other = 0;
    void Fire() { ++m_Fired; }
    void Other() { ++m_Other; }
    // InvokeLater finds its target by these names. Other is listed before Fire, so a lookup that
    // ignored the name would raise m_Other, which the delay tests expect to stay at 0.
    void Describe(FieldVisitor& v) override {
        v.Operation("Other", Delegate<void()>::Bind(this, &Host::Other));
        v.Operation("Fire", Delegate<void()>::Bind(this, &Host::Fire));
    }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        m_Node = &m_Scene.CreateNode("host");
        m_Host = &m_Node->AddComponent<Host>();
        m_Scene.Start();
    }
    // Time must advance before the scene runs, because the waits measure the frame that BeginFrame
    // opened.
    void Frame(float realSeconds = kFrame) {
        m_Engine.Time().BeginFrame(realSeconds);
        m_Scene.Frame();
    }
    // Frames until the counter moves, at most a limit; -1 when it never does.
    int FramesUntil(const int& counter, int limit = 400) {
        const int start = counter;
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (counter != start) return frame;
        }
        return -1;
    }

    static constexpr float kFrame = 0.02f;
    // The engine is declared before the scene, which is built with it and has to be destroyed
    // first.
    Engine m_Engine;
    Scene m_Scene{m_Engine, "routines"};
    SceneNode* m_Node = nullptr;
    Host* m_Host = nullptr;
    // Holds the wait under test where the routine's step can reach it through this.
    Wait m_Wait;
};

struct WaitCase {
    const char* name;
    Wait wait;
    float timeScale;
    int frames; // frames of 0.02 s until the second step; -1 for never
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, TheNextStepComesAfterItsWait) {
    const WaitCase& c = GetParam();
    m_Engine.Time().SetTimeScale(c.timeScale);
    m_Wait = c.wait;
    // The step number starts at 0 and the routine keeps it between calls, so the first call
    // returns the wait under test and the second ends the routine.
    m_Host->StartRoutine([this](int& step) -> Wait {
        ++m_Host->m_Fired;
        return step++ == 0 ? m_Wait : Wait::Done();
    });
    EXPECT_EQ(m_Host->m_Fired, 1) << "the first step runs at once";
    EXPECT_EQ(FramesUntil(m_Host->m_Fired), c.frames);
    // In a case of -1 the routine is still waiting, so the checks on a finished one do not apply.
    if (c.frames > 0) {
        EXPECT_EQ(FramesUntil(m_Host->m_Fired, 50), -1) << "a finished routine does not run again";
        EXPECT_EQ(m_Scene.Routines().CountFor(m_Host), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineWaitTest,
    ::testing::Values(WaitCase{"GameSeconds", Wait::GameSeconds(0.5f), 1.0f, 25},
                      WaitCase{"GameSecondsRunFasterAtHigherScale", Wait::GameSeconds(0.5f), 1.25f, 20},
                      WaitCase{"GameSecondsRunSlowerAtLowerScale", Wait::GameSeconds(0.5f), 0.5f, 50},
                      WaitCase{"GameSecondsStopWhenTimeStands", Wait::GameSeconds(0.5f), 0.0f, -1},
                      WaitCase{"RealSecondsIgnoreTheScale", Wait::RealSeconds(0.5f), 0.5f, 25},
                      WaitCase{"RealSecondsRunWhenTimeStands", Wait::RealSeconds(0.5f), 0.0f, 25},
                      WaitCase{"Frames", Wait::Frames(3), 0.0f, 3},
                      WaitCase{"OneFrame", Wait::Frames(1), 1.0f, 1},
                      WaitCase{"FixedWaitObject", WaitForSeconds(0.1f), 1.0f, 5},
                      WaitCase{"FixedRealWaitObject", WaitForSecondsRealtime(0.1f), 0.5f, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts a one-frame routine from its per-frame call, once.
class FrameStarter : public Component {
    BRIMFUL_COMPONENT(FrameStarter)
public:
    std::vector<long> m_StepFrames;

protected:
    bool RunsPerFrame() const override { return true; }
    void OnFrame() override {
        // OnFrame runs every frame, so without this guard each frame would start another routine
        // and add steps.
        if (m_Started) return;
        m_Started = true;
        StartRoutine([this](int& step) -> Wait {
            m_StepFrames.push_back(Time().FrameCount());
            return step++ == 0 ? Wait::Frames(1) : Wait::Done();
        });
    }

private:
    bool m_Started = false;
};

TEST_F(RoutineTest, AOneFrameWaitStartedDuringAFrameResumesInTheNextFrame) {
    FrameStarter& starter = m_Node->AddComponent<FrameStarter>();
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_EQ(starter.m_StepFrames.size(), 2u);
    // The first step runs inside a frame that is still going on. If the wait were counted down
    // later in that same frame, both entries would hold the same frame number.
    EXPECT_EQ(starter.m_StepFrames[1], starter.m_StepFrames[0] + 1);
}

TEST_F(RoutineTest, StoppingEndsEveryRoutineOfTheComponentOnly) {
    Host& other = m_Node->AddComponent<Host>();
    // The host pointer is copied into the returned function, so the routine does not depend on
    // this helper's parameter after the call.
    auto everyFrame = [](Host* h) {
        return [h](int&) -> Wait {
            ++h->m_Fired;
            return Wait::Frames(1);
        };
    };
    m_Host->StartRoutine(everyFrame(m_Host));
    m_Host->StartRoutine(everyFrame(m_Host));
    other.StartRoutine(everyFrame(&other));
    Frame();
    // Each of the two routines ran once when started and once in the frame, which makes 4.
    EXPECT_EQ(m_Host->m_Fired, 4);
    m_Host->StopAllRoutines();
    Frame();
    EXPECT_EQ(m_Host->m_Fired, 4);
    // The other component sits on the same node, so stopping goes by component: one call at its
    // start plus one in each of the two frames.
    EXPECT_EQ(other.m_Fired, 3);
}

TEST_F(RoutineTest, ARoutineCanRestartItselfFromItsOwnStep) {
    // Like a cannon: every shot stops the running routine and starts a fresh one.
    m_Host->StartRoutine([this](int& step) -> Wait {
        if (step++ == 0) return Wait::GameSeconds(0.1f);
        ++m_Host->m_Fired;
        // This ends the routine whose step is running right now. The step still uses its captured
        // this afterwards, so its function must stay alive until it returns, and the wait it then
        // returns must not bring it back.
        m_Host->StopAllRoutines();
        m_Host->StartRoutine([this](int& s) -> Wait {
            ++m_Host->m_Other;
            return s++ == 0 ? Wait::GameSeconds(0.1f) : Wait::Done();
        });
        return Wait::GameSeconds(0.1f);
    });
    // 0.1 s is five frames: the fifth runs the shot, and the fresh routine takes its first step at
    // once, so both counters stand at 1.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(m_Host->m_Fired, 1);
    EXPECT_EQ(m_Host->m_Other, 1);
    EXPECT_EQ(m_Scene.Routines().CountFor(m_Host), 1);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(m_Host->m_Fired, 1) << "the stopped routine stays stopped";
    // Five more frames end the fresh routine's wait; its second step returns Done, which leaves no
    // routine behind.
    EXPECT_EQ(m_Host->m_Other, 2);
    EXPECT_EQ(m_Scene.Routines().CountFor(m_Host), 0);
}

TEST_F(RoutineTest, ARoutineDoesNotStartOnAnInactiveNode) {
    m_Node->SetActive(false);
    m_Host->StartRoutine([this](int&) -> Wait {
        ++m_Host->m_Fired;
        return Wait::Frames(1);
    });
    m_Node->SetActive(true);
    Frame();
    // Not even the immediate first step ran, and switching the node on later does not make up for
    // the refused start.
    EXPECT_EQ(m_Host->m_Fired, 0);
}

TEST_F(RoutineTest, InvokeLaterCallsTheNamedOperationOnceAfterItsGameSeconds) {
    m_Engine.Time().SetTimeScale(0.5f);
    m_Host->InvokeLater("Fire", 0.2f);
    EXPECT_EQ(m_Host->m_Fired, 0);
    // At half scale a frame adds 0.01 s of game time, so 0.2 s takes 20 frames.
    EXPECT_EQ(FramesUntil(m_Host->m_Fired), 20);
    EXPECT_EQ(FramesUntil(m_Host->m_Fired, 50), -1);
    EXPECT_EQ(m_Host->m_Other, 0);
    // A lookup that finds nothing yields an empty delegate, which converts to false.
    EXPECT_FALSE(static_cast<bool>(m_Host->FindOperation("Missing")));
}

// A misspelt name is a mistake in code: it is named on the error stream and calls nothing; a debug
// build that checks contracts stops at it.
TEST_F(RoutineTest, InvokeLaterWithAnUnknownOperationNamesIt) {
#if !BRIMFUL_CHECKS_CONTRACTS
    ::testing::internal::CaptureStderr();
    m_Host->InvokeLater("Fier", 0.1f);
    // The output is collected before any frame runs, so the name has to be reported at the call
    // itself and not when the delay ends.
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("Host has no operation \"Fier\""), std::string::npos) << error;
    EXPECT_EQ(FramesUntil(m_Host->m_Fired, 50), -1);
    EXPECT_EQ(m_Host->m_Other, 0);
#else
    EXPECT_DEATH(m_Host->InvokeLater("Fier", 0.1f), "Host has no operation \"Fier\"");
#endif
}

TEST_F(RoutineTest, StoppingRoutinesLeavesDelayedCallsAlone) {
    m_Host->InvokeLater("Fire", 0.1f);
    m_Host->StartRoutine([this](int&) -> Wait {
        ++m_Host->m_Other;
        return Wait::Frames(1);
    });
    m_Host->StopAllRoutines();
    EXPECT_EQ(FramesUntil(m_Host->m_Fired), 5);
    // The single count comes from the step that ran when the routine started, before the stop.
    EXPECT_EQ(m_Host->m_Other, 1);
}

TEST_F(RoutineTest, DeactivatingTheNodeCancelsDelayedCalls) {
    m_Host->InvokeLater("Fire", 0.1f);
    Frame();
    // No frame runs between switching off and on, so the cancelling cannot depend on a frame that
    // finds the node inactive.
    m_Node->SetActive(false);
    m_Node->SetActive(true);
    EXPECT_EQ(FramesUntil(m_Host->m_Fired, 50), -1);
}

} // namespace
} // namespace brimful

/*
 * Drives tween sequences on scene nodes with a hand-stepped clock and checks the pose, the playing
 * state and the runner's live count at chosen frames. A test appends steps to a sequence from the
 * scene's runner, advances whole frames, then reads the node back. Half-way poses are compared
 * within 1e-4, while the ends of steps are compared exactly, so a finished step has to land on its
 * target whatever rounding the summed frame times carry. Sequences play from creation and go back
 * to the runner when they finish, unless a test pauses them, loops them without end or turns
 * auto-kill off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/TweenSequence.h"
#include "support/AllocationCounter.h"
#include "support/CaseName.h"

namespace brimful {
namespace {

// One frame's length in seconds. The durations below are picked to be whole numbers of frames:
// 0.25 s is 15 and 0.5 s is 30.
constexpr float kFrame = 1.0f / 60;

class TweenSequenceTest : public ::testing::Test {
protected:
    // The node is made before the scene starts; tests that need more nodes add them to the running
    // scene.
    TweenSequenceTest() : m_Scene(std::make_unique<Scene>(m_Engine, "tween")) {
        m_Node = &m_Scene->CreateNode("target");
        m_Scene->Start();
    }

    TweenRunner& Runner() { return m_Scene->Get<TweenRunner>(); }
    // The clock moves first and the scene runs second, so each scene frame sees the time step set
    // for it.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Engine.Time().BeginFrame(kFrame);
            m_Scene->Frame();
        }
    }
    // Rounds instead of truncating: 1/60 has no exact float, so a quotient a hair under 15 would
    // otherwise become 14 and every later check would sit one frame early.
    static int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

    // The label pulse a cannon builds: up to 1.25 and back to 1, looping from the top, kept, paused.
    TweenSequence& BuildPulse(SceneNode& node) {
        TweenSequence& s = Runner().CreateSequence();
        s.AppendScale(node, {1.25f, 1.25f, 1.25f}, 0.5f).AppendScale(node, Vec3::One(), 0.5f);
        s.SetLoops(-1, LoopType::Restart).SetAutoKill(false);
        // A new sequence is already playing, so without this the first frame a test runs would
        // start the pulse.
        s.Pause();
        return s;
    }

    // Declared before the scene, which is built from it: members are destroyed in reverse order,
    // so the engine outlives the scene.
    Engine m_Engine;
    std::unique_ptr<Scene> m_Scene;
    // Not owned: the node belongs to the scene.
    SceneNode* m_Node = nullptr;
};

// The curve expected when a test sets no ease, worked out here independently of the runner. It
// gives 0 at 0, 0.75 at 0.5 and 1 at 1.
float EaseOutQuad(float p) {
    return p * (2 - p);
}

TEST_F(TweenSequenceTest, PulseBuiltPausedDoesNothingUntilRestarted) {
    TweenSequence& pulse = BuildPulse(*m_Node);
    EXPECT_FALSE(pulse.IsPlaying());
    Frames(20);
    EXPECT_EQ(m_Node->LocalScale(), Vec3::One());

    pulse.Restart();
    EXPECT_TRUE(pulse.IsPlaying());
    Frames(FramesFor(0.25f));
    // 1 + 0.25 * 0.75 = 1.1875, where linear easing would give 1.125.
    const float eased = 1 + 0.25f * EaseOutQuad(0.5f);
    EXPECT_NEAR(m_Node->LocalScale().x, eased, 1e-4f);
    EXPECT_GT(m_Node->LocalScale().x, 1.125f) << "the default easing is ahead of linear half-way";
    Frames(FramesFor(0.25f));
    EXPECT_EQ(m_Node->LocalScale(), Vec3(1.25f, 1.25f, 1.25f));
    Frames(FramesFor(0.5f));
    EXPECT_EQ(m_Node->LocalScale(), Vec3::One());
}

TEST_F(TweenSequenceTest, PulseLoopsFromTheFirstStepWithoutEndAndKeepsPlaying) {
    TweenSequence& pulse = BuildPulse(*m_Node);
    pulse.Restart();
    Frames(FramesFor(3.0f)); // three whole loops
    EXPECT_EQ(m_Node->LocalScale(), Vec3::One());
    // A quarter second into the fourth loop. Restart looping is growing again here, at 1.1875.
    Frames(FramesFor(0.25f));
    EXPECT_NEAR(m_Node->LocalScale().y, 1 + 0.25f * EaseOutQuad(0.5f), 1e-4f) << "loop restarts growing";
    Frames(FramesFor(0.25f));
    EXPECT_EQ(m_Node->LocalScale(), Vec3(1.25f, 1.25f, 1.25f));
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_FALSE(pulse.IsComplete());
}

TEST_F(TweenSequenceTest, PausedPulseHoldsAndRestartGoesBackToTheStartScale) {
    TweenSequence& pulse = BuildPulse(*m_Node);
    pulse.Restart();
    // 0.1 s into the shrinking step, so the held scale lies between 1 and 1.25 and cannot be
    // mistaken for either end.
    Frames(FramesFor(0.6f));
    pulse.Pause();
    EXPECT_FALSE(pulse.IsPlaying());
    const Vec3 held = m_Node->LocalScale();
    Frames(30);
    EXPECT_EQ(m_Node->LocalScale(), held);

    pulse.Restart();
    EXPECT_EQ(m_Node->LocalScale(), Vec3::One()) << "restart applies the pose of time 0 at once";
    EXPECT_TRUE(pulse.IsPlaying());
    Frames(FramesFor(0.5f));
    EXPECT_EQ(m_Node->LocalScale(), Vec3(1.25f, 1.25f, 1.25f));
}

TEST_F(TweenSequenceTest, PunchPeaksAboveSwingsBelowAndEndsAtTheStartScale) {
    TweenSequence& punch = Runner().CreateSequence();
    punch.AppendPunchScale(*m_Node, Vec3::One(), 0.25f, 10, 1).SetAutoKill(false);
    punch.Pause();

    // The second round shows that a completed sequence can be run again through the same
    // reference, which holds because auto-kill is off.
    for (int round = 0; round < 2; ++round) {
        m_Node->SetLocalScale(Vec3::One());
        punch.Restart();
        float highest = 1, lowest = 1;
        // Sampled after each of the 15 frames, since the swings lie inside the punch and its last
        // frame is back at 1.
        for (int i = 0; i < FramesFor(0.25f); ++i) {
            Frames(1);
            const Vec3 s = m_Node->LocalScale();
            EXPECT_EQ(s.x, s.y);
            EXPECT_EQ(s.y, s.z);
            highest = std::fmax(highest, s.x);
            lowest = std::fmin(lowest, s.x);
        }
        EXPECT_GT(highest, 1.5f) << "round " << round;
        EXPECT_LT(lowest, 0.5f) << "elasticity 1 swings fully to the other side";
        EXPECT_EQ(m_Node->LocalScale(), Vec3::One());
        EXPECT_TRUE(punch.IsComplete());
        EXPECT_FALSE(punch.IsPlaying());
        EXPECT_FALSE(punch.IsKilled()) << "kept after completion";
    }
    EXPECT_EQ(Runner().LiveCount(), 1);
}

TEST_F(TweenSequenceTest, StartValueIsCapturedOnceAndReusedOnRestart) {
    m_Node->SetLocalScale({2, 2, 2});
    TweenSequence& s = Runner().CreateSequence();
    // Auto-kill has to be off: the sequence completes before the restart below, and would
    // otherwise have been handed back to the runner.
    s.AppendScale(*m_Node, {3, 3, 3}, 0.5f).SetAutoKill(false);
    Frames(FramesFor(0.5f));
    EXPECT_EQ(m_Node->LocalScale(), Vec3(3, 3, 3));

    // A scale the sequence never saw. Had the restart captured its start afresh, the node would
    // stay at 7 and not return to 2.
    m_Node->SetLocalScale({7, 7, 7});
    s.Restart();
    EXPECT_EQ(m_Node->LocalScale(), Vec3(2, 2, 2));
}

// One move and its pace. legSeconds is written by hand and must equal the distance times
// secondsPerUnit: from (1, 2) to (3.4, 5.2) is 2.4 across and 3.2 up, a distance of 4, which at
// 0.5 takes 2 s.
struct YoyoCase {
    Vec3 from, to;
    float secondsPerUnit;
    float legSeconds;
};

class TweenYoyoTest : public TweenSequenceTest, public ::testing::WithParamInterface<YoyoCase> {};

TEST_P(TweenYoyoTest, LinearYoyoReachesTheEndAfterOneLegAndIsBackAfterTwo) {
    const YoyoCase c = GetParam();
    m_Node->SetLocalPosition(c.from);
    TweenSequence& s = Runner().CreateSequence();
    s.AppendLocalMove(*m_Node, c.to, Vec3::Distance(c.from, c.to) * c.secondsPerUnit).SetEase(Ease::Linear);
    s.SetLoops(-1, LoopType::Yoyo);
    EXPECT_TRUE(s.IsPlaying());
    const int leg = FramesFor(c.legSeconds);

    Frames(leg / 2);
    const Vec3 middle = c.from + (c.to - c.from) * 0.5f;
    EXPECT_NEAR(Vec3::Distance(m_Node->LocalPosition(), middle), 0, 1e-4f);
    // With a 2 s leg of 120 frames, this runs 59 after the first 60 and stops at frame 119.
    // Subtracting leg / 2 instead of halving again keeps the sum right for an odd leg too.
    Frames(leg - leg / 2 - 1);
    EXPECT_NE(m_Node->LocalPosition(), c.to) << "one frame before the end of the leg";
    Frames(1);
    EXPECT_EQ(m_Node->LocalPosition(), c.to);
    Frames(leg / 2);
    EXPECT_NEAR(Vec3::Distance(m_Node->LocalPosition(), middle), 0, 1e-4f) << "on the way back";
    Frames(leg - leg / 2);
    EXPECT_EQ(m_Node->LocalPosition(), c.from);
    Frames(1);
    EXPECT_GT(Vec3::Distance(m_Node->LocalPosition(), c.from), 0) << "forward again";
    EXPECT_TRUE(s.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Legs, TweenYoyoTest,
                         ::testing::Values(YoyoCase{{0, 0, 0}, {4, 0, 0}, 0.5f, 2.0f},
                                           YoyoCase{{0, 0, 0}, {4, 0, 0}, 2.0f, 8.0f},
                                           YoyoCase{{1, 2, 0}, {3.4f, 5.2f, 0}, 0.5f, 2.0f}),
                         [](const auto& info) {
                             // GoogleTest needs the names in a suite to be unique. The target is
                             // not part of the name, so a new case must differ in its start's x or
                             // y or in its pace. The first case here becomes
                             // "From0And0AtSecondsPerUnit0_5". Inside this namespace plain testing
                             // means brimful::testing, which is why GoogleTest's own is written
                             // with leading colons.
                             const YoyoCase& c = info.param;
                             return "From" + testing::NumberName(c.from.x) + "And" +
                                    testing::NumberName(c.from.y) + "AtSecondsPerUnit" +
                                    testing::NumberName(c.secondsPerUnit);
                         });

TEST_F(TweenSequenceTest, PlayAfterPauseContinuesFromTheSamePointAndDirection) {
    m_Node->SetLocalPosition({0, 0, 0});
    TweenSequence& s = Runner().CreateSequence();
    s.AppendLocalMove(*m_Node, {4, 0, 0}, 2.0f).SetEase(Ease::Linear);
    s.SetLoops(-1, LoopType::Yoyo);

    // The move covers 2 units a second: 4 at 2 s, then back to 3 at 2.5 s.
    Frames(FramesFor(2.5f)); // half a second into the way back
    EXPECT_NEAR(m_Node->LocalPosition().x, 3, 1e-4f);
    s.Pause();
    Frames(FramesFor(0.2f));
    EXPECT_NEAR(m_Node->LocalPosition().x, 3, 1e-4f);

    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    Frames(1);
    EXPECT_LT(m_Node->LocalPosition().x, 3) << "still heading back";
    // The 1.5 s left of the way back, less the frame just run. Counting the paused 0.2 s would
    // bring the node home early, and starting over would send it forward.
    Frames(FramesFor(1.5f) - 1);
    EXPECT_EQ(m_Node->LocalPosition(), Vec3(0, 0, 0));
}

TEST_F(TweenSequenceTest, LocalMoveXLeavesYAndZAlone) {
    m_Node->SetLocalPosition({1, 2, 3});
    TweenSequence& s = Runner().CreateSequence();
    s.AppendLocalMoveX(*m_Node, 5, 1.0f).SetEase(Ease::Linear);
    Frames(FramesFor(0.5f));
    EXPECT_NEAR(m_Node->LocalPosition().x, 3, 1e-4f);
    EXPECT_EQ(m_Node->LocalPosition().y, 2);
    EXPECT_EQ(m_Node->LocalPosition().z, 3);

    // The tween must write x alone and keep whatever y and z hold at that moment; restoring values
    // captured at the start would bring back 2 and 3.
    m_Node->SetLocalPosition({m_Node->LocalPosition().x, -6, 9}); // moved by something else meanwhile
    Frames(FramesFor(0.5f));
    EXPECT_EQ(m_Node->LocalPosition(), Vec3(5, -6, 9));
}

TEST_F(TweenSequenceTest, TimeScaleSpeedsGameTimeTweensButNotRealTimeOnes) {
    SceneNode& real = m_Scene->CreateNode("real");
    Runner().CreateSequence().AppendLocalMove(*m_Node, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Runner().CreateSequence().AppendLocalMove(real, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetRealTime(true);
    // Set after both sequences exist, so the scale has to be applied as frames pass and not fixed
    // at creation. After 0.4 s the game-time move has run 0.4 * 1.25 = 0.5 s and the other 0.4 s.
    m_Engine.Time().SetTimeScale(1.25f);

    Frames(FramesFor(0.4f));
    EXPECT_NEAR(m_Node->LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(real.LocalPosition().x, 0.4f, 1e-4f);
    Frames(FramesFor(0.4f));
    EXPECT_EQ(m_Node->LocalPosition().x, 1);
    EXPECT_NEAR(real.LocalPosition().x, 0.8f, 1e-4f);
    Frames(FramesFor(0.2f));
    EXPECT_EQ(real.LocalPosition().x, 1);
}

TEST_F(TweenSequenceTest, StepsOfAllLoopsRewindLaterStepsToTheirStart) {
    SceneNode& other = m_Scene->CreateNode("other");
    TweenSequence& s = Runner().CreateSequence();
    s.AppendLocalMove(*m_Node, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    s.AppendLocalMove(other, {0, 1, 0}, 0.5f).SetEase(Ease::Linear);
    s.SetLoops(2, LoopType::Restart);

    Frames(FramesFor(0.75f));
    EXPECT_NEAR(other.LocalPosition().y, 0.5f, 1e-4f);
    // 1.25 s in all: the second loop is half-way through its first step, so the second step's node
    // must already be back at its start.
    Frames(FramesFor(0.5f));
    EXPECT_EQ(other.LocalPosition(), Vec3(0, 0, 0)) << "second loop starts from the top";
    EXPECT_NEAR(m_Node->LocalPosition().x, 0.5f, 1e-4f);
    Frames(FramesFor(0.75f));
    EXPECT_EQ(m_Node->LocalPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(other.LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(Runner().LiveCount(), 0) << "auto-killed after its last loop";
}

TEST_F(TweenSequenceTest, ZeroLengthSequencesSnapToTheTarget) {
    m_Node->SetLocalPosition({2, 3, 0});
    TweenSequence& endless = Runner().CreateSequence();
    // With no duration, progress through the step would be 0 / 0, and a loop without end has no
    // length to count loops by. The frames must still return, with a real position.
    endless.AppendLocalMove(*m_Node, {2, 3, 0}, 0).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    SceneNode& scaled = m_Scene->CreateNode("scaled");
    Runner().CreateSequence().AppendScale(scaled, {0.5f, 0.5f, 0.5f}, 0);

    Frames(3);
    const Vec3 p = m_Node->LocalPosition();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    EXPECT_EQ(p, Vec3(2, 3, 0));
    EXPECT_EQ(scaled.LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(endless.IsPlaying());
    EXPECT_EQ(Runner().LiveCount(), 1) << "the finished one-off went back to the runner";
}

TEST_F(TweenSequenceTest, ZeroLengthStepBetweenOthersSnapsAtItsPlace) {
    TweenSequence& s = Runner().CreateSequence();
    s.AppendScale(*m_Node, {2, 2, 2}, 0.5f).SetEase(Ease::Linear);
    s.AppendScale(*m_Node, {5, 5, 5}, 0);
    s.AppendScale(*m_Node, {1, 1, 1}, 0.5f).SetEase(Ease::Linear);
    // The zero-length step falls exactly at 0.5 s, so the same frame that ends the first step must
    // also apply it: 5, not 2.
    Frames(FramesFor(0.5f));
    EXPECT_EQ(m_Node->LocalScale(), Vec3(5, 5, 5));
    Frames(FramesFor(0.25f));
    // Half-way from 5 to 1. A third step that ignored the snap and began from 2 would give 1.5.
    EXPECT_NEAR(m_Node->LocalScale().x, 3, 1e-4f);
}

// Makes a sequence from inside the scene's own frame, which a test body, running between frames,
// cannot do.
class CreatesTweenOnFirstFrame : public Component {
    BRIMFUL_COMPONENT(CreatesTweenOnFirstFrame)
public:
    TweenSequence* m_Made = nullptr;

protected:
    void OnFrame() override {
        // One sequence per component: later frames must not add a second move on the same node.
        if (m_Made != nullptr) return;
        m_Made = &GetScene().Get<TweenRunner>().CreateSequence();
        m_Made->AppendLocalMove(Node(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    }
    bool RunsPerFrame() const override { return true; }
};

TEST_F(TweenSequenceTest, SequenceMadeDuringAFrameEndsItsDurationLater) {
    auto& maker = m_Node->AddComponent<CreatesTweenOnFirstFrame>();
    Frames(1);
    ASSERT_NE(maker.m_Made, nullptr);
    EXPECT_EQ(m_Node->LocalPosition(), Vec3(0, 0, 0)) << "the frame it was made in has already passed";
    // Frame 1 made the sequence and does not count towards it. These 29 frames leave it one short,
    // and the next, the 31st in all, ends it.
    Frames(FramesFor(0.5f) - 1);
    EXPECT_NE(m_Node->LocalPosition(), Vec3(1, 0, 0));
    Frames(1);
    EXPECT_EQ(m_Node->LocalPosition(), Vec3(1, 0, 0));
}

TEST_F(TweenSequenceTest, KilledSequenceStopsAndIsReused) {
    TweenSequence& s = Runner().CreateSequence();
    s.AppendLocalMove(*m_Node, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(FramesFor(0.5f));
    s.Kill();
    EXPECT_FALSE(s.IsPlaying());
    const Vec3 held = m_Node->LocalPosition();
    Frames(10);
    EXPECT_EQ(m_Node->LocalPosition(), held);
    EXPECT_EQ(Runner().LiveCount(), 0);
    // The runner hands out the same object again, so a reference kept after a kill may come to
    // mean somebody else's sequence.
    EXPECT_EQ(&Runner().CreateSequence(), &s);
}

TEST_F(TweenSequenceTest, DeactivatedNodeKeepsItsTweenState) {
    TweenSequence& s = Runner().CreateSequence();
    s.AppendLocalMove(*m_Node, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(FramesFor(0.25f));
    m_Node->SetActive(false);
    Frames(FramesFor(0.25f));
    m_Node->SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
    // 0.25 + 0.25 + 0.5 s make up the whole move only if the time spent inactive counts; otherwise
    // the node would stop at 0.75.
    Frames(FramesFor(0.5f));
    EXPECT_EQ(m_Node->LocalPosition(), Vec3(1, 0, 0));
}

TEST_F(TweenSequenceTest, RunningRestartingAndReusingSequencesAllocatesNothing) {
    SceneNode& label = m_Scene->CreateNode("label");
    SceneNode& gate = m_Scene->CreateNode("gate");
    SceneNode& row = m_Scene->CreateNode("row");
    TweenSequence& pulse = BuildPulse(label);
    TweenSequence& punch = Runner().CreateSequence();
    punch.AppendPunchScale(m_Scene->CreateNode("text"), Vec3::One(), 0.25f, 10, 1).SetAutoKill(false);
    punch.Pause();
    TweenSequence& move = Runner().CreateSequence();
    move.AppendLocalMove(gate, {4, 0, 0}, 2.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // A one-off grow-and-shrink, as a row highlight does; it is recycled when it ends.
    Runner()
        .CreateSequence()
        .AppendScale(row, {1.5f, 1.5f, 1.5f}, 0.25f)
        .AppendScale(row, Vec3::One(), 0.25f);
    pulse.Restart();
    // Long enough for the 0.5 s one-off to finish and be recycled before counting starts, leaving
    // the pulse, the punch and the move live.
    Frames(FramesFor(1.0f));
    ASSERT_EQ(Runner().LiveCount(), 3);

    // Made after the set-up and the first run, so the allocations of building nodes and sequences
    // are not counted.
    testing::AllocationCounter counter;
    for (int round = 0; round < 5; ++round) {
        Frames(20);
        pulse.Pause();
        pulse.Restart();
        punch.Restart();
        move.Pause();
        Frames(5);
        move.Play();
        // Takes up the slot the previous one-off gave back, so making a sequence in mid-game is
        // covered by the count as well.
        Runner()
            .CreateSequence()
            .AppendScale(row, {1.5f, 1.5f, 1.5f}, 0.25f)
            .AppendScale(row, Vec3::One(), 0.25f);
        // The one-off needs 30 frames; 40 let it end before the next round asks for another, so
        // one spare slot is enough.
        Frames(40);
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(Runner().LiveCount(), 3);
}

} // namespace
} // namespace brimful

/*
 * Checks how a hit on a saw or a breakable wall turns into sound, flash and particle bursts. Each
 * test wires feedback objects to a piece, starts the world past the first sound interval, then
 * injects contacts by hand or calls the feedback directly. Counters on the sound, flash and bursts
 * show the result: the sound is throttled by game time, bursts reuse a fixed ring, and the flash
 * answers each hit. Reduced motion comes from the store and takes effect after a frame has run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/PlayerProgression.h"
#include "pieces/BreakableWall.h"
#include "pieces/HitFeedback.h"
#include "pieces/PieceWorld.h"
#include "pieces/Saw.h"
#include "platform/ui/TextLabel.h"
#include "support/AllocationCounter.h"

namespace brimful {
namespace {

using testing::PieceWorld;

// A piece's feedback as content builds it: a throttled sound, a flash and a ring of bursts.
struct Feedback {
    HitFeedback* feedback = nullptr;
    AudioPlayer* sound = nullptr;
    HighlightFx* flash = nullptr;
    std::vector<ParticleEffect*> bursts;

    // Counts bursts running right now, so it cannot exceed the ring's size however many hits
    // arrive.
    int Playing() const {
        int n = 0;
        for (const ParticleEffect* b : bursts) n += b->IsPlaying() ? 1 : 0;
        return n;
    }
    // Sums plays over the whole test, including restarts of a burst that was still running.
    int BurstsPlayed() const {
        int n = 0;
        for (const ParticleEffect* b : bursts) n += b->PlayCount();
        return n;
    }
};

class HitFeedbackTest : public ::testing::Test {
protected:
    static constexpr int kRing = 4;
    static constexpr float kThrottle = 0.1f;

    PieceWorld world;

    // Without gravity, balls stay where a test spawns them, so contacts come from the explicit
    // Touch calls.
    HitFeedbackTest() {
        world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
        world.Node("Progress").AddComponent<PlayerProgression>();
    }

    // The world's nodes own the components; the returned struct merely points at them, so copying
    // it is cheap and it must not outlive the world.
    Feedback MakeFeedback(const char* name, SceneNode* parent = nullptr) {
        Feedback f;
        SceneNode& node = world.Node(name, parent);
        f.feedback = &node.AddComponent<HitFeedback>();
        f.sound = &world.Audio(node);
        f.sound->m_AudioTimer = kThrottle;
        f.flash = &node.AddComponent<HighlightFx>();
        for (int i = 0; i < kRing; ++i)
            f.bursts.push_back(&world.Node("Burst", &node).AddComponent<ParticleEffect>());
        f.feedback->m_Sound = f.sound;
        f.feedback->m_Flash = f.flash;
        f.feedback->m_Bursts = f.bursts;
        return f;
    }

    Saw& MakeSaw(const Feedback& f) {
        SceneNode& node = world.Node("Saw");
        node.AddComponent<Shape2D>().m_IsTrigger = true;
        Saw& saw = node.AddComponent<Saw>();
        saw.m_HitFeedback = f.feedback;
        return saw;
    }

    // Game time past the throttle's first interval, so the first hit sounds.
    void Begin() {
        world.Start();
        world.RunFor(0.5f);
    }
    // Only writes the preference; run a frame before expecting the feedback to follow it.
    void Calm(bool calm) { world.store.SetInt("ReducedMotion", calm ? 1 : 0); }
};

TEST_F(HitFeedbackTest, AThousandBallsCutInOneFrameSoundOnceAndBurstNoMoreThanTheRing) {
    Feedback f = MakeFeedback("Sparks");
    Saw& saw = MakeSaw(f);
    Begin();
    std::vector<Ball*> balls;
    for (int i = 0; i < 1000; ++i) balls.push_back(&world.SpawnBall({0.001f * static_cast<float>(i), 0, 0}));
    // No frame runs between these touches, so game time stands still and the throttle sees one
    // instant. One sound gets through, the four bursts are reused, and the flash still counts
    // 1000.
    for (Ball* ball : balls) world.Touch(saw.Node(), *ball);

    EXPECT_EQ(f.sound->m_AudioSource->PlayCount(), 1);
    EXPECT_EQ(f.Playing(), kRing);
    EXPECT_EQ(f.flash->FlashCount(), 1000);

    // The next flood after the throttle's interval sounds once more.
    world.RunFor(kThrottle);
    // A full interval has passed, so one more sound is allowed, bringing the total to two.
    for (int i = 0; i < 1000; ++i) world.Touch(saw.Node(), world.SpawnBall({0, 0, 0}));
    EXPECT_EQ(f.sound->m_AudioSource->PlayCount(), 2);
}

TEST_F(HitFeedbackTest, SparksBurstWhereTheBallWasCut) {
    Feedback f = MakeFeedback("Sparks");
    Saw& saw = MakeSaw(f);
    // The saw stands far from the ball, so an origin taken from the saw's own position would fail
    // the checks below.
    saw.Node().SetWorldPosition({5, 5, 0});
    Begin();
    world.Touch(saw.Node(), world.SpawnBall({1.5f, -2.0f, 0}));
    const Vec3 origin = f.bursts[0]->Origin();
    EXPECT_FLOAT_EQ(origin.x, 1.5f);
    EXPECT_FLOAT_EQ(origin.y, -2.0f);
    EXPECT_TRUE(f.bursts[0]->IsPlaying());
}

TEST_F(HitFeedbackTest, HitsAllocateNothing) {
    Feedback f = MakeFeedback("Sparks");
    Begin();
    f.feedback->Play({0, 0, 0}); // the first read of the store may make its room
    world.Frame();
    // Counting starts after the warm-up hit and its frame, so one-time setup is not charged to the
    // hits.
    testing::AllocationCounter counter;
    for (int frame = 0; frame < 20; ++frame) {
        for (int i = 0; i < 500; ++i) f.feedback->Play({0.01f * static_cast<float>(i), 0, 0});
        world.Frame();
    }
    EXPECT_EQ(counter.Count(), 0u);
    // One warm-up hit plus 20 frames of 500 gives 10001: a hit that finds the ring busy restarts a
    // burst and is not dropped.
    EXPECT_EQ(f.BurstsPlayed(), 1 + 20 * 500);
}

TEST_F(HitFeedbackTest, ReducedMotionStillsTheBurstsButKeepsTheSoundAndTheFlash) {
    Feedback full = MakeFeedback("Full");
    Feedback calm = MakeFeedback("Calm");
    Begin();
    struct Case {
        const char* name;
        bool reduced;
        Feedback& f;
        int bursts;
    };
    // Each case has its own feedback object, so its counters start at zero and the expected
    // numbers are absolute.
    for (const Case& c : {Case{"full motion", false, full, 1}, Case{"reduced motion", true, calm, 0}}) {
        SCOPED_TRACE(c.name);
        Calm(c.reduced);
        world.Frame(); // the preference is read afresh each frame
        c.f.feedback->Play({0, 0, 0});
        EXPECT_EQ(c.f.BurstsPlayed(), c.bursts);
        EXPECT_EQ(c.f.sound->m_AudioSource->PlayCount(), 1);
        EXPECT_EQ(c.f.flash->FlashCount(), 1);
    }
    // PlayAll is a separate way to start bursts and must obey the preference as well.
    calm.feedback->PlayAll();
    EXPECT_EQ(calm.BurstsPlayed(), 0);
    // Switched back, the bursts play again.
    Calm(false);
    world.Frame();
    calm.feedback->Play({0, 0, 0});
    EXPECT_EQ(calm.BurstsPlayed(), 1);
}

class WallFeedbackTest : public HitFeedbackTest {
protected:
    // The label sits under the parts node, so hiding that node on breaking hides the label too.
    BreakableWall& MakeWall(int balls, const Feedback& hit, const Feedback& broke) {
        SceneNode& node = world.Node("Wall");
        node.AddComponent<Shape2D>().m_IsTrigger = true;
        auto& wall = node.AddComponent<BreakableWall>();
        wall.m_BallsToDestroy = balls;
        SceneNode& parts = world.Node("Parts", &node);
        wall.m_ComponentsParent = &parts;
        wall.m_BallsRemainingText = &world.Node("Label", &parts).AddComponent<TextLabel>();
        wall.m_HitFeedback = hit.feedback;
        wall.m_BreakFeedback = broke.feedback;
        return wall;
    }
};

TEST_F(WallFeedbackTest, EachHitChipsTheWallAndTheLastOneBreaksItWithDebris) {
    Feedback hit = MakeFeedback("Hit");
    Feedback broke = MakeFeedback("Break");
    BreakableWall& wall = MakeWall(3, hit, broke);
    // Moved away from the hit points at x 0, 0.5 and 1, so debris starting at the ball would be
    // noticed.
    broke.bursts[1]->Node().SetWorldPosition({2, 1, 0});
    Begin();
    for (int i = 0; i < 3; ++i) {
        world.Touch(wall.Node(), world.SpawnBall({0.5f * static_cast<float>(i), 0, 0}));
        // Waiting out the throttle lets each hit sound, so the sound counts match the hit counts.
        world.RunFor(kThrottle);
    }
    // Of three hits, the first two play the chip feedback and the third plays the break feedback
    // instead: 2 bursts here, 4 there.
    EXPECT_EQ(hit.BurstsPlayed(), 2);
    EXPECT_EQ(hit.sound->m_AudioSource->PlayCount(), 2);
    EXPECT_EQ(broke.BurstsPlayed(), kRing); // the whole wall at once
    EXPECT_EQ(broke.sound->m_AudioSource->PlayCount(), 1);
    EXPECT_FLOAT_EQ(broke.bursts[1]->Origin().x, 2.0f); // each piece of debris flies from its own place
    EXPECT_FALSE(wall.m_ComponentsParent->ActiveSelf());

    // A broken wall is heard no more.
    world.Touch(wall.Node(), world.SpawnBall({0, 0, 0}));
    // The total stays at 2 + 4 = 6, so the extra ball triggered neither feedback.
    EXPECT_EQ(hit.BurstsPlayed() + broke.BurstsPlayed(), 2 + kRing);
}

} // namespace
} // namespace brimful

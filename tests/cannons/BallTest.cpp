/*
 * Exercises pooled balls in a simulated world: what a spawn sets up, when a ball may be
 * multiplied, how a destroyed ball waits before it goes back to the pool, and how a kill zone
 * takes a falling one. The fixture hooks an event log to the bus, and a test then calls Start,
 * takes a ball from the pool, steps the game clock with Run or Frame and compares the log, the
 * pool and the ball's parts. Scene nodes are added before Start. Tests that loop over cases build
 * a TestWorld for each case, so that the clock, pool and log begin afresh.
 */
#include <gtest/gtest.h>

#include <vector>

#include <box2d/box2d.h>

#include "CannonsTestKit.h"
#include "cannons/BallsManager.h"
#include "cannons/BallsTriggerDespawner.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/render/Camera.h"

namespace brimful {
namespace {

using kit::TestWorld;

// What a BallSpawned handler saw of the ball at the moment it was raised.
struct SpawnProbe {
    const GameTime* clock = nullptr;
    // Stays false unless the effect, mesh, shape and time stamp were all in place during the
    // event.
    bool ready = false;
    // Tells a single raise from a repeated one, which the flag alone would hide.
    int heard = 0;
};

class BallTest : public ::testing::Test {
protected:
    // The log listens from before Start, so it also holds spawn events; tests that compare the
    // full list of names clear it first.
    BallTest() {
        world.log.Watch(world.bus->BallSpawned(), "BallSpawned");
        world.log.Watch(world.bus->BallDespawned(), "BallDespawned");
        world.log.Watch(world.bus->BallOnCup(), "BallOnCup");
        world.log.Watch(world.bus->DestroyBall(), "DestroyBall");
    }

    // The position is set after the pool has handed the ball over, so whatever runs inside the
    // pool's spawn sees the ball before it is moved to `at`.
    Ball& Spawn(Vec3 at = {}) {
        Ball* ball = world.Pool().Spawn<Ball>(world.ballTemplate);
        ball->Node().SetWorldPosition(at);
        return *ball;
    }
    // Asks the pool, not the ball: the tests go on reading a ball through its reference after it
    // has been returned.
    bool IsSpawned(const Ball& ball) { return world.Pool().IsSpawned(ball.Node()); }

    TestWorld world;
};

TEST_F(BallTest, SpawnPlaysEffectShowsMeshAndShapeStampsTimeThenRaisesBallSpawned) {
    SpawnProbe probe;
    probe.clock = &world.engine.Time();
    // The state is sampled inside the handler, because a check after Spawn returns could not tell
    // whether the setup came before or after the event.
    world.bus->BallSpawned().Subscribe(EventChannel<Ball&>::Handler([&probe](Ball& ball) {
        ++probe.heard;
        probe.ready = ball.m_SpawnParticles->PlayCount() == 1 && ball.m_MeshView->Enabled() &&
                      ball.m_CircleShape->Enabled() && ball.LastSpawnTime() == probe.clock->Time();
    }));
    world.Start();
    // Moves the clock off zero, so a stamp that was left at zero would not match the spawn time.
    world.Run(0.3f);

    Ball& ball = Spawn();

    EXPECT_EQ(probe.heard, 1);
    EXPECT_TRUE(probe.ready);
    EXPECT_FLOAT_EQ(ball.LastSpawnTime(), world.engine.Time().Time());
}

TEST_F(BallTest, ActivatePhysicsMakesTheTemplatesKinematicBodyDynamicAndSimulated) {
    world.Start();
    Ball& ball = Spawn();
    // Without this precondition, the check for a dynamic body below would prove nothing about
    // ActivatePhysics.
    ASSERT_TRUE(ball.Rb2D().IsKinematic());

    ball.ActivatePhysics();

    EXPECT_FALSE(ball.Rb2D().IsKinematic());
    EXPECT_TRUE(ball.Rb2D().Simulated());
    world.Run(0.2f);
    EXPECT_LT(ball.Rb2D().Velocity().y, 0.0f); // falls under gravity now
}

TEST(BallMultiplyTest, CanBeMultipliedOnlyOnceMoreThanATenthOfASecondHasPassed) {
    struct Case {
        std::vector<float> frames; // game seconds after the spawn at time 0
        bool expected;
    };
    // The limit is strict: 0.05 + 0.05 reaches 0.1 s and is still refused, while 0.1 + 0.001 =
    // 0.101 s is accepted.
    const std::vector<Case> cases{
        {{0.05f}, false}, {{0.05f, 0.05f}, false}, // exactly 0.1 s
        {{0.1f}, false},  {{0.1f, 0.001f}, true},  {{0.1f, 0.1f}, true},
    };
    for (const Case& c : cases) {
        TestWorld world;
        world.Start();
        Ball& ball = *world.Pool().Spawn<Ball>(world.ballTemplate);
        // With the spawn stamped at 0, the sum of the frames is also the ball's age.
        ASSERT_EQ(ball.LastSpawnTime(), 0.0f);
        float elapsed = 0;
        for (float f : c.frames) {
            world.Frame(f);
            elapsed += f;
        }
        EXPECT_EQ(ball.CanBeMultiplied(), c.expected) << "after " << elapsed << " s";
    }
}

TEST(BallDestroyTest, DestroyedBallVanishesAtOnceAndReturnsHalfAGameSecondLater) {
    struct Case {
        float timeScale;
        int realFramesUntilReturn; // frames of 1/60 s
    };
    // The wait is half a second of game time, so a faster clock needs fewer real frames: 0.5 / 1.0
    // * 60 = 30, and 0.5 / 1.25 * 60 = 24.
    for (const Case& c : {Case{1.0f, 30}, Case{1.25f, 24}}) {
        SCOPED_TRACE(c.timeScale);
        TestWorld world;
        world.log.Watch(world.bus->BallDespawned(), "BallDespawned");
        world.engine.Time().SetTimeScale(c.timeScale);
        world.Start();
        Ball& ball = *world.Pool().Spawn<Ball>(world.ballTemplate);
        // Puts a gap between spawn and destruction, so a delay counted from the spawn would end
        // early and fail the check below.
        world.Run(0.1f);

        ball.DestroyBall();

        EXPECT_FALSE(ball.m_MeshView->Enabled());
        EXPECT_FALSE(ball.m_CircleShape->Enabled());
        EXPECT_EQ(ball.m_DestroyParticles->PlayCount(), 1);
        // Stops one frame short of the due return; the single frame after it must then bring the
        // ball back.
        for (int i = 0; i < c.realFramesUntilReturn - 1; ++i) world.Frame();
        EXPECT_TRUE(world.Pool().IsSpawned(ball.Node())) << "returned too early";
        world.Frame();
        EXPECT_FALSE(world.Pool().IsSpawned(ball.Node()));
        EXPECT_EQ(world.log.Count("BallDespawned"), 1);
    }
}

TEST_F(BallTest, DestroyedBallClearedByTheRegistryWithinHalfASecondRaisesBallDespawnedOnce) {
    world.scene->CreateNode("Registry").AddComponent<BallsManager>();
    world.Start();
    Ball& ball = Spawn();
    ball.DestroyBall();
    world.Run(0.2f);

    world.bus->OnLevelRestart();
    // Runs well past the half second, so a despawn still pending from DestroyBall would show up as
    // a second event.
    world.Run(1.0f);

    EXPECT_FALSE(IsSpawned(ball));
    EXPECT_EQ(world.log.Count("BallDespawned"), 1);
}

TEST_F(BallTest, RecycledDyingBallComesBackVisibleAndSolidAndItsOldDespawnNeverFires) {
    world.Start();
    Ball& ball = Spawn();
    ball.DestroyBall();
    world.Run(0.1f);
    // Returns the ball by hand 0.1 s into its half-second wait, leaving 0.4 s that must not carry
    // over to its next use.
    world.Pool().Despawn(ball.Node());

    Ball& again = Spawn();

    ASSERT_EQ(&again, &ball); // the pool hands the same object out again
    EXPECT_TRUE(again.m_MeshView->Enabled());
    EXPECT_TRUE(again.m_CircleShape->Enabled());
    // Long enough for the old wait to have run out while the ball is in use again.
    world.Run(1.0f);
    EXPECT_TRUE(IsSpawned(again));
}

TEST_F(BallTest, HighlitFlashesAndChangeMaterialSetsTheSharedMaterial) {
    world.Start();
    Ball& ball = Spawn();
    RenderMaterial red("Red");

    ball.Highlit();
    ball.ChangeMaterial(&red);

    EXPECT_EQ(ball.m_HighlightFx->FlashCount(), 1);
    // Compares addresses, so a ball that made its own copy of the material would fail.
    EXPECT_EQ(ball.m_MeshView->Material(), &red);
}

// A trigger box across the floor of the world, with the kill zone on it.
class KillZoneTest : public BallTest {
protected:
    // Runs after the base constructor and before the test calls Start, so the zone is already in
    // the scene when the world begins.
    KillZoneTest() {
        SceneNode& zone = world.scene->CreateNode("KillZone");
        zone.SetLocalPosition({0, -3, 0});
        Shape2D& box = zone.AddComponent<Shape2D>();
        box.m_Kind = Shape2D::Kind::Box;
        box.m_Size = {20, 1};
        box.m_IsTrigger = true;
        zone.AddComponent<BallsTriggerDespawner>();
    }
};

TEST_F(KillZoneTest, BallTouchingTheZoneGoesBackToThePoolWithNothingElseRaisedOrPlayed) {
    world.Start();
    Ball& ball = Spawn({0, 0, 0});
    ball.ActivatePhysics();
    // Drops the BallSpawned entry, since the whole list of names is compared afterwards.
    world.log.Clear();

    world.Run(1.5f);

    EXPECT_FALSE(IsSpawned(ball));
    EXPECT_EQ(world.log.Names(), std::vector<std::string>{"BallDespawned"});
    // The zone returns the ball directly, without the burst and the wait that DestroyBall brings.
    EXPECT_EQ(ball.m_DestroyParticles->PlayCount(), 0);
}

TEST_F(KillZoneTest, UntaggedShapeEnteringTheZoneIsLeftAlone) {
    SceneNode& crate = world.scene->CreateNode("Crate");
    crate.AddComponent<Body2D>();
    Shape2D& shape = crate.AddComponent<Shape2D>();
    shape.m_Kind = Shape2D::Kind::Circle;
    shape.m_Radius = 0.2f;
    world.Start();

    world.Run(1.5f);

    EXPECT_TRUE(crate.ActiveInHierarchy());
    EXPECT_LT(crate.WorldPosition().y, -3.0f); // it did fall through the zone
    EXPECT_EQ(world.log.Count("BallDespawned"), 0);
}

// A kill zone far below the screen: a ball falling to it leaves the contact simulation on the way
// (out of sight, below every piece) and is still taken by the zone.
TEST_F(BallTest, BallFallingFarBelowTheScreenCoastsAndTheKillZoneStillTakesIt) {
    Camera& camera = world.scene->Get<Camera>();
    // The orthographic size is half the view's height, so the lower edge of the screen lies at y =
    // -5.
    camera.SetOrthographicSize(5);
    camera.SetPosition({0, 0, -10});
    SceneNode& zone = world.scene->CreateNode("KillZone");
    zone.SetLocalPosition({0, -100, 0});
    Shape2D& box = zone.AddComponent<Shape2D>();
    box.m_Kind = Shape2D::Kind::Box;
    box.m_Size = {200, 4};
    box.m_IsTrigger = true;
    zone.AddComponent<BallsTriggerDespawner>();
    world.Start();
    Ball& ball = Spawn({0, 0, 0});
    ball.ActivatePhysics();
    world.log.Clear();

    world.Run(1.0f); // 6 m down: in sight of the screen's edge, still simulated
    EXPECT_FALSE(ball.Rb2D().IsCoasting());
    world.Run(2.0f); // about 50 m down: far below
    EXPECT_TRUE(ball.Rb2D().IsCoasting());
    EXPECT_TRUE(IsSpawned(ball));
    world.Run(3.0f);

    EXPECT_FALSE(IsSpawned(ball));
    EXPECT_EQ(world.log.Names(), std::vector<std::string>{"BallDespawned"});
    // The coasting state must end with the return to the pool, or the next user of this ball would
    // inherit it.
    EXPECT_FALSE(ball.Rb2D().IsCoasting());
    Ball& again = Spawn({0, 0, 0});
    ASSERT_EQ(&again, &ball); // the pool hands the same ball out again
    again.ActivatePhysics();
    // Asks the Box2D body itself: a disabled body takes no part in the simulation, so the reused
    // ball would touch nothing.
    EXPECT_TRUE(again.Rb2D().Handle()->IsEnabled());
}

} // namespace
} // namespace brimful

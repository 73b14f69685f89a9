/*
 * Checks a single cannon from its first activation to its reminder hint, with shots observed
 * through the ball-spawned event and not by polling. A cannon takes its ball count and barrel
 * angle from its fields when first activated, in the first frame after the world starts, so tests
 * change those fields before starting and run a frame before shooting. Shots follow game time, the
 * reminder follows the fixed step, and the tests steer these two clocks separately.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CannonsTestKit.h"
#include "platform/tween/TweenSequence.h"

namespace brimful {
namespace {

using kit::CannonRig;
using kit::TestWorld;

// Game and real time of every ball spawned.
struct ShotTimes {
    // Must be set before the first ball spawns, because the spawn handlers read it without
    // checking.
    const GameTime* clock = nullptr;
    std::vector<float> game, real;
};

class CannonTest : public ::testing::Test {
protected:
    CannonTest() {
        rig = kit::BuildCannon(*world.scene, world.ballTemplate, {1, 2, 0}, 0);
        // Hidden from the outset, so a hint found visible later was shown by the cannon itself.
        rig.hint->SetActive(false);
        shots.clock = &world.engine.Time();
        ShotTimes* s = &shots;
        world.bus->BallSpawned().Subscribe(EventChannel<Ball&>::Handler([s](Ball&) {
            s->game.push_back(s->clock->Time());
            s->real.push_back(s->clock->RealTime());
        }));
        world.log.Watch(world.bus->StartShootingCannon(), "StartShootingCannon");
        world.log.Watch(world.bus->StopShootingCannon(), "StopShootingCannon");
    }

    Cannon& TheCannon() { return *rig.cannon; }

    TestWorld world;
    CannonRig rig;
    ShotTimes shots;
};

TEST_F(CannonTest, FirstActivationFillsTheCannonWritesTheLabelAndTurnsTheBarrelAndLabel) {
    // Set before the start because building the rig only stores the angle; the barrel node is
    // turned at the first activation.
    TheCannon().m_ShootingCannonRot = 35;
    world.Start();
    world.Frame();

    EXPECT_EQ(TheCannon().BallsRemaining(), 15);
    EXPECT_EQ(rig.label->Text(), "15");
    EXPECT_FLOAT_EQ(rig.barrel->LocalEuler().z, 35.0f);
    // A half turn about x: up becomes down, right stays right.
    const Quat facing = rig.labelParent->WorldRotation();
    const Vec3 up = facing.Rotate({0, 1, 0}), right = facing.Rotate({1, 0, 0});
    EXPECT_NEAR(up.y, -1.0f, 1e-5f);
    EXPECT_NEAR(right.x, 1.0f, 1e-5f);
    world.Run(1.0f);
    EXPECT_FLOAT_EQ(rig.barrel->LocalEuler().z, 35.0f); // a cannon that does not sweep keeps its angle
}

TEST(CannonTimingTest, ShotsFollowEveryQuarterOfAGameSecondWhateverTheTimeScale) {
    // At scale 1.25 a quarter of a game second lasts 0.2 s of real time. That is 12 frames,
    // against 15 at scale 1; both are whole numbers, so each shot has one exact frame to fall on.
    for (float scale : {1.0f, 1.25f}) {
        SCOPED_TRACE(scale);
        TestWorld world;
        CannonRig rig = kit::BuildCannon(*world.scene, world.ballTemplate, {}, 0);
        ShotTimes shots{&world.engine.Time(), {}, {}};
        ShotTimes* s = &shots;
        world.bus->BallSpawned().Subscribe(EventChannel<Ball&>::Handler([s](Ball&) {
            s->game.push_back(s->clock->Time());
            s->real.push_back(s->clock->RealTime());
        }));
        world.engine.Time().SetTimeScale(scale);
        world.Start();
        // Lets the cannon activate and fill itself, and moves the clock off zero before the first
        // shot.
        world.Run(0.1f);

        rig.cannon->StartShooting();
        // Shots fall 0, 0.25 and 0.5 s after the start and the next would come at 0.75, so 0.6 s
        // holds exactly three with a margin on both sides.
        world.Run(0.6f / scale); // 0.6 s of game time

        ASSERT_EQ(shots.game.size(), 3u);
        const float frame = TestWorld::kFrame;
        for (std::size_t i = 0; i < 3; ++i) {
            // Half a frame of tolerance accepts rounding but rejects a shot that comes one frame
            // early or late. Game time grows by frame times scale per frame, hence the extra
            // factor here.
            EXPECT_NEAR(shots.game[i] - shots.game[0], 0.25f * i, frame * scale * 0.5f);
            EXPECT_NEAR(shots.real[i] - shots.real[0], 0.25f * i / scale, frame * 0.5f);
        }
        EXPECT_EQ(rig.cannon->BallsRemaining(), 12);
        EXPECT_EQ(rig.label->Text(), "12");
    }
}

TEST(CannonLaunchTest, ShotBallLeavesTheMuzzleAlongTheExampleBallsUpAxisAtTheLaunchSpeed) {
    for (float angle : {0.0f, 30.0f, -60.0f}) {
        SCOPED_TRACE(angle);
        TestWorld world;
        CannonRig rig = kit::BuildCannon(*world.scene, world.ballTemplate, {1, 2, 0}, angle);
        rig.cannon->m_LaunchForce = 6;
        Ball* shot = nullptr;
        Ball** out = &shot;
        world.bus->BallSpawned().Subscribe(EventChannel<Ball&>::Handler([out](Ball& b) { *out = &b; }));
        world.Start();
        world.Frame();

        // The first ball leaves inside this call, with no frame run afterwards, so its velocity
        // and position are still those of the launch, untouched by gravity or drag.
        rig.cannon->StartShooting();

        ASSERT_NE(shot, nullptr);
        const float radians = angle * Quat::kDegToRad;
        const Vec2 v = shot->Rb2D().Velocity();
        // Turning the up axis (0, 1) by an angle gives (-sin, cos). At 30 degrees and speed 6 that
        // is about (-3, 5.2): a positive angle tilts the shot to the left.
        EXPECT_NEAR(v.x, -std::sin(radians) * 6, 1e-4f);
        EXPECT_NEAR(v.y, std::cos(radians) * 6, 1e-4f);
        // The template is kinematic, so the cannon has to release the body for the ball to fly.
        EXPECT_FALSE(shot->Rb2D().IsKinematic());
        const Vec3 at = shot->Node().WorldPosition(), muzzle = rig.spawnPoint->WorldPosition();
        EXPECT_NEAR(at.x, muzzle.x, 1e-5f);
        EXPECT_NEAR(at.y, muzzle.y, 1e-5f);
        EXPECT_EQ(rig.muzzle->PlayCount(), 1);
        EXPECT_EQ(rig.shotSound->PlayCount(), 1);
    }
}

TEST_F(CannonTest, StopShootingDuringTheWaitFiresNoFurtherBallAndKeepsTheCount) {
    world.Start();
    world.Frame();
    TheCannon().StartShooting();
    // After 0.1 s the first ball is out and the cannon is inside its quarter-second wait, the
    // moment at which a pending shot could slip through a stop.
    world.Run(0.1f);

    TheCannon().StopShooting();
    world.Run(1.0f);

    EXPECT_EQ(shots.game.size(), 1u);
    EXPECT_EQ(TheCannon().BallsRemaining(), 14);
    EXPECT_EQ(world.log.Names(), (std::vector<std::string>{"StartShootingCannon", "StopShootingCannon"}));
}

TEST_F(CannonTest, EmptyCannonIgnoresStartButStillAnnouncesEveryStop) {
    TheCannon().m_BallToShoot = 2;
    world.Start();
    world.Frame();
    TheCannon().StartShooting();
    world.Run(1.0f);
    ASSERT_EQ(shots.game.size(), 2u);
    ASSERT_EQ(TheCannon().BallsRemaining(), 0);
    // Drops the events of the emptying run so that only the useless start and the stop after it
    // are judged.
    world.log.Clear();

    TheCannon().StartShooting();
    world.Run(0.5f);
    TheCannon().StopShooting();

    EXPECT_EQ(shots.game.size(), 2u);
    // Still two plays, one per real shot: an empty cannon does not flash either.
    EXPECT_EQ(rig.muzzle->PlayCount(), 2);
    EXPECT_EQ(world.log.Names(), std::vector<std::string>{"StopShootingCannon"});
}

TEST(CannonSweepTest, BarrelPingPongsBetweenItsLimitsOverTheSweepTime) {
    struct Case {
        float clock;
        float angle;
    };
    // The sweep takes one second from limit to limit here, so the angle is -90 plus 180 times the
    // ping-pong of the clock. At 0.25 that gives -45; at 1.5 the barrel is halfway back, at 0.
    const std::vector<Case> cases{{0, -90}, {0.25f, -45}, {0.5f, 0}, {1, 90}, {1.5f, 0}, {2, -90}, {2.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        TestWorld world;
        CannonRig rig = kit::BuildCannon(*world.scene, world.ballTemplate, {}, 0);
        rig.cannon->m_IsRotating = true;
        rig.cannon->m_RotationClamping = {-90, 90};
        rig.cannon->m_RotatingSpeed = 1;
        world.Start();
        world.Frame(0); // first activation and a sweep step at clock 0
        // Rounding is needed because a quotient such as 0.25 / 0.05 can come out just under 5 in
        // floats, and truncating it would lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(c.clock / 0.05f)); ++i) world.Frame(0.05f);

        EXPECT_NEAR(rig.barrel->LocalEuler().z, c.angle, 0.01f);
        // The sweep writes the field as well as the barrel node, so the two must agree.
        EXPECT_NEAR(rig.cannon->m_ShootingCannonRot, c.angle, 0.01f);
    }
}

TEST_F(CannonTest, LevelResetRefillsAndShowsTheCountAtOnce) {
    world.Start();
    world.Frame();
    TheCannon().StartShooting();
    world.Run(0.3f);
    ASSERT_EQ(rig.label->Text(), "13");

    TheCannon().LevelReset();

    // No frame runs after the reset, so the label has to be rewritten by the reset itself.
    EXPECT_EQ(TheCannon().BallsRemaining(), 15);
    EXPECT_EQ(rig.label->Text(), "15");
}

TEST_F(CannonTest, ReminderShowsOnceTheTimerPassesTheIntervalAndShootingHidesIt) {
    // The timer grows by the fixed step once per frame, whatever the frame's length.
    world.engine.Time().SetFixedDeltaTime(0.5f);
    world.Start();
    // Eight steps of 0.5 bring the timer to exactly 4, which is not yet enough; the ninth makes it
    // 4.5 and shows the hint. Frames of zero length keep the game clock still, proving that only
    // the fixed step counts.
    for (int i = 0; i < 8; ++i) world.Frame(0);
    EXPECT_FLOAT_EQ(TheCannon().RemainderTimer(), 4.0f);
    EXPECT_FALSE(rig.hint->ActiveSelf());
    EXPECT_FALSE(TheCannon().BallsRemainderSequence()->IsPlaying());

    world.Frame(0);
    EXPECT_TRUE(rig.hint->ActiveSelf());
    EXPECT_TRUE(TheCannon().BallsRemainderSequence()->IsPlaying());

    world.engine.Time().SetFixedDeltaTime(1.0f / 60);
    world.Run(0.3f);
    // The label must be caught in mid-pulse, otherwise the later check that its scale returns to
    // one would prove nothing.
    ASSERT_GT(rig.labelParent->LocalScale().x, 1.0f); // pulsing
    TheCannon().StartShooting();
    EXPECT_FALSE(rig.hint->ActiveSelf());
    EXPECT_FALSE(TheCannon().BallsRemainderSequence()->IsPlaying());
    EXPECT_EQ(rig.labelParent->LocalScale(), Vec3::One());
    EXPECT_FLOAT_EQ(TheCannon().RemainderTimer(), 0.0f);
}

TEST_F(CannonTest, EmptyCannonNeverReminds) {
    TheCannon().m_BallToShoot = 0;
    world.engine.Time().SetFixedDeltaTime(0.5f);
    world.Start();
    // Twenty steps of 0.5 would reach 10, far beyond the interval, yet the timer of an empty
    // cannon stays at zero.
    for (int i = 0; i < 20; ++i) world.Frame(0);

    EXPECT_EQ(TheCannon().RemainderTimer(), 0.0f);
    EXPECT_FALSE(rig.hint->ActiveSelf());
}

} // namespace
} // namespace brimful

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CannonsTestKit.h"
#include "cannons/CannonsShooter.h"
#include "cannons/ChargeRing.h"
#include "cannons/PressToShoot.h"

namespace brimful {
namespace {

using kit::TestWorld;

// The press gesture, its charge ring and the shooting control it fires, on one node as in the game
// scene; the finger's moves come one a frame, as the touch detector reports them.
class PressGestureTest : public ::testing::Test {
protected:
    PressGestureTest() {
        Camera& camera = world.MainCamera();
        camera.SetScreenSize({1024, 1024});
        camera.SetOrthographicSize(8); // 64 pixels per world unit
        SceneNode& node = world.scene->CreateNode("Shooter");
        shooter = &node.AddComponent<CannonsShooter>();
        press = &node.AddComponent<PressToShoot>();
        press->m_OnPress.Add(shooter, &CannonsShooter::ShootCannons);
        ring = &world.scene->CreateNode("Ring", &node);
        charge = &node.AddComponent<ChargeRing>();
        charge->m_Press = press;
        charge->m_Ring = ring;
        SceneNode& levelNode = world.scene->CreateNode("Level");
        level = &levelNode.AddComponent<Level>();
        cannon = kit::BuildCannon(*world.scene, world.ballTemplate, {0, 6, 0}, 180, 20, &levelNode).cannon;
        level->m_Cannons = {cannon};
        world.log.Watch(world.bus->CannonShooterShooting(), "Shooting");
        world.log.Watch(world.bus->CannonShooterStoppedShooting(), "Stopped");
        world.Start();
        world.Frame();
        world.bus->OnLevelsChange(*level);
    }

    static Vec3 Pixel(Vec2 world) { return {512 + world.x * 64, 512 + world.y * 64, 0}; }
    void Down(Vec2 at) { world.bus->OnInputBegan(Pixel(at)); }
    // One frame in which the finger is reported at `at`.
    void MoveTo(Vec2 at) {
        world.bus->OnInputContinued(Pixel(at));
        world.Frame();
    }
    // Frames of a steady move from `from` at `speed` units/s along +x, for `seconds`.
    Vec2 Slide(Vec2 from, float speed, float seconds) {
        Vec2 at = from;
        for (float t = TestWorld::kFrame; t < seconds + 1e-4f; t += TestWorld::kFrame) {
            at = from + Vec2{speed * t, 0};
            MoveTo(at);
            if (ring->ActiveSelf()) ++ringFramesWhileMoving;
        }
        return at;
    }
    int BallsFired() const { return 20 - cannon->BallsRemaining(); }

    TestWorld world;
    CannonsShooter* shooter = nullptr;
    PressToShoot* press = nullptr;
    ChargeRing* charge = nullptr;
    SceneNode* ring = nullptr;
    Level* level = nullptr;
    Cannon* cannon = nullptr;
    int ringFramesWhileMoving = 0;
};

TEST_F(PressGestureTest, ASlowStrokeInsideTheTapRadiusNeverFiresAndARestThereFiresAFullHoldLater) {
    Down({0, 0});
    const Vec2 stopped = Slide({0, 0}, 0.3f, 1.2f); // 0.36 units: still within the tap radius
    EXPECT_EQ(BallsFired(), 0);
    EXPECT_EQ(ringFramesWhileMoving, 0);
    EXPECT_TRUE(press->IsPressing());

    world.Run(0.25f);
    EXPECT_EQ(world.log.Count("Shooting"), 0);
    EXPECT_TRUE(ring->ActiveSelf());
    EXPECT_NEAR(ring->WorldPosition().x, stopped.x, 1e-3f); // under the finger where it rests
    world.Run(0.1f);
    EXPECT_EQ(world.log.Count("Shooting"), 1);
    EXPECT_FALSE(ring->ActiveSelf());
}

TEST_F(PressGestureTest, TheRingThatShowsARestingFingerGoesAsSoonAsItSetsOffSlowly) {
    Down({0, 0});
    world.Run(0.25f);
    ASSERT_TRUE(ring->ActiveSelf());
    for (int frame = 1; frame <= 5; ++frame) MoveTo({0.005f * static_cast<float>(frame), 0});
    EXPECT_FALSE(ring->ActiveSelf());
    ringFramesWhileMoving = 0;
    Slide({0.025f, 0}, 0.3f, 1.0f);
    EXPECT_EQ(ringFramesWhileMoving, 0);
    EXPECT_EQ(world.log.Count("Shooting"), 0);
}

TEST_F(PressGestureTest, ATremblingFingerFiresOnTimeWithItsRingAtWhereItCameDown) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> within(-0.1f, 0.1f);
    Down({1, 1});
    Vec2 at{1, 1};
    for (int frame = 1; frame <= 20; ++frame) {
        if (frame % 6 == 0) at = Vec2{1, 1} + Vec2{within(random), within(random)};
        MoveTo(at);
        if (frame == 12) {
            ASSERT_TRUE(ring->ActiveSelf());
            EXPECT_NEAR(ring->WorldPosition().x, 1, 1e-4f);
            EXPECT_NEAR(ring->WorldPosition().y, 1, 1e-4f);
        }
    }
    EXPECT_EQ(world.log.Count("Shooting"), 1);
    EXPECT_TRUE(shooter->IsShooting());
}

TEST_F(PressGestureTest, FiringStopsOnceTheFingerSlidesBeyondTheTapRadiusAndNotBefore) {
    Down({0, 0});
    world.Run(1.0f);
    ASSERT_TRUE(shooter->IsShooting());
    const int fired = BallsFired();
    EXPECT_GE(fired, 3);

    MoveTo({0.4f, 0}); // on the radius: still the press
    EXPECT_TRUE(shooter->IsShooting());
    EXPECT_EQ(world.log.Count("Stopped"), 0);
    MoveTo({0.45f, 0});
    EXPECT_FALSE(shooter->IsShooting());
    EXPECT_EQ(world.log.Names(), (std::vector<std::string>{"Shooting", "Stopped"}));
    const int atSlide = BallsFired();
    EXPECT_LE(atSlide, fired + 1);

    MoveTo({0, 0}); // coming back does not fire again
    world.Run(1.0f);
    world.bus->OnInputEnd(Pixel({0, 0}));
    world.Run(0.5f);
    EXPECT_EQ(BallsFired(), atSlide);
    EXPECT_EQ(world.log.Names(), (std::vector<std::string>{"Shooting", "Stopped"}));
    EXPECT_EQ(world.Selections(), 2); // one pulse to start, one to stop
}

} // namespace
} // namespace brimful

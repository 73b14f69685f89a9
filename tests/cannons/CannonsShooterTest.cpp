/*
 * Follows a touch from finger down to finger up and checks how the shooter turns it into shots
 * from the current level's cannons. Touch events arrive over the bus in screen pixels, and the
 * shooter judges their distance in world units. The tests call the shooting step themselves, after
 * the touch has begun and before it is lifted. The event log then shows the order of the
 * announcements, and the haptics counter the pulses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CannonsTestKit.h"
#include "cannons/CannonsShooter.h"

namespace brimful {
namespace {

using kit::CannonRig;
using kit::TestWorld;

// A camera whose screen starts on its axis keeps world points exact: world x = pixels / 64.
void UseExactCamera(Camera& camera) {
    camera.SetScreenSize({0, 1024});
    // A half-height of 8 makes the view 16 units high, so 1024 pixels give 64 pixels per unit. A
    // power of two scales floats without rounding.
    camera.SetOrthographicSize(8);
    camera.SetPosition({0, 0, -10});
}

Vec3 ScreenAt(Vec2 world) {
    // World height 0 lies in the middle of the screen, 512 pixels up: the point (1, 1) becomes
    // pixel (64, 576). The x axis has no offset, so distances along it stay exact.
    return {world.x * 64, world.y * 64 + 512, 0};
}

class CannonsShooterTest : public ::testing::Test {
protected:
    CannonsShooterTest() {
        UseExactCamera(world.MainCamera());
        shooter = &world.scene->CreateNode("Shooter").AddComponent<CannonsShooter>();
        SceneNode& levelNode = world.scene->CreateNode("Level");
        level = &levelNode.AddComponent<Level>();
        first = kit::BuildCannon(*world.scene, world.ballTemplate, {-2, 4, 0}, 180, 15, &levelNode);
        second = kit::BuildCannon(*world.scene, world.ballTemplate, {2, 4, 0}, 180, 15, &levelNode);
        level->m_Cannons = {first.cannon, second.cannon};
        world.log.Watch(world.bus->CannonShooterShooting(), "CannonShooterShooting");
        world.log.Watch(world.bus->StartShootingCannon(), "StartShootingCannon");
        world.log.Watch(world.bus->StopShootingCannon(), "StopShootingCannon");
        world.log.Watch(world.bus->CannonShooterStoppedShooting(), "CannonShooterStoppedShooting");
        world.Start();
        // The cannons fill themselves at their first activation, so a frame has to pass before a
        // test counts balls.
        world.Frame();
        // Tells the shooter which level's cannons it commands.
        world.bus->OnLevelsChange(*level);
    }

    TestWorld world;
    CannonsShooter* shooter = nullptr;
    Level* level = nullptr;
    CannonRig first, second;
};

TEST_F(CannonsShooterTest, ShortTouchStartsEveryCannonOfTheLevelAfterAnnouncingIt) {
    world.bus->OnInputBegan(ScreenAt({1, 1}));

    // The touch-down before this only records where the touch began; shooting starts here, and the
    // shooter's own event comes before those of the cannons.
    shooter->ShootCannons();

    EXPECT_TRUE(shooter->IsShooting());
    EXPECT_EQ(world.log.Names(), (std::vector<std::string>{"CannonShooterShooting", "StartShootingCannon",
                                                           "StartShootingCannon"}));
    EXPECT_EQ(first.cannon->BallsRemaining(), 14);
    EXPECT_EQ(second.cannon->BallsRemaining(), 14);
    // One pulse for the whole volley, not one per cannon.
    EXPECT_EQ(world.Selections(), 1);
}

TEST_F(CannonsShooterTest, LiftingTheFingerStopsTheCannonsAndAnnouncesItAfterwards) {
    world.bus->OnInputBegan(ScreenAt({1, 1}));
    shooter->ShootCannons();
    // Long enough for shots at 0 and 0.25 s, which leaves 13 of 15 balls.
    world.Run(0.3f);
    world.log.Clear();

    world.bus->OnInputEnd(ScreenAt({1, 1}));
    // A full second without further shots shows that the lift really ended the firing.
    world.Run(1.0f);

    EXPECT_FALSE(shooter->IsShooting());
    // Both cannons have stopped by the time the shooter announces it, so listeners to the last
    // event find them at rest.
    EXPECT_EQ(world.log.Names(), (std::vector<std::string>{"StopShootingCannon", "StopShootingCannon",
                                                           "CannonShooterStoppedShooting"}));
    EXPECT_EQ(first.cannon->BallsRemaining(), 13);
    // The second pulse belongs to the stop; the first came with the start.
    EXPECT_EQ(world.Selections(), 2);
}

TEST_F(CannonsShooterTest, TouchIsATapOnlyWhileItNeverWentFurtherThanTheTapRadius) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves; // world offsets from the touch's start
        bool shoots;
    };
    // The nearest float above the radius, so this case and the one at exactly 0.4 fix the limit as
    // inclusive.
    const float beyond = std::nextafter(0.4f, 1.0f);
    // What counts is the greatest distance from the start. The wobbling touch travels about one
    // unit in total but never gets further than 0.3 away, so it is a tap; the one that returns
    // after 0.9 is not.
    const std::vector<Case> cases{
        {"held still", {}, true},
        {"exactly the radius away", {{0.4f, 0}}, true},
        {"wobbling inside", {{0.2f, 0}, {-0.3f, 0}, {0, 0.1f}}, true},
        {"just beyond", {{beyond, 0}}, false},
        {"away and back", {{0.9f, 0}, {0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.log.Clear();
        world.bus->OnInputBegan(ScreenAt({0, 0}));
        for (Vec2 move : c.moves) world.bus->OnInputContinued(ScreenAt(move));

        shooter->ShootCannons();

        EXPECT_EQ(shooter->IsShooting(), c.shoots);
        EXPECT_EQ(world.log.Count("CannonShooterShooting"), c.shoots ? 1 : 0);
        // Ends the touch so that the next case starts with a shooter at rest, and must do no harm
        // after a touch that never shot.
        world.bus->OnInputEnd(ScreenAt({0, 0}));
        EXPECT_FALSE(shooter->IsShooting());
    }
}

TEST_F(CannonsShooterTest, LiftWhileNotShootingRaisesNothingAndPlaysNoPulse) {
    world.bus->OnInputBegan(ScreenAt({0, 0}));
    world.bus->OnInputEnd(ScreenAt({0, 0}));

    EXPECT_TRUE(world.log.Names().empty());
    EXPECT_EQ(world.Selections(), 0);
}

TEST_F(CannonsShooterTest, EmptyCannonsIgnoreTheStartButShootingIsStillAnnouncedAndEnded) {
    first.cannon->m_BallToShoot = 0;
    second.cannon->m_BallToShoot = 0;
    // The cannons were filled during setup, so the new count of zero takes effect only through a
    // refill.
    first.cannon->LevelReset();
    second.cannon->LevelReset();
    world.bus->OnInputBegan(ScreenAt({0, 0}));

    shooter->ShootCannons();
    world.bus->OnInputEnd(ScreenAt({0, 0}));

    EXPECT_EQ(world.log.Names(),
              (std::vector<std::string>{"CannonShooterShooting", "StopShootingCannon", "StopShootingCannon",
                                        "CannonShooterStoppedShooting"}));
}

TEST_F(CannonsShooterTest, AfterLevelChangeOnlyTheNewLevelsCannonsShoot) {
    SceneNode& otherNode = world.scene->CreateNode("Other");
    Level& other = otherNode.AddComponent<Level>();
    CannonRig third = kit::BuildCannon(*world.scene, world.ballTemplate, {0, 6, 0}, 180, 15, &otherNode);
    other.m_Cannons = {third.cannon};
    // Gives the new cannon its first activation, and with it its 15 balls.
    world.Frame();

    world.bus->OnLevelsChange(other);
    world.bus->OnInputBegan(ScreenAt({0, 0}));
    shooter->ShootCannons();

    EXPECT_EQ(shooter->CurrentLevel(), &other);
    EXPECT_EQ(third.cannon->BallsRemaining(), 14);
    // The former level's cannons still exist in the scene; they keep their balls because the
    // shooter has let go of them.
    EXPECT_EQ(first.cannon->BallsRemaining(), 15);
    EXPECT_EQ(second.cannon->BallsRemaining(), 15);
}

} // namespace
} // namespace brimful

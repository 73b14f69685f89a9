/*
 * Drives a material recolourer and a ragdoll switch inside a simulated world and checks what they
 * leave on materials, bodies and nodes. The colour tests build a changer with chosen lists, start
 * the world, then raise level changes on the bus and read both materials back. Draws may vary, so
 * these tests assert rules over many rounds or use lists that leave one possible result. The
 * ragdoll tests run frames between calls, so that physics can turn forces into velocity.
 */
#include <gtest/gtest.h>

#include "levels/Level.h"
#include "pieces/PieceWorld.h"
#include "pieces/RagdollController.h"
#include "pieces/RandomColorChanger.h"
#include "platform/anim/StateAnimator.h"
#include "platform/physics/Body3D.h"

namespace brimful {
namespace {

using testing::PieceWorld;

class RandomColorChangerTest : public ::testing::Test {
protected:
    PieceWorld world;
    RandomColorChanger* changer = nullptr;
    RenderMaterial* walls = nullptr;
    RenderMaterial* balls = nullptr;
    Level* level = nullptr;

    // Wires materials and colour lists before Start, so the changer never starts half configured.
    // A test must call this first: the pointers above are null until then.
    void Build(std::vector<ColorRgba> wallColors, std::vector<ColorRgba> ballColors) {
        AssetLibrary& assets = world.scene->Get<AssetLibrary>();
        walls = &assets.AddMaterial("walls");
        balls = &assets.AddMaterial("balls");
        changer = &world.Node("Colours").AddComponent<RandomColorChanger>();
        changer->m_WallsMat = walls;
        changer->m_BallsMat = balls;
        changer->m_PossibleColorsWalls = std::move(wallColors);
        changer->m_PossibleColorsBalls = std::move(ballColors);
        level = &world.Node("Level").AddComponent<Level>();
        world.Start();
    }
    // Raises the event straight on the bus, so no level has to be played.
    void ChangeLevel() { world.bus->OnLevelsChange(*level); }
    ColorRgba Wall() const { return walls->GetColor("_BaseColor"); }
    ColorRgba BallColor() const { return balls->GetColor("_BaseColor"); }
};

const ColorRgba kRed{1, 0, 0, 1};
const ColorRgba kGreen{0, 1, 0, 1};
const ColorRgba kBlue{0, 0, 1, 1};
const ColorRgba kWhite{1, 1, 1, 1};

TEST_F(RandomColorChangerTest, ConsecutiveWallColoursDifferAndBallsNeverTakeTheWallColour) {
    // The ball list holds the wall colours too.
    Build({kRed, kGreen, kBlue}, {kRed, kGreen, kBlue, kWhite});
    ColorRgba previous = changer->m_CurrentColorWall;
    // A uniform draw that ignored the last colour would repeat it one time in three; its chance of
    // passing 40 rounds is (2/3)^40, below one in a million.
    for (int change = 0; change < 40; ++change) {
        ChangeLevel();
        EXPECT_FALSE(ColorRgba::Same(Wall(), previous)) << "change " << change;
        EXPECT_FALSE(ColorRgba::Same(BallColor(), Wall())) << "change " << change;
        EXPECT_EQ(changer->m_CurrentColorWall, Wall());
        previous = Wall();
    }
}

TEST_F(RandomColorChangerTest, ColoursWithinTheToleranceCountAsTheSame) {
    // Off by 3e-6 per channel: unequal under ==, yet the same under Same. The two assertions below
    // guard that premise.
    const ColorRgba nearlyRed{1 - 3e-6f, 3e-6f, 3e-6f, 1};
    ASSERT_TRUE(ColorRgba::Same(kRed, nearlyRed));
    ASSERT_NE(kRed, nearlyRed);
    Build({kRed, nearlyRed, kBlue}, {kRed, nearlyRed, kGreen});
    for (int change = 0; change < 20; ++change) {
        // Starting each round from red rules out red and nearlyRed together, so blue is the one
        // wall colour left.
        changer->m_CurrentColorWall = kRed;
        ChangeLevel();
        EXPECT_EQ(Wall(), kBlue);
        EXPECT_FALSE(ColorRgba::Same(BallColor(), kBlue));
    }
    // After a near-red wall the ball must be green: red counts as the wall's colour.
    changer->m_CurrentColorWall = kBlue;
    // From blue the wall may turn red or nearlyRed. Either one bars both reds in the ball list,
    // which leaves green.
    ChangeLevel();
    ASSERT_TRUE(ColorRgba::Same(Wall(), kRed));
    EXPECT_EQ(BallColor(), kGreen);
}

TEST_F(RandomColorChangerTest, ListsThatCannotSupplyAnotherColourStopDrawingAndKeepTheLastCandidate) {
    // The defaults: a single white for walls and balls.
    Build({kWhite}, {kWhite});
    // With one entry there is no different colour to find, so the draw has to end by itself
    // instead of looping.
    ChangeLevel();
    EXPECT_EQ(Wall(), kWhite);
    EXPECT_EQ(BallColor(), kWhite);
    ChangeLevel(); // the one wall colour again, and a ball colour equal to it
    EXPECT_EQ(Wall(), kWhite);
    EXPECT_EQ(BallColor(), kWhite);
    // With nothing to draw from, a change must still return and leave the wall material as it was.
    changer->m_PossibleColorsWalls.clear();
    changer->m_PossibleColorsBalls.clear();
    ChangeLevel();
    EXPECT_EQ(Wall(), kWhite);
}

TEST_F(RandomColorChangerTest, DisabledChangerHearsNoLevelChange) {
    Build({kRed, kGreen}, {kBlue});
    // Disabled after Start, so this covers a changer that was already running.
    changer->SetEnabled(false);
    const ColorRgba before = Wall();
    ChangeLevel();
    EXPECT_EQ(Wall(), before);
}

class RagdollControllerTest : public ::testing::Test {
protected:
    PieceWorld world;
};

TEST_F(RagdollControllerTest, DisableRagdollStopsTheBodiesAndPosesTheFigureAtOnce) {
    SceneNode& figure = world.Node("Figure");
    SceneNode& torso = world.Node("Torso", &figure);
    torso.SetLocalPosition({0, 1, 0});
    auto& animator = figure.AddComponent<StateAnimator>();
    StateAnimator::State idle;
    idle.name = "Idle";
    // The key holds the torso's starting position, so a return to it after the fall shows that the
    // pose was applied.
    idle.keys.push_back({&torso, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}});
    animator.AddState(idle);
    animator.m_DefaultState = "Idle";
    auto& controller = figure.AddComponent<RagdollController>();
    controller.m_Animator = &animator;
    Body3D& body = torso.AddComponent<Body3D>();
    controller.m_Bodies = {&body};
    world.Start();
    world.Frame();
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FALSE(body.UseGravity());

    controller.ActivateRagdoll();
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_TRUE(body.UseGravity());
    EXPECT_FALSE(animator.Enabled());
    controller.AddForce({40, 0, 0});
    world.RunFor(0.5f);
    // Without real speed and displacement here, the checks after DisableRagdoll would pass on a
    // body that never moved.
    ASSERT_GT(body.Velocity().Length(), 0.5f);
    ASSERT_NE(torso.LocalPosition(), (Vec3{0, 1, 0}));

    controller.DisableRagdoll();
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FALSE(body.UseGravity());
    EXPECT_EQ(body.Velocity(), (Vec3{0, 0, 0}));
    EXPECT_EQ(body.AngularVelocity(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(animator.Enabled());
    EXPECT_EQ(torso.LocalPosition(), (Vec3{0, 1, 0})); // posed before the next frame
    // Leftover speed or gravity would move the torso during this half second.
    world.RunFor(0.5f);
    EXPECT_EQ(torso.LocalPosition(), (Vec3{0, 1, 0}));
}

TEST_F(RagdollControllerTest, ForcePushesTheRagdollButNotTheAnimatedFigure) {
    SceneNode& figure = world.Node("Figure");
    // No animator is assigned here, so the controller has to work with bodies alone.
    auto& controller = figure.AddComponent<RagdollController>();
    Body3D& body = world.Node("Part", &figure).AddComponent<Body3D>();
    controller.m_Bodies = {&body};
    world.Start();
    world.Frame();
    // The same force is applied before and after activation, so the mode alone explains the
    // different outcome.
    controller.AddForce({50, 0, 0});
    world.Frame();
    EXPECT_EQ(body.Velocity(), (Vec3{0, 0, 0}));
    controller.ActivateRagdoll();
    controller.AddForce({50, 0, 0});
    world.Frame();
    EXPECT_GT(body.Velocity().x, 0.0f);
    // Checked with no frame in between, so no physics step can add speed again.
    controller.ResetVelocities();
    EXPECT_EQ(body.Velocity(), (Vec3{0, 0, 0}));
}

} // namespace
} // namespace brimful

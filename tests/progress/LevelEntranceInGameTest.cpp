/*
 * Drives the real game frame by frame through a level change and measures how the new level is
 * drawn on its way in. A test boots at one level, stores or requests another, raises the go-next
 * event and then reads the display poses of the level's contents and pieces. Poses affect only the
 * drawing, so world positions are compared separately to show that the pieces themselves stay put.
 * The parameterized suite at the end repeats two checks of in-play effects with and without the
 * reduced-motion preference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "input/SplinesDrawer.h"
#include "levels/Level.h"
#include "levels/LevelTransition.h"
#include "levels/LevelsManager.h"
#include "levels/PieceSettleIn.h"
#include "pieces/Cup.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/DisplayPose.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "progress/RealGameTest.h"

namespace brimful {
namespace {

constexpr float kFrame = PlaySession::kFrameSeconds;

// The real game switching to its next level: the level slides in, its pieces settle, and a touch
// or the player's reduced-motion preference cuts that short.
class LevelEntranceInGameTest : public testing::RealGameTest {
protected:
    // Opens the game and runs one frame before looking up the components. An ASSERT leaves only
    // the function it stands in, so callers wrap this in ASSERT_NO_FATAL_FAILURE to stop the test
    // as well.
    void BootAt(int level) {
        ASSERT_NO_FATAL_FAILURE(OpenAt(level));
        session.Frame();
        levels = GetScene().FindComponent<LevelsManager>();
        transition = GetScene().FindComponent<LevelTransition>();
        settleIn = GetScene().FindComponent<PieceSettleIn>();
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(transition, nullptr);
        ASSERT_NE(settleIn, nullptr);
    }
    // The player goes on to the given level, as the win panel's continue does once it is stored.
    Level& GoTo(int level) {
        // Stored before the event is raised, because the switch reads this number. The new level
        // is already current when the event returns, so the caller sees the entrance before its
        // first frame.
        Store().SetInt("CurrentLevel", level);
        EventsManager::Instance->OnGoNextLevel();
        return *levels->CurrentLevel();
    }
    static const DisplayPose* PoseOf(const SceneNode& node) { return node.GetComponent<DisplayPose>(); }
    static bool DrawnInPlace(const SceneNode& node) {
        // A node without a pose and a node with a cleared pose are both drawn at their real place,
        // so the tests do not depend on whether the component is removed or only reset.
        const DisplayPose* pose = PoseOf(node);
        return pose == nullptr || pose->IsClear();
    }
    // The level's contents and every piece drawn where they are.
    static bool AllInPlace(const Level& level) {
        // The slide is applied to the parent and the settling to its direct children, so both have
        // to be finished. Deeper descendants are not looked at.
        if (!DrawnInPlace(*level.m_LevelObjectsParent)) return false;
        for (const SceneNode* piece : level.m_LevelObjectsParent->Children())
            if (!DrawnInPlace(*piece)) return false;
        return true;
    }
    // Frames until the level is drawn in place, at most `limit`.
    int FramesUntilInPlace(const Level& level, int limit) {
        // Returns 0 if the level is already in place. A return equal to the limit can mean that it
        // never arrived, which the callers' time bounds then turn into a failure.
        int frames = 0;
        while (!AllInPlace(level) && frames < limit) {
            session.Frame();
            ++frames;
        }
        return frames;
    }
    // Takes a point on the plane z = 0 and gives the screen position a finger needs to touch it.
    Vec2 ScreenOf(Vec2 world) { return GetScene().Get<Camera>().WorldToScreen({world.x, world.y, 0}).XY(); }

    LevelsManager* levels = nullptr;
    LevelTransition* transition = nullptr;
    PieceSettleIn* settleIn = nullptr;
};

// The first half shows that a level loaded with the scene has no entrance. The second lets the
// entrance of level 2 finish before restarting, so anything still running afterwards could only
// have been started by the restart.
TEST_F(LevelEntranceInGameTest, TheFirstLevelComesWithTheSceneAndARestartReplaysNothing) {
    ASSERT_NO_FATAL_FAILURE(BootAt(1));
    EXPECT_FALSE(transition->IsRunning());
    EXPECT_FALSE(settleIn->IsRunning());
    EXPECT_TRUE(AllInPlace(*levels->CurrentLevel()));

    Level& next = GoTo(2);
    FramesUntilInPlace(next, 120);
    EventsManager::Instance->OnLevelRestart();
    EXPECT_FALSE(transition->IsRunning());
    EXPECT_FALSE(settleIn->IsRunning());
    EXPECT_TRUE(AllInPlace(next));
}

// Follows one entrance from its first pose to its end, with no input that could cut it short, and
// then plays the level to show that the entrance left it solvable.
TEST_F(LevelEntranceInGameTest, NextLevelSlidesInAndItsPiecesSettleWhileTheirBodiesStayPut) {
    ASSERT_NO_FATAL_FAILURE(BootAt(1));
    Level& next = GoTo(2);
    SceneNode& contents = *next.m_LevelObjectsParent;
    ASSERT_NE(PoseOf(contents), nullptr);
    EXPECT_GT(PoseOf(contents)->m_Offset.x, 4.0f) << "the level starts off to the side";
    EXPECT_LT(PoseOf(contents)->m_Alpha, 0.5f);
    const std::vector<SceneNode*>& pieces = contents.Children();
    // With several pieces the last one still waits while earlier ones settle, which the alpha
    // check below relies on.
    ASSERT_GE(pieces.size(), 3u);
    ASSERT_NE(PoseOf(*pieces.back()), nullptr);
    EXPECT_EQ(PoseOf(*pieces.back())->m_Alpha, 0) << "the last piece has not had its turn yet";
    // World positions taken before any frame of the entrance. They are compared exactly half-way
    // through, because a piece that really moved would take its collision body along and change
    // how the level plays.
    std::vector<Vec3> places;
    for (const SceneNode* piece : pieces) places.push_back(piece->WorldPosition());

    // Half-way the level is still on its way, drawn between off screen and its place.
    for (int i = 0; i < 15; ++i) session.Frame();
    ASSERT_TRUE(transition->IsRunning());
    EXPECT_GT(PoseOf(contents)->m_Offset.x, 0.0f);
    EXPECT_LT(PoseOf(contents)->m_Offset.x, 4.0f);
    EXPECT_GT(PoseOf(contents)->m_Alpha, 0.5f);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(pieces[i]->WorldPosition(), places[i]) << pieces[i]->Name() << " has not moved";

    // The whole entrance is over within 0.8 s, and it took more than a glance.
    const int frames = 15 + FramesUntilInPlace(next, 120);
    EXPECT_LE(static_cast<float>(frames) * kFrame, 0.8f + kFrame);
    EXPECT_GE(static_cast<float>(frames) * kFrame, 0.4f);
    EXPECT_FALSE(settleIn->IsRunning());

    // The level entered this way is the level: its solution wins it.
    InputScript solution;
    ASSERT_NO_FATAL_FAILURE(LoadSolution(2, solution));
    session.Play(solution);
    EXPECT_TRUE(session.Won());
}

// The stored level stays 2 while level 1 is requested, so the request has to win over the stored
// number when the event is handled.
TEST_F(LevelEntranceInGameTest, ALevelPickedOnTheMapEntersTheSameWay) {
    ASSERT_NO_FATAL_FAILURE(BootAt(2));
    levels->RequestLevel(1); // what a tile of the map asks before it raises GoNextLevel
    EventsManager::Instance->OnGoNextLevel();
    Level& picked = *levels->CurrentLevel();
    ASSERT_EQ(levels->CurrentLevelNumber(), 1);
    EXPECT_TRUE(transition->IsRunning());
    EXPECT_TRUE(settleIn->IsRunning());
    EXPECT_FALSE(AllInPlace(picked));
    const int frames = FramesUntilInPlace(picked, 120);
    EXPECT_LE(static_cast<float>(frames) * kFrame, 0.8f + kFrame);
}

TEST_F(LevelEntranceInGameTest, ATouchDuringTheEntrancePutsEverythingInPlaceAndStillDraws) {
    ASSERT_NO_FATAL_FAILURE(BootAt(1));
    Level& next = GoTo(2);
    // Far enough in for the entrance to be under way, yet too early for it to have ended by
    // itself, which the two asserts below confirm before the touch.
    for (int i = 0; i < 3; ++i) session.Frame();
    ASSERT_TRUE(transition->IsRunning());
    ASSERT_TRUE(settleIn->IsRunning());

    // A stroke across the open middle of the playfield.
    runtime.Touches().FingerDown(0, ScreenOf({-2, 0}));
    // One frame has to be enough. The player aims at what is on screen, so a level still drawn off
    // to the side would make the stroke land in the wrong place.
    session.Frame();
    EXPECT_TRUE(AllInPlace(next)) << "the first frame of the touch shows the level in place";
    EXPECT_FALSE(transition->IsRunning());
    EXPECT_FALSE(settleIn->IsRunning());
    // Ten steps of 0.3 lead from x = -2 to x = -2 + 3 = 1, which is where the finger is lifted. A
    // frame per step lets the drawer see the stroke as a series of points instead of one jump.
    for (int i = 1; i <= 10; ++i) {
        runtime.Touches().FingerMove(0, ScreenOf({-2.0f + 0.3f * static_cast<float>(i), 0}));
        session.Frame();
    }
    runtime.Touches().FingerUp(0, ScreenOf({1, 0}));
    session.Frame();
    EXPECT_EQ(GetScene().FindComponent<SplinesDrawer>()->SpawnedSplineLines().size(), 1u)
        << "the touch that cut the entrance short drew its line";
}

TEST_F(LevelEntranceInGameTest, ReducedMotionOnlyFadesTheLevelInAndPutsThePiecesInPlace) {
    ASSERT_NO_FATAL_FAILURE(BootAt(1));
    // Set after booting but before the level change, so the preference has to be read when the
    // entrance begins and not just once at startup.
    Store().SetInt("ReducedMotion", 1);
    Level& next = GoTo(2);
    const DisplayPose* pose = PoseOf(*next.m_LevelObjectsParent);
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->m_Offset, Vec3{}) << "no slide";
    EXPECT_EQ(pose->m_Scale, 1);
    // Alpha below 1 with no offset and a scale of 1 shows that a fade is running and is the only
    // effect on the contents.
    EXPECT_LT(pose->m_Alpha, 1);
    EXPECT_FALSE(settleIn->IsRunning());
    for (const SceneNode* piece : next.m_LevelObjectsParent->Children())
        EXPECT_TRUE(DrawnInPlace(*piece)) << piece->Name();
    const int frames = FramesUntilInPlace(next, 120);
    EXPECT_LE(static_cast<float>(frames) * kFrame, 0.25f) << "a short fade";
}

// One run of the parameterized tests. The name becomes part of the test's name, so it must be
// unique and made only of letters, digits and underscores.
struct CalmCase {
    const char* name;
    bool reducedMotion;
};

// The base fixture takes no parameter, so the parameter interface is mixed in here and the helpers
// for booting and playing are reused unchanged.
class ReducedMotionInGameTest : public LevelEntranceInGameTest,
                                public ::testing::WithParamInterface<CalmCase> {};

// Nobody touches the screen for the whole wait, so the reminder has time to appear. Calm mode must
// keep the reminder itself and drop only its pulsing.
TEST_P(ReducedMotionInGameTest, TheCannonsReminderPulsesOnlyWithFullMotion) {
    ASSERT_NO_FATAL_FAILURE(BootAt(2));
    Store().SetInt("ReducedMotion", GetParam().reducedMotion ? 1 : 0);
    const Cannon& cannon = *levels->CurrentLevel()->Cannons().front();
    bool pulsed = false;
    for (int i = 0; i < 6 * 60; ++i) {
        session.Frame();
        // Stays true once a single frame has shown a larger scale, since a pulse may be back at
        // rest when the loop ends. The margin of 0.01 keeps rounding from counting as a pulse.
        pulsed = pulsed || cannon.m_BallsRemainingParent->LocalScale().x > 1.01f;
    }
    EXPECT_TRUE(cannon.m_TapRemainderGO->ActiveSelf()) << "the reminder shows either way";
    EXPECT_EQ(pulsed, !GetParam().reducedMotion);
}

// The same recorded solution is played in both modes and has to win in both, so the preference may
// touch only the effects and not the simulation.
TEST_P(ReducedMotionInGameTest, BurstsPerBallAndPerShotPlayOnlyWithFullMotion) {
    ASSERT_NO_FATAL_FAILURE(BootAt(2));
    Store().SetInt("ReducedMotion", GetParam().reducedMotion ? 1 : 0);
    const Level& level = *levels->CurrentLevel();
    InputScript solution;
    ASSERT_NO_FATAL_FAILURE(LoadSolution(2, solution));
    session.Play(solution);
    EXPECT_TRUE(session.Won()) << "calm or not, the play is the same";
    // Play counts add up over the level, so they can be read once after the win instead of being
    // watched frame by frame. Only the first cup and the first cannon are sampled.
    const int perBall = level.Cups().front()->m_BallsInCupParticle->PlayCount();
    const int perShot = level.Cannons().front()->m_MuzzleParticles->PlayCount();
    if (GetParam().reducedMotion) {
        EXPECT_EQ(perBall, 0);
        EXPECT_EQ(perShot, 0);
    } else {
        EXPECT_GT(perBall, 0);
        EXPECT_GT(perShot, 0);
    }
}

// Runs each parameterized test twice, with names ending in Full and Reduced.
INSTANTIATE_TEST_SUITE_P(Motion, ReducedMotionInGameTest,
                         ::testing::Values(CalmCase{"Full", false}, CalmCase{"Reduced", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimful

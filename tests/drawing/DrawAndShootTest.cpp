/*
 * Plays whole gestures against a built game scene: finger touches go in at world points, frames
 * run, and the checks read the drawer's lines, the shooter, the cannon's ball count and the event
 * log. The first test goes from two strokes through a held press to balls at rest. The fixture
 * tests send the same touches in smaller parts, so a gesture can be cut off half way or mixed with
 * a rest. The cannon is added before the scene starts, so the level that Start announces already
 * lists it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayScene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

namespace brimful {
namespace {

// Height of a drawn line at x, for a line between two world points.
float LineHeightAt(Vec2 a, Vec2 b, float x) {
    // Plain interpolation, so a and b must differ in x or it divides by zero. From (-3, 1) to (0,
    // -1), x = -1.5 gives 1 + (-2) * 1.5 / 3 = 0.
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

TEST(DrawAndShootTest, StrokesBecomeLinesAHeldPressFiresAndTheBallsComeToRestOnTheLines) {
    kit::PlayScene play;
    // The log listens before the first gesture, so the counts below cover the whole test.
    play.world.log.Watch(play.world.bus->LineDrawed(), "LineDrawed");
    play.world.log.Watch(play.world.bus->CannonShooterShooting(), "CannonShooterShooting");
    play.world.log.Watch(play.world.bus->CannonShooterStoppedShooting(), "CannonShooterStoppedShooting");
    Cannon& cannon = play.AddCannon({0, 4, 0}, 180, 3); // pointing down into the valley
    play.Start();

    // Both strokes end at the shared bottom point, which closes the valley under the cannon at x =
    // 0.
    const Vec2 left{-3, 1}, bottom{0, -1}, right{3, 1};
    play.Stroke(left, bottom);
    play.Stroke(right, bottom);
    ASSERT_EQ(play.drawer->SpawnedSplineLines().size(), 2u);
    EXPECT_EQ(play.world.log.Count("LineDrawed"), 2);
    EXPECT_EQ(play.world.log.Count("CannonShooterShooting"), 0); // strokes never shoot
    const SplineLine& first = *play.drawer->SpawnedSplineLines()[0];
    EXPECT_NEAR(first.Points()[0].x, left.x, 0.01f);
    EXPECT_NEAR(first.Points()[1].y, bottom.y, 0.01f);

    // The hold must outlast both the wait before firing and the shots of all three balls, or the
    // count of 0 below would not be reached.
    play.Press({3.5f, -6}, 1.0f);

    EXPECT_EQ(play.world.log.Count("CannonShooterShooting"), 1);
    EXPECT_EQ(play.world.log.Count("CannonShooterStoppedShooting"), 1);
    EXPECT_EQ(cannon.BallsRemaining(), 0);
    EXPECT_EQ(play.drawer->SpawnedSplineLines().size(), 2u); // the press drew nothing
    // Gives the balls time to fall and settle before they are checked for rest.
    play.world.Run(6.0f);

    const auto& balls = play.registry->BallsSpawned();
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_TRUE(play.registry->AreBallsStatic());
    for (const Ball* ball : balls) {
        const Vec3 p = ball->Node().WorldPosition();
        // Picks the side of the valley the ball lies on; at x = 0 both lines give the bottom, -1.
        const float lineY = p.x <= 0 ? LineHeightAt(left, bottom, p.x) : LineHeightAt(bottom, right, p.x);
        EXPECT_GT(p.y, lineY) << "ball at " << p.x << ", " << p.y;
        // Past x = 3 or -3 there is no line, and the height above would be read off an extension
        // of one, so this bound also gives that check its meaning.
        EXPECT_LT(std::fabs(p.x), 3.0f);
    }
}

// The platform takes touches away (a call, focus lost, the page hidden): each must end its gesture.
class CancelledTouchTest : public ::testing::Test {
protected:
    CancelledTouchTest() {
        play.world.log.Watch(play.world.bus->LineDrawed(), "LineDrawed");
        play.world.log.Watch(play.world.bus->CannonShooterStoppedShooting(), "Stopped");
        // Twenty balls are more than the holds below use up, so a count that stands still means
        // the firing stopped and not that the cannon ran empty.
        cannon = &play.AddCannon({0, 6, 0}, 180, 20);
        play.Start();
    }

    // Each touch call is followed by a frame, in which the scene can react to it before the next
    // one.
    void Down(Vec2 at) {
        play.world.touches.FingerDown(0, play.world.ScreenOf(at));
        play.world.Frame();
    }
    // Spreads the move evenly over the steps and lands exactly on the target with the last one:
    // from x = -3 to 0 in 6 steps the finger advances 0.5 a frame.
    void MoveTo(Vec2 from, Vec2 to, int steps = 6) {
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            play.world.touches.FingerMove(0, play.world.ScreenOf(from + (to - from) * t));
            play.world.Frame();
        }
    }
    // Unlike a lift, a cancel passes no position, so a line cut off by it can end no later than
    // the last move.
    void Cancel() {
        play.world.touches.FingerCancel(0);
        play.world.Frame();
    }
    bool DrawingSoundPlays() { return play.world.mixer.IsPlaying(*play.drawer->m_DrawingAudioSource); }

    kit::PlayScene play;
    Cannon* cannon = nullptr;
};

TEST_F(CancelledTouchTest, ACancelledPressStopsTheCannons) {
    Down({3, -6});
    play.world.Run(1.0f);
    ASSERT_TRUE(play.shooter->IsShooting());
    Cancel();
    // Read after the cancel's frame, so the two seconds further down show whether one more ball
    // leaves.
    const int left = cannon->BallsRemaining();
    EXPECT_FALSE(play.shooter->IsShooting());
    EXPECT_EQ(play.world.log.Count("Stopped"), 1);
    EXPECT_LT(left, 20);
    play.world.Run(2.0f);
    EXPECT_EQ(cannon->BallsRemaining(), left);
    EXPECT_FALSE(play.press->IsPressing());
}

TEST_F(CancelledTouchTest, ACancelledStrokeFinishesItsLineSilencesItAndTheNextStrokeDrawsItsOwn) {
    Down({-3, 0});
    MoveTo({-3, 0}, {1, -1});
    ASSERT_TRUE(DrawingSoundPlays());
    Cancel();

    ASSERT_EQ(play.drawer->SpawnedSplineLines().size(), 1u);
    // Refers to the line itself and not to its slot in the drawer's list, so it stays good when
    // the next stroke makes that list grow.
    const SplineLine& cut = *play.drawer->SpawnedSplineLines().front();
    EXPECT_FALSE(cut.m_Pencil->ActiveSelf());
    // The end stays where the last move put it, at x = 1.
    EXPECT_NEAR(cut.Points()[1].x, 1, 0.02f);
    EXPECT_FALSE(DrawingSoundPlays());
    EXPECT_FALSE(play.drawer->HasCreatedSpline());
    EXPECT_EQ(play.world.log.Count("LineDrawed"), 1);

    play.Stroke({2, 3}, {4, 2});
    ASSERT_EQ(play.drawer->SpawnedSplineLines().size(), 2u);
    EXPECT_NEAR(cut.Points()[1].x, 1, 0.02f); // the cut line was not stretched
    const SplineLine& next = *play.drawer->SpawnedSplineLines().back();
    EXPECT_NEAR(next.Points()[0].x, 2, 0.02f);
    EXPECT_NEAR(next.Points()[1].x, 4, 0.02f);
    EXPECT_EQ(play.world.log.Count("LineDrawed"), 2);
    EXPECT_EQ(cannon->BallsRemaining(), 20);
}

TEST_F(CancelledTouchTest, AStrokeCancelledBackNearItsStartLeavesNoLine) {
    Down({-3, 0});
    MoveTo({-3, 0}, {0, 0});
    // Ends about 0.22 from the start, after the move to (0, 0) has already made the line. The
    // cancel then has a line to take back, not just a tap to ignore.
    MoveTo({0, 0}, {-2.8f, 0.1f});
    ASSERT_EQ(play.drawer->SpawnedSplineLines().size(), 1u);
    // Taken while the line is still listed, because the cancel empties the list and the pool check
    // needs the node.
    SceneNode& line = play.drawer->SpawnedSplineLines().front()->Node();
    Cancel();

    EXPECT_TRUE(play.drawer->SpawnedSplineLines().empty());
    EXPECT_FALSE(play.world.Pool().IsSpawned(line));
    EXPECT_FALSE(DrawingSoundPlays());
    EXPECT_EQ(play.world.log.Count("LineDrawed"), 0);
    play.Stroke({2, 3}, {4, 2});
    EXPECT_EQ(play.drawer->SpawnedSplineLines().size(), 1u);
}

TEST_F(CancelledTouchTest, AFingerThatRestsAMomentAndIsCancelledOrDrawsCostsNoBalls) {
    Down({3, -6});
    // Shorter than the wait before firing; the hold of 0.35 s at the end of this test is long
    // enough.
    play.world.Run(0.25f);
    Cancel();
    play.world.Run(2.0f);
    EXPECT_EQ(cannon->BallsRemaining(), 20);

    Down({-3, 0});
    play.world.Run(0.25f);
    // With the rest before it the finger is down for about 0.75 s, well past the wait, so it is
    // the movement that keeps the cannon quiet.
    MoveTo({-3, 0}, {1, -1}, 30); // half a second of drawing
    play.world.touches.FingerUp(0, play.world.ScreenOf({1, -1}));
    play.world.Frame();
    play.world.Run(1.0f);
    EXPECT_EQ(cannon->BallsRemaining(), 20);
    EXPECT_EQ(play.drawer->SpawnedSplineLines().size(), 1u);

    Down({3, -6}); // a deliberate hold still fires within 0.35 s
    play.world.Run(0.35f);
    EXPECT_TRUE(play.shooter->IsShooting());
    Cancel();
    // Just one ball has left by the time the hold is cancelled.
    EXPECT_EQ(cannon->BallsRemaining(), 19);
}

TEST_F(CancelledTouchTest, ATouchBegunOnAButtonNeitherDrawsNorShoots) {
    SceneNode& button = play.world.scene->CreateNode("Undo");
    button.SetLayer(SceneNode::kUiLayer);
    UiElement& element = button.AddComponent<UiElement>();
    element.m_Rect.anchor = {0, 0};
    element.m_Rect.offset = {100, 100};
    // With its centre at pixel (100, 100), the button spans pixels 0 to 200 both ways, and the
    // touch below lands in its middle.
    element.m_Rect.size = {200, 200};
    // The same size as the scene's camera, so that a pixel means the same place to the button and
    // to the touch.
    play.world.scene->Get<UiCanvas>().SetScreenSize({1080, 1920});
    const Vec2 onButton = play.world.MainCamera().ScreenToWorld({100, 100, 0}).XY();
    // Makes sure the touch really begins over the button; otherwise the checks at the end would
    // prove nothing about it.
    ASSERT_TRUE(play.world.scene->FindComponent<InputDetector>()->IsPointerOverUIObject(
        play.world.ScreenOf(onButton)));
    play.Stroke({-3, 2}, {1, 1}); // an earlier stroke, whose start a stray touch must not reuse

    Down(onButton);
    play.world.Run(1.0f); // held on the button
    MoveTo(onButton, {2, -2});
    play.world.Run(1.0f); // held on the playfield
    MoveTo({2, -2}, {4, 3});
    play.world.touches.FingerUp(0, play.world.ScreenOf({4, 3}));
    play.world.Frame();

    // The single line is the earlier stroke's: leaving the button, resting on the playfield and
    // dragging on added none.
    EXPECT_EQ(play.drawer->SpawnedSplineLines().size(), 1u);
    EXPECT_EQ(play.world.log.Count("LineDrawed"), 1);
    EXPECT_EQ(cannon->BallsRemaining(), 20);
}

} // namespace
} // namespace brimful

/*
 * Checks a gate that clones balls passing through it, and the face that shows its value. Tests
 * place the gate far away and inject contacts by hand, so ball age, gate memory and value decide
 * the outcome. A ball must be registered, older than a tenth of a second and unknown to the gate;
 * the gate then adds as many clones as its value and remembers them along with the ball. Recycling
 * a ball or resetting the level clears that memory. The other tests cover hiding, tint, text and
 * the punch animation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pieces/Multiplier.h"
#include "pieces/PieceWorld.h"
#include "platform/render/SpriteView.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/TextLabel.h"

namespace brimful {
namespace {

using testing::PieceWorld;

class MultiplierTest : public ::testing::Test {
protected:
    PieceWorld world;

    void SetUp() override { world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0}); }

    // A gate far from the balls, so that only the contacts a test makes reach it.
    Multiplier& MakeGate(const std::string& name, int value, bool hidden = false) {
        SceneNode& node = world.Node(name);
        node.SetLocalPosition({100, 100, 0});
        node.AddComponent<Shape2D>().m_IsTrigger = true;
        auto& gate = node.AddComponent<Multiplier>();
        gate.m_Value = value;
        gate.m_IsHidden = hidden;
        // Three different numbers, so the face test can tell which dimension ended up where.
        gate.m_MultiplierSize = {2, 7, 0.5f};
        // Red climbs from 0.1 to 1.0, so the red channel alone reveals which entry was used. Value
        // n uses entry n - 1.
        for (int i = 1; i <= 10; ++i) gate.m_Colors.push_back({0.1f * static_cast<float>(i), 0.2f, 0.4f, 1});
        gate.m_BallTemplate = world.ballPrefab;
        gate.m_TextValue = &world.Node("Text", &node).AddComponent<TextLabel>();
        gate.m_Sprite = &world.Node("Panel", &node).AddComponent<SpriteView>();
        gate.m_MultiplyAudioPlayer = &world.Audio(world.Node("Sound", &node));
        return gate;
    }

    void Begin() {
        world.Start();
        world.Frame();
    }

    // A registered ball old enough to be multiplied.
    Ball& OldBall(Vec3 at = {0, 0, 0}) {
        Ball& ball = world.SpawnBall(at);
        // Twice the tenth of a second that a ball must exceed before a gate accepts it.
        world.RunFor(0.2f);
        return ball;
    }
};

TEST_F(MultiplierTest, ValueThreeTurnsOneBallIntoFourAndRaisesAllBallSpawnedOnce) {
    Multiplier& gate = MakeGate("Gate", 3);
    int raised = 0;
    gate.AllBallSpawned.Add(nullptr, "Count", Delegate<void()>([&raised] { ++raised; }));
    Begin();
    EXPECT_EQ(gate.m_TextValue->Text(), "X3");
    Ball& ball = OldBall();
    world.RunFor(1.0f); // past the sound's throttle interval
    gate.m_MultiplyAudioPlayer->m_AudioTimer = 1.0f;
    world.Touch(gate.Node(), ball);
    EXPECT_EQ(world.LiveBalls(), 4);
    EXPECT_EQ(raised, 1);
    // The entering ball and its three clones are all remembered, which keeps this gate from
    // multiplying its own output.
    EXPECT_EQ(gate.TransformToAvoid().size(), 4u);
    // A burst of clones plays one throttled sound.
    EXPECT_EQ(gate.m_MultiplyAudioPlayer->m_AudioSource->PlayCount(), 1);
    // The entering ball is skipped: the flash is expected on the clones.
    for (const Ball* b : world.registry->BallsSpawned()) {
        if (b == &ball) continue;
        EXPECT_EQ(b->m_HighlightFx->FlashCount(), 1);
    }
}

TEST_F(MultiplierTest, BallReenteringTheSameGateIsNotMultipliedAgainUntilItIsRecycled) {
    Multiplier& gate = MakeGate("Gate", 2);
    Begin();
    Ball& ball = OldBall();
    world.Touch(gate.Node(), ball);
    ASSERT_EQ(world.LiveBalls(), 3);
    world.RunFor(0.5f);
    // The ball is old enough by now, so the gate's memory is what stops a second multiplication.
    world.Touch(gate.Node(), ball);
    EXPECT_EQ(world.LiveBalls(), 3);

    // Back in the pool, the gate forgets it; the reused object is a new ball for the gate.
    SceneNode& node = ball.Node();
    world.scene->Get<ObjectPool>().Despawn(node);
    // Three were remembered; recycling removes one and leaves the two clones.
    EXPECT_EQ(gate.TransformToAvoid().size(), 2u);
    Ball& again = OldBall();
    // The pool has to hand back the same object, or the test would say nothing about reuse.
    ASSERT_EQ(&again.Node(), &node);
    world.Touch(gate.Node(), again);
    // One ball left and one returned, so three were live; value 2 adds two more.
    EXPECT_EQ(world.LiveBalls(), 5);
}

TEST_F(MultiplierTest, CloneIsMultipliedOnlyByAnotherGateAndOnlyAfterItsFirstTenthOfASecond) {
    Multiplier& first = MakeGate("First", 1);
    Multiplier& second = MakeGate("Second", 2);
    Begin();
    Ball& ball = OldBall();
    world.Touch(first.Node(), ball);
    ASSERT_EQ(world.LiveBalls(), 2);
    // The newest ball is last in the registry's list, which makes it the clone; the assertion
    // below confirms it.
    Ball* clone = world.registry->BallsSpawned().back();
    ASSERT_NE(clone, &ball);

    world.Touch(second.Node(), *clone); // too fresh
    EXPECT_EQ(world.LiveBalls(), 2);
    world.RunFor(0.2f);
    // At 0.2 seconds the clone is old enough, so this refusal comes from the first gate's memory
    // and not from age.
    world.Touch(first.Node(), *clone); // its own gate, never
    EXPECT_EQ(world.LiveBalls(), 2);
    world.Touch(second.Node(), *clone);
    EXPECT_EQ(world.LiveBalls(), 4);
}

TEST_F(MultiplierTest, BallExactlyATenthOfASecondOldIsNeitherMultipliedNorRemembered) {
    Multiplier& gate = MakeGate("Gate", 2);
    Begin();
    Ball& ball = world.SpawnBall({0, 0, 0});
    while (world.Now() < 0.125f) world.Frame();
    // Float rounding can make now - (now - 0.1f) differ from 0.1f, so the next line asserts that
    // the age sits exactly on the limit.
    ball.SetLastSpawnTime(world.Now() - 0.1f);
    ASSERT_EQ(world.Now() - ball.LastSpawnTime(), 0.1f);

    world.Touch(gate.Node(), ball);
    EXPECT_EQ(world.LiveBalls(), 1);
    // A ball turned away for its age must not be remembered, or its later entry would be refused
    // as well.
    EXPECT_TRUE(gate.TransformToAvoid().empty());

    world.Frame(); // just past a tenth: a new entry is multiplied
    world.Touch(gate.Node(), ball);
    EXPECT_EQ(world.LiveBalls(), 3);
}

TEST_F(MultiplierTest, HiddenGateShowsQuestionMarksUntilItsFirstBallAndAgainAfterReset) {
    Multiplier& gate = MakeGate("Gate", 2, true);
    Begin();
    const ColorRgba cyan{0, 1, 1, 200.0f / 255.0f};
    EXPECT_EQ(gate.m_TextValue->Text(), "????");
    EXPECT_EQ(gate.m_Sprite->Color(), cyan);
    EXPECT_FALSE(gate.HasBeenRevealed());

    Ball& ball = OldBall();
    world.Touch(gate.Node(), ball);
    EXPECT_TRUE(gate.HasBeenRevealed());
    EXPECT_EQ(gate.m_TextValue->Text(), "X2");
    EXPECT_NE(gate.m_Sprite->Color(), cyan);
    EXPECT_EQ(world.LiveBalls(), 3); // the revealing ball is multiplied by the revealed value

    // Reset restores the face and clears the memory, but the three live balls remain. Multiplying
    // one of them again gives 3 + 2 = 5.
    gate.LevelReset();
    EXPECT_EQ(gate.m_TextValue->Text(), "????");
    EXPECT_EQ(gate.m_Sprite->Color(), cyan);
    EXPECT_FALSE(gate.HasBeenRevealed());
    EXPECT_TRUE(gate.TransformToAvoid().empty());
    // The reset gate has forgotten its balls: the same ball is multiplied again.
    world.Touch(gate.Node(), ball);
    EXPECT_EQ(world.LiveBalls(), 5);
}

TEST_F(MultiplierTest, ClonesAppearNearTheEnteringBallAtDepthZeroWithItsRotation) {
    Multiplier& gate = MakeGate("Gate", 10);
    Begin();
    Ball& ball = OldBall({2, 3, 0});
    ball.Node().SetLocalEuler({0, 0, 30});
    world.Frame();
    // Read just before the touch, so the clones are compared with where the ball is at that
    // moment.
    const Vec3 p = ball.Node().WorldPosition();
    world.Touch(gate.Node(), ball);
    ASSERT_EQ(world.LiveBalls(), 11);
    for (const Ball* clone : world.registry->BallsSpawned()) {
        if (clone == &ball) continue;
        const Vec3 c = clone->Node().WorldPosition();
        // Clones scatter by up to 0.1 on each axis; the small extra absorbs float rounding.
        EXPECT_LE(std::fabs(c.x - p.x), 0.1f + 1e-6f);
        EXPECT_LE(std::fabs(c.y - p.y), 0.1f + 1e-6f);
        EXPECT_EQ(c.z, 0.0f);
        EXPECT_NEAR(clone->Node().WorldRotation().ZDegrees(), 30.0f, 1e-3f);
        // A clone must be left to physics, or it would hang where it appeared.
        EXPECT_FALSE(clone->Rb2D().IsKinematic());
    }
}

TEST_F(MultiplierTest, ValueFaceTintIsQuantisedToEightBitsWithFixedTranslucency) {
    Multiplier& gate = MakeGate("Gate", 3);
    const float halfStep = 2.5f / 255.0f;
    // The product has to be exactly 2.5, or the channel would not be a tie and the rounding rule
    // would go untested.
    ASSERT_EQ(halfStep * 255.0f, 2.5f);
    // 2.5 and 127.5 round to the even neighbour; channels outside 0..1 clamp; the alpha is ignored.
    gate.m_Colors[2] = {halfStep, 0.5f, 1.7f, 0.1f};
    Begin();
    const ColorRgba tint = gate.m_Sprite->Color();
    EXPECT_FLOAT_EQ(tint.r, 2.0f / 255.0f);
    EXPECT_FLOAT_EQ(tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(tint.b, 1.0f);
    EXPECT_FLOAT_EQ(tint.a, 0.78431374f);
    gate.m_Colors[2] = {-0.3f, 0.2f, 0.0f, 1};
    // The face is not redrawn when the colour table changes, so it is applied again here. Red of
    // -0.3 clamps to 0, and 0.2 * 255 gives 51.
    gate.SetMultiplier(false);
    EXPECT_FLOAT_EQ(gate.m_Sprite->Color().r, 0.0f);
    EXPECT_FLOAT_EQ(gate.m_Sprite->Color().g, 51.0f / 255.0f);
    // The panel and the text box follow the width (x) and height (z) of the gate.
    EXPECT_EQ(gate.m_Sprite->Node().LocalScale(), (Vec3{2, 0.5f, 0}));
    EXPECT_EQ(gate.m_TextValue->RectSize(), (Vec2{2, 0.5f}));
}

TEST_F(MultiplierTest, ValueOutsideTheColourTableUsesTheNearestEntryAndShowsInFull) {
    Multiplier& gate = MakeGate("Gate", 12);
    Begin();
    EXPECT_EQ(gate.m_TextValue->Text(), "X12");
    EXPECT_FLOAT_EQ(gate.m_Sprite->Color().r, 1.0f); // the last entry's red
    // The largest 32-bit int: the table lookup must not overflow, and the text must show every
    // digit.
    gate.m_Value = 2147483647;
    gate.SetMultiplier(false);
    EXPECT_EQ(gate.m_TextValue->Text(), "X2147483647");
    gate.m_Value = 0;
    gate.SetMultiplier(false);
    EXPECT_EQ(gate.m_TextValue->Text(), "X0");
    // 0.1 * 255 lies about at 25.5, on the edge between two steps, so the expected value is
    // computed and not written out.
    EXPECT_FLOAT_EQ(gate.m_Sprite->Color().r, std::nearbyint(0.1f * 255.0f) / 255.0f); // the first entry's
}

TEST_F(MultiplierTest, EachMultiplicationRestartsTheOnePunchOfTheValueText) {
    Multiplier& gate = MakeGate("Gate", 1);
    Begin();
    // Taken after the start, so sequences that already exist are not counted as leftovers.
    const int sequences = world.scene->Get<TweenRunner>().LiveCount();
    SceneNode& text = gate.m_TextValue->Node();
    for (int round = 0; round < 3; ++round) {
        // Each round needs a fresh ball, because the gate remembers the earlier ones.
        Ball& ball = OldBall();
        world.Touch(gate.Node(), ball);
        world.RunFor(0.05f);
        // At 0.05 seconds the punch is visible; 0.3 seconds later it has ended and the scale is
        // exactly one again.
        EXPECT_NE(text.LocalScale(), Vec3::One());
        world.RunFor(0.3f);
        EXPECT_EQ(text.LocalScale(), Vec3::One());
    }
    // Back at the starting count after three rounds, so finished punches do not pile up in the
    // runner.
    EXPECT_EQ(world.scene->Get<TweenRunner>().LiveCount(), sequences);
}

TEST_F(MultiplierTest, UntaggedOrUnregisteredShapesAreIgnored) {
    Multiplier& gate = MakeGate("Gate", 3);
    Begin();
    SceneNode& rock = world.Node("Rock");
    Shape2D& rockShape = rock.AddComponent<Shape2D>();
    SceneNode& stray = world.Node("Stray");
    // The rock lacks the tag, while this node has the tag but no registered ball behind it, so
    // each fails a different condition.
    stray.SetTag("Ball");
    Shape2D& strayShape = stray.AddComponent<Shape2D>();
    // The wait rules out youth as the reason why the shapes are ignored.
    world.RunFor(0.5f);
    world.Touch(gate.Node(), rockShape);
    world.Touch(gate.Node(), strayShape);
    EXPECT_EQ(world.LiveBalls(), 0);
    EXPECT_TRUE(gate.TransformToAvoid().empty());
}

} // namespace
} // namespace brimful

/*
 * Runs gates and saws that travel between two markers and checks their timing, their
 * random-looking start delay, their halts and their rail. Markers lays out a holder with a mover
 * and its two end points, and MovingGate or Saw puts the moving piece on that holder. After the
 * world starts, a piece waits up to a second before its Sequence exists, so tests that measure
 * travel call WaitForStart first. Positions are compared in the holder's space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "pieces/MovingMultiplier.h"
#include "pieces/MovingSaw.h"
#include "pieces/Multiplier.h"
#include "pieces/PieceWorld.h"
#include "platform/render/SpriteView.h"
#include "platform/tween/TweenSequence.h"
#include "platform/ui/TextLabel.h"
#include "support/CaseName.h"

namespace brimful {
namespace {

using testing::PieceWorld;

constexpr float kNear = 0.02f;

class MovingPiecesTest : public ::testing::Test {
protected:
    PieceWorld world;

    void SetUp() override { world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0}); }

    // Plain pointers to nodes made through the fixture's world; the rig can be copied freely but
    // is of use only while that world lives.
    struct Rig {
        SceneNode* holder;
        SceneNode* mover;
        SceneNode* from;
        SceneNode* to;
    };
    Rig Markers(const std::string& name, Vec3 from, Vec3 to) {
        Rig rig{};
        rig.holder = &world.Node(name);
        // The holder stands away from the origin, so mixing up local and world positions would
        // show as an error of 50. It also keeps the gate clear of balls spawned at the origin,
        // which then meet it only through Touch.
        rig.holder->SetLocalPosition({50, 0, 0});
        rig.mover = &world.Node("Mover", rig.holder);
        rig.from = &world.Node("From", rig.holder);
        rig.to = &world.Node("To", rig.holder);
        rig.from->SetLocalPosition(from);
        rig.to->SetLocalPosition(to);
        return rig;
    }

    Multiplier& Gate(SceneNode& node) {
        node.AddComponent<Shape2D>().m_IsTrigger = true;
        auto& gate = node.AddComponent<Multiplier>();
        // With this value each touching ball adds one more, which is why three touches later leave
        // six live balls.
        gate.m_Value = 1;
        gate.m_Colors = {{1, 0, 0, 1}};
        gate.m_BallTemplate = world.ballPrefab;
        gate.m_TextValue = &world.Node("Text", &node).AddComponent<TextLabel>();
        gate.m_Sprite = &world.Node("Panel", &node).AddComponent<SpriteView>();
        gate.m_MultiplyAudioPlayer = &world.Audio(world.Node("Sound", &node));
        return gate;
    }

    MovingMultiplier& MovingGate(const Rig& rig, float speed) {
        auto& moving = rig.holder->AddComponent<MovingMultiplier>();
        moving.m_MultiplierTransform = rig.mover;
        moving.m_FromTransform = rig.from;
        moving.m_ToTransform = rig.to;
        moving.m_Speed = speed;
        // The gate sits on the mover and travels with it, while the piece that drives it stays on
        // the holder.
        moving.m_Multiplier = &Gate(*rig.mover);
        return moving;
    }

    MovingSaw& Saw(const Rig& rig, float speed) {
        auto& saw = rig.holder->AddComponent<MovingSaw>();
        saw.m_SawTransform = rig.mover;
        saw.m_PlaneLineTransform = &world.Node("Rail", rig.holder);
        // The uneven y and z let a test see that fitting the rail changes its x alone.
        saw.m_PlaneLineTransform->SetLocalScale({1, 0.3f, 0.7f});
        saw.m_FromTransform = rig.from;
        saw.m_ToTransform = rig.to;
        saw.m_Speed = speed;
        return saw;
    }

    // Runs until the delayed start has built the motion; returns the game time that took.
    template <class Piece> float WaitForStart(const Piece& piece) {
        const float begin = world.Now();
        while (piece.Sequence() == nullptr && world.Now() - begin < 2.0f) world.Frame();
        return world.Now() - begin;
    }
};

// A leg lasts distance times speed, so m_Speed acts as seconds per unit and a larger value is
// slower: 4 units take 2 seconds at 0.5 and 8 seconds at 2.
struct LegCase {
    float distance;
    float speed;
    float legSeconds;
};

class MovingLegTest : public MovingPiecesTest, public ::testing::WithParamInterface<LegCase> {};

TEST_P(MovingLegTest, GateTravelsEachLegInDistanceTimesSpeedAndComesBack) {
    const LegCase c = GetParam();
    const Rig rig = Markers("Moving", {0, 0, 0}, {c.distance, 0, 0});
    MovingMultiplier& moving = MovingGate(rig, c.speed);
    world.Start();
    world.Frame();
    EXPECT_EQ(rig.mover->LocalPosition(), rig.from->LocalPosition());
    WaitForStart(moving);
    ASSERT_NE(moving.Sequence(), nullptr);
    // Four half legs make one round trip: halfway out, at the far marker, halfway back, and home
    // again.
    world.RunFor(c.legSeconds / 2);
    EXPECT_NEAR(rig.mover->LocalPosition().x, c.distance / 2, kNear);
    world.RunFor(c.legSeconds / 2);
    EXPECT_NEAR(rig.mover->LocalPosition().x, c.distance, kNear);
    world.RunFor(c.legSeconds / 2);
    EXPECT_NEAR(rig.mover->LocalPosition().x, c.distance / 2, kNear);
    world.RunFor(c.legSeconds / 2);
    EXPECT_NEAR(rig.mover->LocalPosition().x, 0, kNear);
}

INSTANTIATE_TEST_SUITE_P(Legs, MovingLegTest, ::testing::Values(LegCase{4, 0.5f, 2}, LegCase{4, 2, 8}),
                         [](const auto& info) { return "Speed" + testing::NumberName(info.param.speed); });

TEST_F(MovingPiecesTest, IdenticalPiecesStartWithinASecondButNotInStep) {
    constexpr int kPieces = 6;
    std::vector<Rig> rigs;
    std::vector<MovingMultiplier*> pieces;
    for (int i = 0; i < kPieces; ++i) {
        rigs.push_back(Markers("Piece" + std::to_string(i), {0, 0, 0}, {4, 0, 0}));
        pieces.push_back(&MovingGate(rigs.back(), 0.5f));
    }
    world.Start();
    world.Frame();
    // The longest delay is one second; the extra frame leaves room for a start that falls on the
    // very end of it.
    world.RunFor(1.0f + PieceWorld::kFrame);
    for (const MovingMultiplier* piece : pieces) EXPECT_NE(piece->Sequence(), nullptr);
    world.RunFor(0.5f);
    // A set keeps only different positions. More than one entry means that at least two of the six
    // equal pieces started at different times; it does not ask that all differ.
    std::set<float> positions;
    for (const Rig& rig : rigs) positions.insert(rig.mover->LocalPosition().x);
    EXPECT_GT(positions.size(), 1u);
}

TEST_F(MovingPiecesTest, GateHaltsFromTheFirstOfQuickMultiplicationsUntilAFifthOfASecondAfterTheLast) {
    const Rig rig = Markers("Moving", {0, 0, 0}, {10, 0, 0});
    // At speed 1 the 10 units take 10 seconds, so the gate is still far from its turning point
    // during the whole test.
    MovingMultiplier& moving = MovingGate(rig, 1);
    world.Start();
    world.Frame();
    Ball* balls[3] = {&world.SpawnBall({0, 0, 0}), &world.SpawnBall({0, 0, 0}), &world.SpawnBall({0, 0, 0})};
    WaitForStart(moving);
    world.RunFor(1.0f);
    const float before = rig.mover->LocalPosition().x;
    world.Frame();
    // The distance covered in one frame, used below as the measure of normal speed and direction.
    const float heading = rig.mover->LocalPosition().x - before;
    ASSERT_GT(heading, 0);

    const float halted = rig.mover->LocalPosition().x;
    float lastTouch = 0;
    for (Ball* ball : balls) {
        // Overwritten on each pass, so the wait below counts from the last touch. The touches come
        // 0.1 seconds apart, inside the 0.2 second hold, so each must renew the halt rather than
        // let the first one run out.
        lastTouch = world.Now();
        world.Touch(*rig.mover, *ball);
        world.RunFor(0.1f);
        EXPECT_FLOAT_EQ(rig.mover->LocalPosition().x, halted);
    }
    ASSERT_EQ(world.LiveBalls(), 6);
    while (world.Now() + PieceWorld::kFrame < lastTouch + 0.2f) world.Frame();
    EXPECT_FLOAT_EQ(rig.mover->LocalPosition().x, halted);
    // Three frames carry the gate over the end of the hold. It can then have moved by three normal
    // steps at most, and a jump to make up for lost time would break that limit.
    for (int i = 0; i < 3; ++i) world.Frame();
    // It goes on from where it stopped, in the same direction and at the same speed.
    const float resumed = rig.mover->LocalPosition().x;
    EXPECT_GT(resumed, halted);
    EXPECT_LE(resumed - halted, 3 * heading + 1e-5f);
}

TEST_F(MovingPiecesTest, MultiplicationBeforeTheDelayedStartDoesNotStopTheStart) {
    const Rig rig = Markers("Moving", {0, 0, 0}, {4, 0, 0});
    MovingMultiplier& moving = MovingGate(rig, 0.5f);
    world.Start();
    world.Frame();
    // Reports finished multiplication straight after the start, when the delay may still be
    // running and there may be no motion to halt. The start must still come within the 1.1 seconds
    // that follow.
    moving.m_Multiplier->OnAllBallSpawned();
    world.RunFor(1.1f);
    ASSERT_NE(moving.Sequence(), nullptr);
    world.RunFor(0.5f);
    EXPECT_GT(rig.mover->LocalPosition().x, 0.1f);
}

TEST_F(MovingPiecesTest, SawRailSpansTheMarkersOnX) {
    const Rig rig = Markers("Saw", {-10, 0, 0}, {10, 0, 0});
    Saw(rig, 1);
    world.Start();
    world.Frame();
    EXPECT_EQ(rig.mover->LocalPosition(), (Vec3{-10, 0, 0}));
    // The markers are 20 apart and the rail's x scale becomes 2, a tenth of the span.
    EXPECT_EQ(rig.holder->FindChild("Rail")->LocalScale(), (Vec3{2, 0.3f, 0.7f}));
}

// The markers are 5 apart in a straight line (3 across, 4 up), so a leg takes 5 seconds although
// the saw covers only the 3 units on x. After 2.5 seconds it is at 1.5, with y unchanged.
TEST_F(MovingPiecesTest, SawMovesOnlyAlongXButTakesTheFullDistance) {
    const Rig rig = Markers("Saw", {0, 0, 0}, {3, 4, 0});
    MovingSaw& saw = Saw(rig, 1);
    world.Start();
    world.Frame();
    WaitForStart(saw);
    world.RunFor(2.5f);
    EXPECT_NEAR(rig.mover->LocalPosition().x, 1.5f, kNear);
    EXPECT_EQ(rig.mover->LocalPosition().y, 0.0f);
    world.RunFor(2.5f);
    EXPECT_NEAR(rig.mover->LocalPosition().x, 3.0f, kNear);
    EXPECT_EQ(rig.mover->LocalPosition().y, 0.0f);
}

TEST_F(MovingPiecesTest, MarkersAtOnePositionKeepThePiecesThere) {
    const Rig gateRig = Markers("Gate", {1, 2, 0}, {1, 2, 0});
    const Rig sawRig = Markers("Saw", {3, 1, 0}, {3, 1, 0});
    MovingMultiplier& moving = MovingGate(gateRig, 1);
    MovingSaw& saw = Saw(sawRig, 1);
    world.Start();
    world.Frame();
    // Well past the longest start delay, so a Sequence that is still null means none was built for
    // a distance of zero, not that it is yet to come.
    world.RunFor(3.0f);
    // The gate must also cope with a finished multiplication when it has no motion to pause or
    // resume.
    moving.m_Multiplier->OnAllBallSpawned();
    world.RunFor(1.0f);
    EXPECT_EQ(moving.Sequence(), nullptr);
    EXPECT_EQ(saw.Sequence(), nullptr);
    EXPECT_EQ(gateRig.mover->LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(sawRig.mover->LocalPosition(), (Vec3{3, 1, 0}));
    EXPECT_EQ(sawRig.holder->FindChild("Rail")->LocalScale().x, 0.0f);
}

} // namespace
} // namespace brimful

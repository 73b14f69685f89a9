/*
 * Checks that a moving piece and the rail drawn for it agree: the rail spans the whole path, and
 * the piece stays on it while it runs. A test calls Gate or Saw first, which lay out the nodes
 * through Build and add the mover, then Begin, and only then reads the rail. Places are compared
 * in the mover's local space, so the mover's own offset must not show up in the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "pieces/MovingMultiplier.h"
#include "pieces/MovingSaw.h"
#include "pieces/Multiplier.h"
#include "pieces/PieceRail.h"
#include "pieces/PieceWorld.h"
#include "platform/render/SpriteView.h"
#include "platform/tween/TweenSequence.h"
#include "platform/ui/TextLabel.h"
#include "support/CaseName.h"

namespace brimful {
namespace {

using testing::PieceWorld;

// Tolerance for distances in the mover's local space; it equals half of the 0.06 thickness that
// Build gives the rail.
constexpr float kNear = 0.03f;

// Where a rail's end stops are: its look spans -0.5..0.5 along its own x.
struct RailEnds {
    Vec3 a, b;
};
// Turns half the x scale by the rail's rotation and steps that far to both sides of its centre. A
// rail at x 2 with scale 3 and no turn ends at 0.5 and 3.5. The order matters: a is the end on the
// rail's negative x side.
RailEnds EndsOf(const SceneNode& rail) {
    const Vec3 along = rail.LocalRotation().Rotate({rail.LocalScale().x * 0.5f, 0, 0});
    return {rail.LocalPosition() - along, rail.LocalPosition() + along};
}

// A moving piece as the game's templates build it: markers, the piece and a rail, all children of
// the mover's node (moved away from the origin, so local and world places differ).
class PieceRailTest : public ::testing::Test {
protected:
    PieceWorld world;
    SceneNode* holder = nullptr;
    SceneNode* piece = nullptr;
    SceneNode* rail = nullptr;
    SceneNode* from = nullptr;
    SceneNode* to = nullptr;

    void SetUp() override { world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0}); }

    void Build(Vec3 fromAt, Vec3 toAt) {
        holder = &world.Node("Moving");
        holder->SetLocalPosition({20, 3, 0});
        rail = &world.Node("Rail", holder);
        // The x scale is only a starting value that fitting the rail to its path has to replace; y
        // is the thickness, which must survive the fitting.
        rail->SetLocalScale({1, 0.06f, 1});
        rail->AddComponent<PieceRail>();
        from = &world.Node("From", holder);
        from->SetLocalPosition(fromAt);
        to = &world.Node("To", holder);
        to->SetLocalPosition(toAt);
        piece = &world.Node("Piece", holder);
    }
    // Unlike Saw, this hands the mover no reference to the rail, so fitting it is left to the
    // PieceRail component on the rail node. The markers may lie in any direction from each other.
    MovingMultiplier& Gate(Vec3 fromAt, Vec3 toAt) {
        Build(fromAt, toAt);
        piece->AddComponent<Shape2D>().m_IsTrigger = true;
        auto& gate = piece->AddComponent<Multiplier>();
        gate.m_Value = 1;
        gate.m_Colors = {{1, 0, 0, 1}};
        gate.m_BallTemplate = world.ballPrefab;
        gate.m_TextValue = &world.Node("Text", piece).AddComponent<TextLabel>();
        gate.m_Sprite = &world.Node("Panel", piece).AddComponent<SpriteView>();
        gate.m_MultiplyAudioPlayer = &world.Audio(world.Node("Sound", piece));
        auto& moving = holder->AddComponent<MovingMultiplier>();
        moving.m_MultiplierTransform = piece;
        moving.m_FromTransform = from;
        moving.m_ToTransform = to;
        moving.m_Speed = 0.5f;
        moving.m_Multiplier = &gate;
        return moving;
    }
    // The saw stretches the same rail node by itself, as the game's template has it.
    MovingSaw& Saw(Vec3 fromAt, Vec3 toAt) {
        Build(fromAt, toAt);
        auto& saw = holder->AddComponent<MovingSaw>();
        saw.m_SawTransform = piece;
        saw.m_PlaneLineTransform = rail;
        saw.m_FromTransform = from;
        saw.m_ToTransform = to;
        saw.m_Speed = 0.5f;
        return saw;
    }
    // Runs one frame after the start, so the rail is read only once both start-up and a first
    // update have had their turn.
    void Begin() {
        world.Start();
        world.Frame();
    }
    // Runs a few legs of the motion and checks every place the piece passes lies on the rail, and that
    // it reaches both end stops.
    void ExpectPieceRunsTheRailEndToEnd() {
        const RailEnds ends = EndsOf(*rail);
        const Vec3 along = ends.b - ends.a;
        const float length = along.Length();
        // The length is a divisor below, so a rail without extent has to stop here. ASSERT leaves
        // only this helper, not the test that called it.
        ASSERT_GT(length, 0.0f);
        // Both start at the opposite end, so each must be earned by the motion: a piece that stood
        // still at the middle would leave 0.5 in both and fail.
        float lowest = 1, highest = 0;
        for (int i = 0; i < 64 * 12; ++i) {
            world.Frame();
            const Vec3 at = piece->LocalPosition() - ends.a;
            // Projects the piece onto the rail as a fraction of its length, 0 at end a and 1 at
            // end b. On a rail from (-2, 0) to (2, 0), a piece at (1, 0) gives 3 * 4 / 16 = 0.75.
            // What remains after taking that part away is the distance off the rail.
            const float t = (at.x * along.x + at.y * along.y) / (length * length);
            const Vec3 off = at - along * t;
            ASSERT_LT(off.Length(), kNear) << "off the rail at frame " << i;
            lowest = std::min(lowest, t);
            highest = std::max(highest, t);
        }
        // Since t is a fraction, the tolerance is divided by the length: on a rail 4 long, 0.0075
        // of t is again 0.03 units.
        EXPECT_NEAR(lowest, 0, kNear / length);
        EXPECT_NEAR(highest, 1, kNear / length);
    }
};

struct PathCase {
    Vec3 from, to;
};

class GateRailTest : public PieceRailTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(GateRailTest, TheRailJoinsTheMarkersAndTheGateStaysOnItEndToEnd) {
    const PathCase c = GetParam();
    Gate(c.from, c.to);
    Begin();
    const RailEnds ends = EndsOf(*rail);
    // Compares each end with its own marker, so a rail that covers the path but points from the
    // second marker to the first fails.
    EXPECT_LT((ends.a - c.from).Length(), kNear);
    EXPECT_LT((ends.b - c.to).Length(), kNear);
    EXPECT_NEAR(rail->LocalScale().y, 0.06f, 1e-6f) << "the rail keeps its thickness";
    ExpectPieceRunsTheRailEndToEnd();
}

// Covers a level path, a slanted one running right to left, a vertical one, and a level one whose
// middle, x 0.8, is not the mover's origin.
INSTANTIATE_TEST_SUITE_P(Paths, GateRailTest,
                         ::testing::Values(PathCase{{-2, 0, 0}, {2, 0, 0}},
                                           PathCase{{1, -1, 0}, {-1.5f, 0.5f, 0}},
                                           PathCase{{0, -2, 0}, {0, 1, 0}},
                                           PathCase{{-1, 2, 0}, {2.6f, 2, 0}}),
                         [](const auto& info) {
                             const PathCase& c = info.param;
                             // Test names may hold only letters, digits and underscores, so
                             // coordinates with a sign or a decimal point go through NumberName
                             // first.
                             return "From" + testing::NumberName(c.from.x) + "And" +
                                    testing::NumberName(c.from.y) + "To" + testing::NumberName(c.to.x) +
                                    "And" + testing::NumberName(c.to.y);
                         });

TEST_F(PieceRailTest, ASawsRailRunsAlongXAtItsFirstMarkerEvenWhenTheMarkersDiffer) {
    Saw({-2, 0.5f, 0}, {1, 3, 0});
    Begin();
    const RailEnds ends = EndsOf(*rail);
    EXPECT_LT((ends.a - Vec3{-2, 0.5f, 0}).Length(), kNear);
    // The end takes x from the second marker but keeps y from the first: markers at (-2, 0.5) and
    // (1, 3) give a rail ending at (1, 0.5).
    EXPECT_LT((ends.b - Vec3{1, 0.5f, 0}).Length(), kNear);
    ExpectPieceRunsTheRailEndToEnd();
}

TEST_F(PieceRailTest, ASawsRailOffTheMiddleIsCentredOnItsPathNotOnTheMover) {
    Saw({0.5f, 0, 0}, {3.5f, 0, 0});
    Begin();
    // The middle of 0.5 and 3.5 is 2 and their distance is 3; a rail centred on the mover would
    // sit at 0.
    EXPECT_NEAR(rail->LocalPosition().x, 2.0f, kNear);
    EXPECT_NEAR(rail->LocalScale().x, 3.0f, kNear);
}

TEST_F(PieceRailTest, MarkersAtOnePlaceLeaveNoRail) {
    Gate({1, 1, 0}, {1, 1, 0});
    Begin();
    // With no distance between the markers there is neither a length nor a direction to give the
    // rail, so its node is expected to be switched off.
    EXPECT_FALSE(rail->ActiveSelf());
}

} // namespace
} // namespace brimful

/*
 * Follows one pooled line through its life: handed out, given a first point, stretched, finished,
 * returned and handed out again. At each stage the tests compare the curve's two control points,
 * the edge shape's points and the pencil, which the line has to move together. SetFirstPoint
 * begins a stroke and SetLastPoint then moves its end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cannons/CannonsTestKit.h"

namespace brimful {
namespace {

using kit::TestWorld;

// Where both ends wait while the line has no stroke, after a spawn as well as after a despawn.
constexpr Vec3 kParkStart{100, 100, 100};
constexpr Vec3 kParkEnd{101, 101, 101};

class SplineLineTest : public ::testing::Test {
protected:
    SplineLineTest() { world.Start(); }

    SplineLine& Spawn() { return *world.Pool().Spawn<SplineLine>(world.lineTemplate); }
    static Vec3 ControlPoint(const SplineLine& line, int i) { return line.m_Curve->GetControlPointWorld(i); }
    static const std::vector<Vec2>& Edge(const SplineLine& line) { return line.m_EdgeShape->Points(); }

    TestWorld world;
};

TEST_F(SplineLineTest, HandedOutLineIsParkedWithItsPencilShown) {
    SplineLine& line = Spawn();

    EXPECT_EQ(ControlPoint(line, 0), kParkStart);
    EXPECT_EQ(ControlPoint(line, 1), kParkEnd);
    EXPECT_TRUE(line.m_Pencil->ActiveSelf());
    EXPECT_GE(line.m_Curve->ForcedRebuilds(), 1);
}

TEST_F(SplineLineTest, FirstPointMakesAZeroLengthSegmentAndLastPointsMoveOnlyTheEnd) {
    SplineLine& line = Spawn();

    line.SetFirstPoint({1, 2, 3});
    EXPECT_EQ(ControlPoint(line, 0), Vec3(1, 2, 3));
    EXPECT_EQ(ControlPoint(line, 1), Vec3(1, 2, 3));
    // The curve has two control points on one spot, but the edge holds a single point until an end
    // is set.
    EXPECT_EQ(Edge(line), std::vector<Vec2>{Vec2(1, 2)});
    EXPECT_EQ(line.m_Pencil->WorldPosition(), Vec3(1, 2, 3)); // at the start's own depth

    // The ends differ in depth on purpose: the curve keeps each end's z, the edge drops it and the
    // pencil replaces it, so (-2, 7, 9) puts the pencil at (-2, 7, -6).
    for (Vec3 end : {Vec3(4, 5, 0), Vec3(-2, 7, 9), Vec3(6, -1, 0)}) {
        line.SetLastPoint(end);
        EXPECT_EQ(ControlPoint(line, 0), Vec3(1, 2, 3));
        EXPECT_EQ(ControlPoint(line, 1), end);
        EXPECT_EQ(Edge(line), (std::vector<Vec2>{Vec2(1, 2), end.XY()}));
        EXPECT_EQ(line.m_Pencil->WorldPosition(), Vec3(end.x, end.y, -6)); // always in front
    }
}

TEST_F(SplineLineTest, FirstPointOnADrawnLineStartsOver) {
    SplineLine& line = Spawn();
    line.SetFirstPoint({1, 1, 0});
    line.SetLastPoint({3, 1, 0});

    line.SetFirstPoint({-1, -1, 0});

    // The old end at (3, 1) must go too, or the new stroke would start out with a piece of the old
    // one.
    EXPECT_EQ(Edge(line), std::vector<Vec2>{Vec2(-1, -1)});
    EXPECT_EQ(ControlPoint(line, 1), Vec3(-1, -1, 0));
}

TEST_F(SplineLineTest, FinishedLineHidesItsPencilAndStaysSolid) {
    SplineLine& line = Spawn();
    line.SetFirstPoint({0, 0, 0});
    line.SetLastPoint({2, 0, 0});

    line.EndDrawingThisSpline();

    EXPECT_FALSE(line.m_Pencil->ActiveSelf());
    EXPECT_EQ(Edge(line).size(), 2u);
    EXPECT_TRUE(line.m_EdgeShape->IsActiveAndEnabled());
}

TEST_F(SplineLineTest, ReturnedLineIsParkedAndComesBackWithItsOldEdgeUntilItsFirstPoint) {
    SplineLine& line = Spawn();
    line.SetFirstPoint({0, 0, 0});
    line.SetLastPoint({2, 0, 0});
    line.EndDrawingThisSpline();

    world.Pool().Despawn(line.Node());
    EXPECT_EQ(ControlPoint(line, 0), kParkStart);
    EXPECT_EQ(ControlPoint(line, 1), kParkEnd);

    SplineLine& again = Spawn();
    // The pool hands back the very same object, so what is seen below is what the line kept from
    // its first use.
    ASSERT_EQ(&again, &line);
    EXPECT_TRUE(again.m_Pencil->ActiveSelf());
    EXPECT_EQ(ControlPoint(again, 0), kParkStart);
    // Returning parks the curve but leaves the edge alone; SetFirstPoint is what replaces these
    // two points.
    EXPECT_EQ(Edge(again), (std::vector<Vec2>{Vec2(0, 0), Vec2(2, 0)}));
}

} // namespace
} // namespace brimful

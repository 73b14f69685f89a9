#include <gtest/gtest.h>

#include <cmath>

#include "PlayScene.h"

namespace brimful {
namespace {

// Height of a drawn line at x, for a line between two world points.
float LineHeightAt(Vec2 a, Vec2 b, float x) {
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

TEST(DrawAndShootTest, StrokesBecomeLinesAHeldPressFiresAndTheBallsComeToRestOnTheLines) {
    kit::PlayScene play;
    play.world.log.Watch(play.world.bus->LineDrawed(), "LineDrawed");
    play.world.log.Watch(play.world.bus->CannonShooterShooting(), "CannonShooterShooting");
    play.world.log.Watch(play.world.bus->CannonShooterStoppedShooting(), "CannonShooterStoppedShooting");
    Cannon& cannon = play.AddCannon({0, 4, 0}, 180, 3); // pointing down into the valley
    play.Start();

    const Vec2 left{-3, 1}, bottom{0, -1}, right{3, 1};
    play.Stroke(left, bottom);
    play.Stroke(right, bottom);
    ASSERT_EQ(play.drawer->SpawnedSplineLines().size(), 2u);
    EXPECT_EQ(play.world.log.Count("LineDrawed"), 2);
    EXPECT_EQ(play.world.log.Count("CannonShooterShooting"), 0); // strokes never shoot
    const SplineLine& first = *play.drawer->SpawnedSplineLines()[0];
    EXPECT_NEAR(first.Points()[0].x, left.x, 0.01f);
    EXPECT_NEAR(first.Points()[1].y, bottom.y, 0.01f);

    play.Press({3.5f, -6}, 1.0f);

    EXPECT_EQ(play.world.log.Count("CannonShooterShooting"), 1);
    EXPECT_EQ(play.world.log.Count("CannonShooterStoppedShooting"), 1);
    EXPECT_EQ(cannon.BallsRemaining(), 0);
    EXPECT_EQ(play.drawer->SpawnedSplineLines().size(), 2u); // the press drew nothing
    play.world.Run(6.0f);

    const auto& balls = play.registry->BallsSpawned();
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_TRUE(play.registry->AreBallsStatic());
    for (const Ball* ball : balls) {
        const Vec3 p = ball->Node().WorldPosition();
        const float lineY = p.x <= 0 ? LineHeightAt(left, bottom, p.x) : LineHeightAt(bottom, right, p.x);
        EXPECT_GT(p.y, lineY) << "ball at " << p.x << ", " << p.y;
        EXPECT_LT(std::fabs(p.x), 3.0f);
    }
}

} // namespace
} // namespace brimful

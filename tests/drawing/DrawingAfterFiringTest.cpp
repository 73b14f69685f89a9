/*
 * Checks what the line drawer does with a touch during which the cannons fire and then stop. The
 * fixture builds a small scene and raises touch, firing and level events straight on the bus, so
 * the order of calls in a test is the order of play. While firing lasts, moves draw nothing. When
 * it stops, the stroke starts afresh from the finger's last position, unless the level has already
 * been decided.
 */
#include <gtest/gtest.h>

#include "cannons/CannonsTestKit.h"
#include "input/InputDetector.h"
#include "input/SplineLine.h"
#include "input/SplinesDrawer.h"

namespace brimful {
namespace {

using kit::TestWorld;

// Screen pixel of a world point: 64 pixels per world unit, the world's origin at pixel (512, 512).
Vec3 Px(Vec2 world) {
    // The camera shows 16 world units over 1024 pixels, hence the 64. World (0.5, 0) becomes pixel
    // (544, 512).
    return {512 + world.x * 64, 512 + world.y * 64, 0};
}

// What the line drawer does with a stroke during which the cannons fired and then stopped.
class DrawingAfterFiringTest : public ::testing::Test {
protected:
    DrawingAfterFiringTest() {
        world.MainCamera().SetScreenSize({1024, 1024});
        world.MainCamera().SetOrthographicSize(8);
        world.scene->CreateNode("Input").AddComponent<InputDetector>();
        SceneNode& node = world.scene->CreateNode("Drawer");
        drawer = &node.AddComponent<SplinesDrawer>();
        drawer->m_SplineLineTemplate = &world.lineTemplate;
        drawer->m_DrawingAudioSource = &node.AddComponent<SoundSource>();
        world.log.Watch(world.bus->LineDrawed(), "LineDrawed");
        world.Start();
        world.Frame();
    }
    const std::vector<SplineLine*>& Lines() const { return drawer->SpawnedSplineLines(); }

    TestWorld world;
    SplinesDrawer* drawer = nullptr;
};

TEST_F(DrawingAfterFiringTest, AStrokeWhoseFiringStoppedUnderTheFingerDrawsFromWhereItStopped) {
    world.bus->OnInputBegan(Px({0, 0}));
    world.bus->OnCannonShooterShooting();
    world.bus->OnInputContinued(Px({0.5f, 0}));
    world.bus->OnCannonShooterStoppedShooting(); // the press slid away
    world.bus->OnInputContinued(Px({0.9f, 0}));
    EXPECT_TRUE(Lines().empty()); // not yet 0.6 from where firing stopped

    // 1.2 is 0.7 from the new start at 0.5, so the line appears. The move to 0.9 was 0.9 from the
    // press but just 0.4 from that start.
    world.bus->OnInputContinued(Px({1.2f, 0}));
    ASSERT_EQ(Lines().size(), 1u);
    world.bus->OnInputContinued(Px({2, 1}));
    world.bus->OnInputEnd(Px({3, 1}));
    const SplineLine& line = *Lines().front();
    EXPECT_NEAR(line.Points()[0].x, 0.5f, 1e-3f);
    EXPECT_NEAR(line.Points()[0].y, 0, 1e-3f);
    EXPECT_NEAR(line.Points()[1].x, 3, 1e-3f);
    EXPECT_NEAR(line.Points()[1].y, 1, 1e-3f);
    EXPECT_EQ(world.log.Count("LineDrawed"), 1);
}

TEST_F(DrawingAfterFiringTest, APressLiftedWhereItFiredDrawsNothingAndTheNextStrokeDrawsFromItsOwnStart) {
    world.bus->OnInputBegan(Px({0, 0}));
    world.bus->OnCannonShooterShooting();
    world.bus->OnInputContinued(Px({0.1f, 0}));
    world.bus->OnCannonShooterStoppedShooting(); // lifted
    world.bus->OnInputEnd(Px({0.1f, 0}));
    EXPECT_TRUE(Lines().empty());

    // A new touch brings its own start: nothing of the earlier press at 0.1 may show in the line's
    // first point.
    world.bus->OnInputBegan(Px({-2, 2}));
    world.bus->OnInputContinued(Px({-1, 2}));
    world.bus->OnInputContinued(Px({1, 2}));
    world.bus->OnInputEnd(Px({1, 2}));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NEAR(Lines().front()->Points()[0].x, -2, 1e-3f);
    EXPECT_EQ(world.log.Count("LineDrawed"), 1);
}

TEST_F(DrawingAfterFiringTest, AfterTheLevelIsDecidedAStoppedFiringChangesNothing) {
    world.bus->OnInputBegan(Px({0, 0}));
    world.bus->OnCannonShooterShooting();
    world.bus->OnLevelLost();
    world.bus->OnCannonShooterStoppedShooting();
    // The stop came after the loss and is ignored, so the flag stays up and the long moves below
    // draw nothing.
    EXPECT_TRUE(drawer->IsCannonShooting());
    world.bus->OnInputContinued(Px({2, 0}));
    world.bus->OnInputContinued(Px({3, 0}));
    EXPECT_TRUE(Lines().empty());
}

} // namespace
} // namespace brimful

/*
 * Drops or touches balls onto a bounce pad and checks the speed they leave with, the dip of its
 * plate and its reset. Pad builds the node with its fields set, and Begin then starts the world
 * and runs one frame, so a test makes its changes to the pad or to gravity between the two.
 * Contacts come either from a real fall or from a direct Touch, whose effect is read at once
 * without another frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pieces/BouncePad.h"
#include "pieces/PieceWorld.h"

namespace brimful {
namespace {

using testing::PieceWorld;

class BouncePadTest : public ::testing::Test {
protected:
    PieceWorld world;

    // A pad at the origin turned by `degrees`, 2 wide, throwing at `speed`.
    BouncePad& Pad(float speed, float keep = 0.5f, float degrees = 0) {
        SceneNode& node = world.Node("Pad");
        node.SetLocalEuler({0, 0, degrees});
        Shape2D& area = node.AddComponent<Shape2D>();
        area.m_IsTrigger = true;
        area.m_Size = {2, 0.3f};
        auto& pad = node.AddComponent<BouncePad>();
        pad.m_LaunchSpeed = speed;
        pad.m_KeepAlong = keep;
        pad.m_Plate = &world.Node("Plate", &node);
        return pad;
    }
    void Begin() {
        world.Start();
        world.Frame();
    }
};

TEST_F(BouncePadTest, ABallDroppedOnAFlatPadIsThrownBackUpFarHigherThanItFell) {
    BouncePad& pad = Pad(12, 0);
    Begin();
    Ball& ball = world.SpawnBall({0.4f, 1.0f, 0});
    // Stops on the first throw, so the velocity below is read before gravity has worked on it for
    // long. The limit of 200 frames ends the loop if no throw comes, and the assertion then fails.
    for (int i = 0; i < 200 && pad.Throws() == 0; ++i) world.Frame();
    ASSERT_EQ(pad.Throws(), 1);
    const Vec2 thrown = ball.Rb2D().Velocity();
    EXPECT_NEAR(thrown.x, 0, 1e-3f);
    EXPECT_NEAR(thrown.y, 12, 0.3f); // at most a step of gravity since the throw
    // Dropped from 1 unit up, it climbs about 12² / (2 · 12) = 6 units.
    float highest = -100;
    for (int i = 0; i < 90; ++i) {
        world.Frame();
        highest = std::max(highest, ball.Node().WorldPosition().y);
    }
    EXPECT_GT(highest, 5.0f);
    EXPECT_LT(highest, 6.5f);
}

TEST_F(BouncePadTest, AThrowKeepsTheConfiguredShareOfTheSpeedAlongTheFace) {
    struct Case {
        float keep, degrees;
        Vec2 in;
    } cases[] = {
        {0, 0, {3, -5}}, {0.5f, 0, {3, -5}}, {1, 0, {3, -5}}, {0, 30, {0, -8}}, {1, -30, {2, -8}},
    };
    for (const Case& c : cases) {
        // Each case gets its own world, so no pad, ball or gravity setting carries over from the
        // case before.
        PieceWorld w;
        SceneNode& node = w.Node("Pad");
        node.SetLocalEuler({0, 0, c.degrees});
        node.AddComponent<Shape2D>().m_IsTrigger = true;
        auto& pad = node.AddComponent<BouncePad>();
        pad.m_LaunchSpeed = 10;
        pad.m_KeepAlong = c.keep;
        w.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
        w.Start();
        w.Frame();
        Ball& ball = w.SpawnBall({5, 5, 0}); // far from the pad: only the contact given counts
        ball.Rb2D().SetVelocity(c.in);
        w.Touch(node, ball);
        const float turn = c.degrees * 3.14159265f / 180;
        const Vec2 up{-std::sin(turn), std::cos(turn)};
        // Splits the incoming velocity into a part across the face, which the launch speed
        // replaces, and a part along it, which is scaled by keep. With keep 0.5 on a flat pad, (3,
        // -5) has across -5 and (3, 0) along, giving (1.5, 10). Turned by 30 degrees with keep 0,
        // only up * 10 is left, about (-5, 8.66).
        const float across = c.in.x * up.x + c.in.y * up.y;
        const Vec2 expected = (c.in - up * across) * c.keep + up * 10.0f;
        const Vec2 out = ball.Rb2D().Velocity();
        EXPECT_NEAR(out.x, expected.x, 1e-4f) << c.keep << " " << c.degrees;
        EXPECT_NEAR(out.y, expected.y, 1e-4f) << c.keep << " " << c.degrees;
    }
}

TEST_F(BouncePadTest, ThePlateSinksAtAThrowRisesAgainAndLevelResetPutsEverythingBack) {
    BouncePad& pad = Pad(10);
    pad.m_Plate->SetLocalPosition({0, 0.2f, 0});
    world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
    Begin();
    world.Touch(pad.Node(), world.SpawnBall({4, 4, 0}));
    // The plate is already down when Touch returns, and the sink is measured from its own rest
    // height of 0.2, not from zero.
    EXPECT_NEAR(pad.m_Plate->LocalPosition().y, 0.2f - BouncePad::kPlateSink, 1e-5f);
    world.RunFor(BouncePad::kPlateSeconds + 0.05f);
    EXPECT_NEAR(pad.m_Plate->LocalPosition().y, 0.2f, 1e-5f);
    EXPECT_FALSE(pad.PlateMoving());

    // A second throw leaves the plate in motion, so the reset has to end the movement and restore
    // the height itself, with no frame run in between.
    world.Touch(pad.Node(), world.SpawnBall({4, 4, 0}));
    ASSERT_TRUE(pad.PlateMoving());
    pad.LevelReset();
    EXPECT_EQ(pad.Throws(), 0);
    EXPECT_FALSE(pad.PlateMoving());
    EXPECT_NEAR(pad.m_Plate->LocalPosition().y, 0.2f, 1e-6f);
}

TEST_F(BouncePadTest, AShapeThatIsNotABallIsNotThrown) {
    BouncePad& pad = Pad(10);
    SceneNode& rock = world.Node("Rock");
    auto& body = rock.AddComponent<Body2D>();
    Shape2D& shape = rock.AddComponent<Shape2D>();
    world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
    Begin();
    world.Touch(pad.Node(), shape);
    EXPECT_EQ(pad.Throws(), 0);
    EXPECT_EQ(body.Velocity().y, 0);
}

} // namespace
} // namespace brimful

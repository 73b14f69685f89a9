/*
 * Drives a press component with scripted finger input in a small test world and counts how often
 * it fires. Input goes in through the event bus, time passes through Frame and Run, and the
 * callback added to the press raises a counter that the tests read. The second fixture builds on
 * the first and adds a charge ring that follows the same press, so its tests can compare the ring
 * with both the charge and the counter. A press starts with OnInputBegan and must be closed with
 * OnInputEnd before the next one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CannonsTestKit.h"
#include "cannons/ChargeRing.h"
#include "cannons/PressToShoot.h"

namespace brimful {
namespace {

using kit::TestWorld;

class PressToShootTest : public ::testing::Test {
protected:
    PressToShootTest() {
        Camera& camera = world.MainCamera();
        camera.SetScreenSize({1024, 1024});
        // Half the view height is 8 units, so 1024 pixels cover 16 units, which gives 64 pixels
        // for one unit.
        camera.SetOrthographicSize(8); // 64 pixels per world unit
        press = &world.scene->CreateNode("Press").AddComponent<PressToShoot>();
        // The lambda holds a pointer to the fixture's counter, so each call shows up in the test's
        // own member.
        int* count = &calls;
        press->m_OnPress.Add(nullptr, "Count", Delegate<void()>([count]() { ++*count; }));
        world.Start();
        world.Frame();
    }

    // Turns world units, measured from the middle of the screen, into pixels: Pixel(1, 2) is (576,
    // 640).
    Vec3 Pixel(float x, float y) { return {512 + x * 64, 512 + y * 64, 0}; }

    TestWorld world;
    PressToShoot* press = nullptr;
    int calls = 0;
};

TEST_F(PressToShootTest, PressHeldStillCallsOnceAfterTheHoldTimeOfRealTime) {
    // At scale 2 the first 0.25 s would count as 0.5 s of game time, so a hold measured that way
    // would already have fired at the first check.
    world.engine.Time().SetTimeScale(2); // game time must not shorten the hold
    world.bus->OnInputBegan(Pixel(0, 0));
    world.Run(0.25f);
    EXPECT_EQ(calls, 0);

    world.Run(0.1f); // a deliberate hold fires within 0.35 s
    EXPECT_EQ(calls, 1);

    world.bus->OnInputContinued(Pixel(0.2f, 0.1f)); // a wobble keeps it a press
    world.Run(2.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(PressToShootTest, EveryNewPressCallsAgain) {
    // The counter hides the fixture's press pointer inside this loop. Calls are not reset between
    // rounds, so the total must equal the number of presses so far.
    for (int press = 1; press <= 3; ++press) {
        world.bus->OnInputBegan(Pixel(0, 0));
        world.Run(0.5f);
        world.bus->OnInputEnd(Pixel(0, 0));
        world.Run(0.1f);
        EXPECT_EQ(calls, press);
    }
}

TEST_F(PressToShootTest, StrokesAndQuickTapsNeverCall) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        bool lift; // lifted at once
    };
    // The stroke that comes back ends where it began, which shows that a cancelled press does not
    // start again when the finger returns.
    const std::vector<Case> cases{
        {"a stroke", {{0.3f, 0}, {0.8f, 0.1f}, {2, 0.5f}}, false},
        {"a stroke that comes back", {{1, 0}, {0, 0}}, false},
        {"a quick tap", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.bus->OnInputBegan(Pixel(0, 0));
        for (Vec2 move : c.moves) {
            world.Frame();
            world.bus->OnInputContinued(Pixel(move.x, move.y));
        }
        if (c.lift) world.bus->OnInputEnd(Pixel(0, 0));
        // A full second is well past the hold time, so a press that was still alive would have
        // fired by now.
        world.Run(1.0f);
        world.bus->OnInputEnd(Pixel(0, 0));
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(PressToShootTest, AFingerRestingBeforeItDrawsDoesNotFire) {
    // The longest rest, 0.28 s, comes close to the 0.35 s by which a still press must have fired;
    // together they bracket the component's default hold time.
    for (float rest : {0.1f, 0.2f, 0.25f, 0.28f}) {
        SCOPED_TRACE(testing::Message() << "rest " << rest << " s");
        world.bus->OnInputBegan(Pixel(0, 0));
        world.Run(rest);
        // The first move, half a unit or 32 pixels, arrives before another frame runs, so the
        // press sees it before any more time is added.
        for (float x = 0.5f; x <= 3; x += 0.5f) {
            world.bus->OnInputContinued(Pixel(x, 0));
            world.Frame();
        }
        world.bus->OnInputEnd(Pixel(3, 0));
        world.Frame();
        EXPECT_EQ(calls, 0);
    }
}

class ChargeRingTest : public PressToShootTest {
protected:
    // The base constructor has already started the world and set press. The ring component sits on
    // the holder, not on the ring node that gets switched off, and the last frame lets it run once
    // before a test begins.
    ChargeRingTest() {
        SceneNode& holder = world.scene->CreateNode("Holder");
        ring = &world.scene->CreateNode("Ring", &holder);
        fill = &world.scene->CreateNode("Fill", ring);
        charge = &holder.AddComponent<ChargeRing>();
        charge->m_Press = press;
        charge->m_Ring = ring;
        charge->m_Fill = fill;
        world.Frame();
    }
    SceneNode* ring = nullptr;
    SceneNode* fill = nullptr;
    ChargeRing* charge = nullptr;
};

TEST_F(ChargeRingTest, TheRingFillsUnderTheRestingFingerAndGoesWhenThePressFires) {
    EXPECT_FALSE(ring->ActiveSelf());
    world.bus->OnInputBegan(Pixel(1, 2));
    world.Run(0.05f);
    EXPECT_FALSE(ring->ActiveSelf()); // the start of a stroke does not flash it
    world.Run(0.1f);
    ASSERT_TRUE(ring->ActiveSelf());
    EXPECT_NEAR(ring->WorldPosition().x, 1, 1e-4f);
    EXPECT_NEAR(ring->WorldPosition().y, 2, 1e-4f);
    // Taken 0.15 s into the hold. The band from 0.3 to 0.7 asks for a partly filled ring without
    // fixing the exact hold time.
    const float half = fill->LocalScale().x;
    EXPECT_NEAR(half, press->Charge(), 1e-6f);
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    world.Run(0.1f);
    EXPECT_GT(fill->LocalScale().x, half);
    EXPECT_EQ(calls, 0);

    // This brings the hold to 0.35 s, by which the press must have fired.
    world.Run(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ring->ActiveSelf());
}

TEST_F(ChargeRingTest, TheRingGoesWhenTheFingerDrawsOrLifts) {
    struct Case {
        const char* name;
        void (*leave)(EventsManager&, Vec3);
    };
    const Case cases[] = {
        {"draws", [](EventsManager& bus, Vec3 far) { bus.OnInputContinued(far); }},
        {"lifts", [](EventsManager& bus, Vec3 far) { bus.OnInputEnd(far); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.bus->OnInputBegan(Pixel(0, 0));
        world.Run(0.15f);
        // The ring has to be visible here, or the checks that it has gone would prove nothing.
        ASSERT_TRUE(ring->ActiveSelf());
        c.leave(*world.bus, Pixel(1, 0));
        world.Frame();
        EXPECT_FALSE(ring->ActiveSelf());
        // Waits beyond the hold time, so a press that wrongly survived would fire or bring the
        // ring back.
        world.Run(0.5f);
        EXPECT_FALSE(ring->ActiveSelf());
        // Closes the press of the drawing case, so that the next case starts with a new one.
        world.bus->OnInputEnd(Pixel(1, 0));
    }
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace brimful

#include <gtest/gtest.h>

#include <vector>

#include "CannonsTestKit.h"
#include "cannons/PressToShoot.h"

namespace brimful {
namespace {

using kit::TestWorld;

class PressToShootTest : public ::testing::Test {
protected:
    PressToShootTest() {
        Camera& camera = world.MainCamera();
        camera.SetScreenSize({1024, 1024});
        camera.SetOrthographicSize(8); // 64 pixels per world unit
        press = &world.scene->CreateNode("Press").AddComponent<PressToShoot>();
        int* count = &calls;
        press->m_OnPress.Add(nullptr, "Count", Delegate<void()>([count]() { ++*count; }));
        world.Start();
        world.Frame();
    }

    Vec3 Pixel(float x, float y) { return {512 + x * 64, 512 + y * 64, 0}; }

    TestWorld world;
    PressToShoot* press = nullptr;
    int calls = 0;
};

TEST_F(PressToShootTest, PressHeldStillCallsOnceAfterTheHoldTimeOfRealTime) {
    world.engine.Time().SetTimeScale(2); // game time must not shorten the hold
    world.bus->OnInputBegan(Pixel(0, 0));
    world.Run(0.15f);
    EXPECT_EQ(calls, 0);

    world.Run(0.1f);
    EXPECT_EQ(calls, 1);

    world.bus->OnInputContinued(Pixel(0.2f, 0.1f)); // a wobble keeps it a press
    world.Run(2.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(PressToShootTest, EveryNewPressCallsAgain) {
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
        world.Run(1.0f);
        world.bus->OnInputEnd(Pixel(0, 0));
        EXPECT_EQ(calls, 0);
    }
}

} // namespace
} // namespace brimful

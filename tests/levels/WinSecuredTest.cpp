/*
 * Follows a win through its two steps: it is secured as soon as the cups are complete and the
 * cannons empty, and raised as won when the balls come to rest or SettleWin is called. A test
 * first makes its cups and cannons, then calls Begin, which starts the world and records the bus
 * events as text in the order they arrive. It then announces the start of the game, feeds cups and
 * runs frames, and compares the whole record, so an extra or repeated event fails too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cannons/Ball.h"
#include "levels/LevelRig.h"
#include "pieces/Multiplier.h"
#include "platform/physics/Body2D.h"
#include "platform/scene/Subscriptions.h"

namespace brimful {
namespace {

using testing::LevelRig;
using testing::PieceWorld;

// The checker's two moments of a win: secured (every cup complete, every cannon empty) and won.
class WinSecuredTest : public ::testing::Test {
protected:
    PieceWorld world;
    LevelRig rig{world};
    LevelRig::Parts parts;
    std::vector<std::string> heard; // "secured" and "won <score> <stars>", in order
    Subscriptions watch;

    void SetUp() override {
        // Without gravity a spawned ball stays where it is or keeps the velocity a test gives it,
        // so the test alone decides when the balls are at rest.
        world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
        parts = rig.MakeLevel("Level");
    }
    void Begin() {
        world.Start();
        parts.level->EnableLevel();
        world.Frame();
        watch.Add(world.bus->WinSecured(), Delegate<void()>([this] { heard.emplace_back("secured"); }));
        watch.Add(world.bus->LevelWon(), Delegate<void(int, int)>([this](int score, int stars) {
                      heard.push_back("won " + std::to_string(score) + " " + std::to_string(stars));
                  }));
        watch.Add(world.bus->LevelLost(), Delegate<void()>([this] { heard.emplace_back("lost"); }));
    }
    // Runs whole frames until the clock reaches the end time, so it may pass it by part of a
    // frame.
    void RunFor(float seconds) {
        const float end = world.Now() + seconds;
        while (world.Now() < end) world.Frame();
    }
};

TEST_F(WinSecuredTest, AWinIsSecuredAtOnceWhileTheWinWaitsForTheBallsStillMoving) {
    Cup& cup = rig.MakeCup(parts, 2, 10);
    rig.MakeCannon(parts, 0);
    Begin();
    Ball& rolling = world.SpawnBall({20, 0, 0});
    rolling.Rb2D().SetVelocity({1, 0});
    world.bus->OnGameStarted();
    rig.Feed(cup, 2);
    world.Frame();
    EXPECT_EQ(heard, std::vector<std::string>{"secured"});
    EXPECT_TRUE(parts.checker->IsWinSecured());

    // Balls still landing count towards the win: its score and stars are what the cups end with.
    RunFor(1.0f);
    // The win is already secured with 2 balls, but these 3 still count: the score is 5, and 5
    // balls in a cup made with 2 and 10 earn one star.
    rig.Feed(cup, 3);
    rolling.Rb2D().SetVelocity({0, 0});
    RunFor(2.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"secured", "won 5 1"}));
    EXPECT_FALSE(parts.checker->IsArmed());
}

TEST_F(WinSecuredTest, ACannonStillHoldingBallsOrACupShortSecuresNothing) {
    struct Case {
        const char* name;
        int cannonBalls;
        int fed;
    };
    // Each case breaks one condition and meets the other: a full cup with 3 balls left in the
    // cannon, then an empty cannon with 1 ball of the 2 needed. Each gets its own world, so
    // nothing carries over.
    for (const Case& c : {Case{"cannon holds balls", 3, 2}, Case{"cup short", 0, 1}}) {
        SCOPED_TRACE(c.name);
        PieceWorld local;
        LevelRig localRig{local};
        local.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
        LevelRig::Parts level = localRig.MakeLevel("Level");
        Cup& cup = localRig.MakeCup(level, 2, 10);
        localRig.MakeCannon(level, c.cannonBalls);
        local.Start();
        level.level->EnableLevel();
        local.Frame();
        int secured = 0;
        Subscriptions localWatch;
        localWatch.Add(local.bus->WinSecured(), Delegate<void()>([&secured] { ++secured; }));
        local.bus->OnGameStarted();
        localRig.Feed(cup, c.fed);
        // Leaves 120 frames for a late event to show up before the count is checked.
        for (int frame = 0; frame < 120; ++frame) local.Frame();
        EXPECT_EQ(secured, 0);
        EXPECT_FALSE(level.checker->IsWinSecured());
    }
}

TEST_F(WinSecuredTest, SettlingASecuredWinRaisesItOnceWithWhatTheCupsHold) {
    Cup& first = rig.MakeCup(parts, 2, 10);
    Cup& second = rig.MakeCup(parts, 2, 10);
    rig.MakeCannon(parts, 0);
    Begin();
    Ball& rolling = world.SpawnBall({20, 0, 0});
    world.bus->OnGameStarted();
    parts.checker->SettleWin(); // nothing secured yet
    EXPECT_TRUE(heard.empty());
    rig.Feed(first, 10); // three stars
    rig.Feed(second, 5); // one star: the level's
    world.Frame();
    // With a ball moving again the win would go on waiting, so it has to come from SettleWin. The
    // second call and the five seconds after it must add nothing. The score is the sum, 10 + 5 =
    // 15, and the stars are those of the weaker cup.
    rolling.Rb2D().SetVelocity({1, 0});
    parts.checker->SettleWin();
    parts.checker->SettleWin();
    RunFor(5.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"secured", "won 15 1"}));
}

TEST_F(WinSecuredTest, ARestartForgetsTheSecuredWinUntilTheCupsAreCompleteAgain) {
    Cup& cup = rig.MakeCup(parts, 2, 10);
    rig.MakeCannon(parts, 0);
    Begin();
    Ball& rolling = world.SpawnBall({20, 0, 0});
    rolling.Rb2D().SetVelocity({1, 0});
    world.bus->OnGameStarted();
    rig.Feed(cup, 2);
    world.Frame();
    parts.level->RestartLevel();
    EXPECT_FALSE(parts.checker->IsWinSecured());
    parts.checker->SettleWin();
    RunFor(3.0f);
    EXPECT_EQ(heard, std::vector<std::string>{"secured"});

    // The ball has to stop for the second win to be raised without SettleWin. Its score is 2, not
    // 4, because the balls from before the restart no longer count.
    rolling.Rb2D().SetVelocity({0, 0});
    world.bus->OnGameStarted();
    rig.Feed(cup, 2);
    RunFor(3.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"secured", "secured", "won 2 0"}));
}

TEST_F(WinSecuredTest, TheMostALevelCanScoreIsEveryBallFiredThroughEveryGate) {
    rig.MakeCannon(parts, 10);
    rig.MakeCannon(parts, 5);
    for (int value : {2, 3}) {
        Multiplier& gate =
            world.Node("Gate" + std::to_string(value), parts.contents).AddComponent<Multiplier>();
        gate.m_Value = value;
    }
    // 15 balls; a gate of value v makes v more of each ball that passes it.
    EXPECT_EQ(parts.checker->MostLevelScore(), 15 * 3 * 4);

    LevelRig::Parts empty = rig.MakeLevel("Empty");
    EXPECT_EQ(empty.checker->MostLevelScore(), 0);
}

} // namespace
} // namespace brimful

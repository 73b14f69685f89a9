/*
 * Arms a level's checker with the game start event, steps a simulated world and waits for LevelWon
 * or LevelLost in the event log. The checker makes an attempt after each quiet period of 1.5 s; a
 * catch restarts the period, and a rolling ball or a loaded cannon makes the attempt come to
 * nothing. Two longer limits settle levels whose balls never rest. The level has to be started and
 * enabled before the game start event, and the log has to exist by then to hear the outcome.
 */
#include <gtest/gtest.h>

#include "levels/LevelRig.h"

namespace brimful {
namespace {

using testing::EventLog;
using testing::LevelRig;
using testing::PieceWorld;

// Records whether the win particles had played when LevelWon was heard.
struct WonProbe {
    // Read at the moment the event arrives: 0 means the particles had not played yet, and -1 that
    // the event was never heard.
    ParticleEffect* particles;
    int playsSeen = -1;
    void OnLevelWon(int, int) { playsSeen = particles->PlayCount(); }
};

class LevelCompleteCheckerTest : public ::testing::Test {
protected:
    PieceWorld world;
    LevelRig rig{world};
    LevelRig::Parts parts;

    void SetUp() override {
        // Without gravity nothing starts falling on its own, so the tests decide which balls move.
        world.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
        parts = rig.MakeLevel("Level");
    }
    // The tests make their cups and cannons first and call this afterwards. The extra frame lets
    // the enabled level settle before anything is measured.
    void Begin() {
        world.Start();
        parts.level->EnableLevel();
        world.Frame();
    }
    // Game seconds from now until the first decision, or a negative value if none within the limit.
    float SecondsToDecision(const EventLog& log, float limit) {
        const float begin = world.Now();
        // Only names logged after this call count, so a test can wait for a second decision while
        // the first is still in the log.
        const std::size_t before = log.names.size();
        while (world.Now() - begin < limit) {
            world.Frame();
            for (std::size_t i = before; i < log.names.size(); ++i)
                if (log.names[i] == "LevelWon" || log.names[i] == "LevelLost") return world.Now() - begin;
        }
        return -1;
    }
};

// The only cup is already full, yet ten seconds bring no decision: with three balls left to fire
// the outcome is still open, and the checker stays armed to try again.
TEST_F(LevelCompleteCheckerTest, CannonHoldingBallsKeepsTheLevelUndecided) {
    Cup& cup = rig.MakeCup(parts, 1, 5);
    rig.MakeCannon(parts, 3);
    Begin();
    rig.Feed(cup, 1);
    EventLog log(*world.bus);
    world.bus->OnGameStarted();
    EXPECT_LT(SecondsToDecision(log, 10), 0);
    EXPECT_TRUE(parts.checker->IsArmed());
}

TEST_F(LevelCompleteCheckerTest, LandingLateInTheQuietPeriodPostponesTheDecisionByAFullPeriod) {
    Cup& cup = rig.MakeCup(parts, 1, 5);
    Begin();
    EventLog log(*world.bus);
    world.bus->OnGameStarted();
    world.RunFor(1.4f);
    ASSERT_EQ(log.names.size(), 0u);
    // At 1.4 s the pending decision is only 0.1 s away, and the cup would still be empty without
    // this ball. The catch must push the decision to about 2.9 s after the start, when the cup is
    // full.
    rig.Feed(cup, 1);
    const float waited = SecondsToDecision(log, 5);
    EXPECT_NEAR(waited, 1.5f, 2 * PieceWorld::kFrame);
    EXPECT_EQ(log.names.back(), "LevelWon");
}

TEST_F(LevelCompleteCheckerTest, MovingBallRestartsThePeriodUntilEverythingRests) {
    Cup& cup = rig.MakeCup(parts, 1, 5);
    Begin();
    rig.Feed(cup, 1);
    Ball& rolling = world.SpawnBall({20, 0, 0});
    rolling.Rb2D().SetVelocity({1, 0});
    EventLog log(*world.bus);
    world.bus->OnGameStarted();
    world.RunFor(3.2f); // the attempts at 1.5 s and 3 s found it rolling
    EXPECT_TRUE(log.names.empty());
    rolling.Rb2D().SetVelocity({0, 0});
    const float waited = SecondsToDecision(log, 5);
    // The ball stops at 3.2 s, but stopping it does not restart the period. The attempt already
    // due at 4.5 s decides, after a wait of about 1.3 s.
    EXPECT_NEAR(3.2f + waited, 4.5f, 2 * PieceWorld::kFrame);
    EXPECT_EQ(log.names.back(), "LevelWon");
}

// A ball that never comes to rest: pushed back and forth every frame, as one wedged against a wall.
struct Jitter {
    Ball* ball;
    int frame = 0;
    // The sign flips with each call, so the ball keeps a speed of 2 at every check while it hardly
    // leaves its place.
    void Push() { ball->Rb2D().SetVelocity({++frame % 2 == 0 ? 2.0f : -2.0f, 0}); }
};

TEST_F(LevelCompleteCheckerTest, BallsThatNeverRestLetAStalledLevelBeJudgedOnItsCupsAsTheyStand) {
    struct Case {
        const char* name;
        int caught;
        const char* outcome;
    };
    for (const Case& c : {Case{"cup full", 2, "LevelWon"}, Case{"cup short", 1, "LevelLost"}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a world of its own, since balls, cups and events of the first case would
        // otherwise spill into the second.
        PieceWorld local;
        LevelRig localRig{local};
        local.scene->Get<PhysicsWorld2D>().SetGravity({0, 0});
        LevelRig::Parts level = localRig.MakeLevel("Level");
        Cup& cup = localRig.MakeCup(level, 2, 5);
        localRig.MakeCannon(level, 0); // every ball fired
        local.Start();
        level.level->EnableLevel();
        local.Frame();
        localRig.Feed(cup, c.caught);
        Jitter jitter{&local.SpawnBall({20, 0, 0})};
        EventLog log(*local.bus);
        local.bus->OnGameStarted();
        const float begin = local.Now();
        while (log.names.empty() && local.Now() - begin < 20) {
            // Pushed before the frame, so that no frame finds the ball at rest and the normal
            // decision stays out of reach.
            jitter.Push();
            local.Frame();
        }
        ASSERT_EQ(log.names, (std::vector<std::string>{c.outcome}));
        const float waited = local.Now() - begin;
        // The first attempt after five quiet seconds (attempts come every 1.5 s).
        EXPECT_GE(waited, LevelCompleteChecker::kStallSeconds);
        // With attempts at 1.5, 3, 4.5 and 6 s, the one at 6 s is the first to find the five
        // seconds over. The bound allows one whole attempt interval plus two frames for rounding.
        EXPECT_LE(waited, LevelCompleteChecker::kStallSeconds + 1.5f + 2 * PieceWorld::kFrame);
        EXPECT_FALSE(level.checker->IsArmed());
    }
}

TEST_F(LevelCompleteCheckerTest, ChangesPostponeTheStallAndLoadedCannonsKeepTheLevelOpen) {
    Cup& cup = rig.MakeCup(parts, 2, 5);
    Cannon& cannon = rig.MakeCannon(parts, 1);
    Begin();
    Jitter jitter{&world.SpawnBall({20, 0, 0})};
    EventLog log(*world.bus);
    world.bus->OnGameStarted();
    auto decided = [&log] { return log.Count("LevelWon") + log.Count("LevelLost"); };
    // Stops as soon as there is a decision, so the clock stands at the moment of the decision
    // however many calls follow.
    auto runFor = [&](float seconds) {
        const float begin = world.Now();
        while (decided() == 0 && world.Now() - begin < seconds) {
            jitter.Push();
            world.Frame();
        }
    };
    runFor(20); // a player who has not fired every ball is still playing
    EXPECT_EQ(decided(), 0);

    cannon.LevelReset();
    cannon.m_BallToShoot = 0;
    // The changed count takes effect only through a reset, so the cannon is reset again after the
    // assignment.
    cannon.LevelReset(); // now empty
    const float emptied = world.Now();
    // The changes come 4, 8 and 12 s after the cannon ran empty, each before five quiet seconds
    // are over. A stall clock that ignored the spawn, the despawn or the catch would have decided
    // before the check at 16 s.
    runFor(4);
    Ball& extra = world.SpawnBall({-20, 0, 0}); // a clone, say
    runFor(4);
    world.scene->Get<ObjectPool>().Despawn(extra.Node());
    runFor(4);
    rig.Feed(cup, 1);
    runFor(4);
    EXPECT_EQ(decided(), 0);
    runFor(10);
    // One ball was caught where two are needed, so the stalled level counts as lost.
    EXPECT_EQ(log.Count("LevelLost"), 1);
    EXPECT_EQ(decided(), 1);
    // Five quiet seconds after the last change, the catch at 12 s.
    EXPECT_GE(world.Now() - emptied, 12 + LevelCompleteChecker::kStallSeconds);
    // Each runFor can overshoot by up to a frame, which is why this bound allows more frames than
    // the others.
    EXPECT_LE(world.Now() - emptied,
              12 + LevelCompleteChecker::kStallSeconds + 1.5f + 4 * PieceWorld::kFrame);
}

TEST_F(LevelCompleteCheckerTest, ALevelThatNeverStopsChangingIsJudgedAWhileAfterTheCannonsRanEmpty) {
    Cup& cup = rig.MakeCup(parts, 1, 5);
    rig.MakeCannon(parts, 0);
    Begin();
    rig.Feed(cup, 1);
    Jitter jitter{&world.SpawnBall({20, 0, 0})};
    EventLog log(*world.bus);
    world.bus->OnGameStarted();
    const float begin = world.Now();
    float lastSpawn = begin;
    while (log.names.empty() && world.Now() - begin < 60) {
        if (world.Now() - lastSpawn >= 2) { // something changes every two seconds, for good
            // The ball is gone again at once, so the number of balls stays the same, yet the
            // change must still restart the stall clock. One every two seconds keeps that clock
            // from reaching five, which leaves only the overall limit to end the level.
            world.scene->Get<ObjectPool>().Despawn(world.SpawnBall({-20, 0, 0}).Node());
            lastSpawn = world.Now();
        }
        jitter.Push();
        world.Frame();
    }
    ASSERT_EQ(log.names, (std::vector<std::string>{"LevelWon"}));
    // The cannon was empty from the beginning, so the overall limit is measured from the game
    // start.
    EXPECT_GE(world.Now() - begin, LevelCompleteChecker::kMostSettleSeconds);
    EXPECT_LE(world.Now() - begin, LevelCompleteChecker::kMostSettleSeconds + 1.5f + 2 * PieceWorld::kFrame);
}

struct WinCase {
    bool starredCupFirst;
    int stars;
};

class CheckerWinTest : public LevelCompleteCheckerTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(CheckerWinTest, WinCarriesTheTotalOfAllCupsAndTheFirstCupsStars) {
    const WinCase c = GetParam();
    Cup* starred = nullptr;
    Cup* plain = nullptr;
    if (c.starredCupFirst) {
        starred = &rig.MakeCup(parts, 2, 3);
        plain = &rig.MakeCup(parts, 2, 50);
    } else {
        plain = &rig.MakeCup(parts, 2, 50);
        starred = &rig.MakeCup(parts, 2, 3);
    }
    Begin();
    // Both cups pass their target of 2, and the score is the sum over both, 3 + 4 = 7.
    rig.Feed(*starred, 3);
    rig.Feed(*plain, 4);
    ASSERT_EQ(starred->StarsGained(), 3);
    EventLog log(*world.bus);
    WonProbe probe{parts.wonParticles};
    world.bus->LevelWon().Subscribe(&probe, &WonProbe::OnLevelWon);
    world.bus->OnGameStarted();
    EXPECT_GT(SecondsToDecision(log, 3), 0);
    EXPECT_EQ(log.names, (std::vector<std::string>{"LevelWon"}));
    EXPECT_EQ(log.wonScore, 7);
    EXPECT_EQ(log.wonStars, c.stars);
    EXPECT_FALSE(parts.checker->IsArmed());
    // Listeners hear of the win before the particles play; the single play is counted only after
    // the event.
    EXPECT_EQ(probe.playsSeen, 0);
    EXPECT_EQ(parts.wonParticles->PlayCount(), 1);
    // The probe is local to this test while the bus lives on in the fixture, so its handler must
    // be removed before the probe goes out of scope.
    world.bus->LevelWon().Unsubscribe(&probe, &WonProbe::OnLevelWon);
}

INSTANTIATE_TEST_SUITE_P(FirstCup, CheckerWinTest, ::testing::Values(WinCase{true, 3}, WinCase{false, 0}),
                         [](const auto& info) {
                             return std::string(info.param.starredCupFirst ? "StarredCupFirst"
                                                                           : "StarredCupLater");
                         });

TEST_F(LevelCompleteCheckerTest, IncompleteCupLosesAndNothingMoreIsDecidedUntilTheNextStart) {
    Cup& done = rig.MakeCup(parts, 1, 5);
    Cup& partial = rig.MakeCup(parts, 3, 5);
    Begin();
    rig.Feed(done, 1);
    rig.Feed(partial, 2);
    EventLog log(*world.bus);
    world.bus->OnGameStarted();
    EXPECT_GT(SecondsToDecision(log, 3), 0);
    EXPECT_EQ(log.names, (std::vector<std::string>{"LevelLost"}));
    EXPECT_FALSE(parts.checker->IsArmed());

    // After a decision the checker is disarmed, and a further ball event must not start a new
    // period. Only the next game start does, and it gets a full 1.5 s again.
    world.bus->OnBallOnCup();
    EXPECT_LT(SecondsToDecision(log, 5), 0);
    world.bus->OnGameStarted();
    EXPECT_NEAR(SecondsToDecision(log, 5), 1.5f, 2 * PieceWorld::kFrame);
    // The second start judges the cups as they stand, still 2 of 3 in the partial one, and so
    // loses again.
    EXPECT_EQ(log.Count("LevelLost"), 2);
}

TEST_F(LevelCompleteCheckerTest, LevelResetCancelsThePendingDecision) {
    rig.MakeCup(parts, 1, 5);
    Begin();
    EventLog log(*world.bus);
    world.bus->OnGameStarted();
    world.RunFor(1.0f);
    // Comes 0.5 s before the empty cup would have lost the level. The timer must return to zero as
    // well, and the four seconds that follow show that nothing was left pending.
    parts.checker->LevelReset();
    EXPECT_FALSE(parts.checker->IsArmed());
    EXPECT_EQ(parts.checker->Timer(), 0.0f);
    EXPECT_LT(SecondsToDecision(log, 4), 0);
}

TEST_F(LevelCompleteCheckerTest, SwitchedOffLevelsCheckerHearsNothing) {
    rig.MakeCup(parts, 1, 5);
    Begin();
    // Switched off before the game start is announced, so the checker never becomes armed at all.
    parts.level->DisableLevel();
    EventLog log(*world.bus);
    world.bus->OnGameStarted();
    EXPECT_FALSE(parts.checker->IsArmed());
    EXPECT_LT(SecondsToDecision(log, 3), 0);
}

} // namespace
} // namespace brimful

/*
 * Feeds balls to a cup one at a time and checks its count, label, effects, events, stars and time
 * scale. Build wires a complete cup and starts the world, Feed then spawns balls and touches them
 * to the cup, and the tests read the results straight afterwards. Up to the target the balls only
 * count towards completion; from there on they fill a gauge that gives up to three stars. Target
 * and three-star score are passed to Build, because both must be set before the world starts.
 */
#include <gtest/gtest.h>

#include "pieces/Cup.h"
#include "pieces/PieceWorld.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"

namespace brimful {
namespace {

using testing::EventLog;
using testing::PieceWorld;

class CupTest : public ::testing::Test {
protected:
    PieceWorld world;
    Cup* cup = nullptr;
    SceneNode* cupNode = nullptr;
    TextLabel* label = nullptr;
    SceneNode* gauge = nullptr;
    UiImage* fill = nullptr;
    ParticleEffect* caughtFx = nullptr;
    ParticleEffect* completedFx = nullptr;

    void Build(int target, int threeStars) {
        cupNode = &world.Node("Cup");
        auto& trigger = cupNode->AddComponent<Shape2D>();
        trigger.m_IsTrigger = true;
        cup = &cupNode->AddComponent<Cup>();
        cup->m_BallsToWin = target;
        cup->m_3StarsScore = threeStars;
        label = &world.Node("Label", cupNode).AddComponent<TextLabel>();
        cup->m_BallsInCupText = label;
        caughtFx = &cupNode->AddComponent<ParticleEffect>();
        completedFx = &cupNode->AddComponent<ParticleEffect>();
        cup->m_BallsInCupParticle = caughtFx;
        cup->m_CupCompletedParticle = completedFx;
        cup->m_BallInCupAudioPlayer = &world.Audio(world.Node("Sound", cupNode));
        gauge = &world.Node("Gauge", cupNode);
        cup->m_3StarsParent = gauge;
        fill = &gauge->AddComponent<UiImage>();
        cup->m_3StarsFillImage = fill;
        // Both lists are filled from the same node in the same pass, so index i means the same
        // star in each. The checks on active stars and on explosion counts rely on that.
        for (int i = 0; i < 3; ++i) {
            SceneNode& star = world.Node("Star" + std::to_string(i), gauge);
            cup->m_StarsParticlesGO.push_back(&star);
            cup->m_StarsExplosions.push_back(&star.AddComponent<ParticleEffect>());
        }
        world.Start();
        world.Frame();
    }

    // Each ball is spawned and touched in turn, so the cup handles one contact at a time and the
    // order of events is fixed.
    void Feed(int balls) {
        for (int i = 0; i < balls; ++i) {
            Ball& ball = world.SpawnBall({0, 0, 0});
            world.Touch(*cupNode, ball);
        }
    }

    int ActiveStars() const {
        int n = 0;
        for (SceneNode* star : cup->m_StarsParticlesGO) n += star->ActiveSelf() ? 1 : 0;
        return n;
    }
};

// One row of the star table: the balls fed, then the stars and gauge fill expected from them.
struct StarCase {
    int balls;
    int stars;
    float fill;
};

class CupStarsTest : public CupTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(CupStarsTest, StarsFollowTheFillPastTheTarget) {
    const StarCase c = GetParam();
    Build(10, 50);
    Feed(c.balls);
    EXPECT_TRUE(cup->IsCompleted());
    EXPECT_EQ(cup->StarsGained(), c.stars);
    EXPECT_EQ(ActiveStars(), c.stars);
    EXPECT_FLOAT_EQ(fill->FillAmount(), c.fill);
    // Each gained star played its own explosion once, the others none.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cup->m_StarsExplosions[static_cast<std::size_t>(i)]->PlayCount(), i < c.stars ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(WorkedExample, CupStarsTest,
                         ::testing::Values(StarCase{20, 0, 0.25f}, StarCase{21, 1, 0.275f},
                                           StarCase{40, 1, 0.75f}, StarCase{41, 2, 0.775f},
                                           StarCase{50, 3, 1.0f}, StarCase{60, 3, 1.0f}),
                         [](const auto& info) { return "Balls" + std::to_string(info.param.balls); });

TEST_F(CupTest, LabelShowsCountAndTargetWithoutCap) {
    Build(20, 50);
    EXPECT_EQ(label->Text(), "0/20");
    Feed(7);
    EXPECT_EQ(label->Text(), "7/20");
    EXPECT_EQ(cup->BallsInBasket(), 7);
    EXPECT_FALSE(cup->IsCompleted());
    EXPECT_FALSE(gauge->ActiveSelf());
    // Brings the total to 7 + 16 = 23, three past the target, to show that the label goes on
    // counting.
    Feed(16);
    EXPECT_EQ(label->Text(), "23/20");
}

TEST_F(CupTest, CaughtBallGoesBackToThePoolAndPlaysItsEffects) {
    Build(5, 50);
    Ball& ball = world.SpawnBall({0, 0, 0});
    ASSERT_EQ(world.LiveBalls(), 1);
    world.Touch(*cupNode, ball);
    EXPECT_FALSE(world.IsSpawned(ball));
    EXPECT_EQ(world.LiveBalls(), 0);
    EXPECT_EQ(caughtFx->PlayCount(), 1);
    EXPECT_EQ(cup->m_BallInCupAudioPlayer->m_AudioSource->PlayCount(), 1);
    // One ball of the five needed must not set off the completion effect.
    EXPECT_EQ(completedFx->PlayCount(), 0);
}

// Records the time scale seen by CupCompleted's listeners.
struct TimeScaleProbe {
    Engine* engine;
    // Starts at a value that no expected time scale has, so the check fails if the listener is
    // never called.
    float seen = -1;
    void OnCupCompleted() { seen = engine->Time().TimeScale(); }
};

TEST_F(CupTest, CompletingBallRaisesBallOnCupFirstAndSpeedsUpAfterCupCompleted) {
    Build(3, 50);
    EventLog log(*world.bus);
    TimeScaleProbe probe{&world.engine};
    world.bus->CupCompleted().Subscribe(&probe, &TimeScaleProbe::OnCupCompleted);
    Feed(2);
    EXPECT_EQ(log.Count("CupCompleted"), 0);
    Feed(1);
    const std::vector<std::string> expected{"BallOnCup", "BallOnCup", "BallOnCup", "CupCompleted"};
    // The third ball is reported as caught before the completion it causes, so a listener to
    // CupCompleted can count on having heard of every ball.
    EXPECT_EQ(log.names, expected);
    // The listener still sees normal speed while the scale is 1.25 afterwards, which fixes the
    // order: listeners first, speed-up second.
    EXPECT_FLOAT_EQ(probe.seen, 1.0f);
    EXPECT_FLOAT_EQ(world.engine.Time().TimeScale(), 1.25f);
    EXPECT_TRUE(gauge->ActiveSelf());
    EXPECT_EQ(completedFx->PlayCount(), 1);
    EXPECT_EQ(cup->StarsGained(), 0);
    // A completed cup keeps catching and never completes twice.
    Feed(5);
    EXPECT_EQ(log.Count("CupCompleted"), 1);
    EXPECT_EQ(log.Count("BallOnCup"), 8);
    // The probe is a local, while the bus belongs to the fixture and outlives it, so the
    // subscription is ended before the probe goes away.
    world.bus->CupCompleted().Unsubscribe(&probe, &TimeScaleProbe::OnCupCompleted);
}

// Here the span between target and three-star score is 4 - 4 = 0, so the usual fraction has no
// divisor. The completing ball gains nothing, and the next one fills the gauge and gives all three
// stars at once.
TEST_F(CupTest, ThreeStarScoreEqualToTargetGainsAllStarsWithTheNextBall) {
    Build(4, 4);
    Feed(4);
    EXPECT_EQ(cup->StarsGained(), 0);
    Feed(1);
    EXPECT_EQ(cup->StarsGained(), 3);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
}

// With a score of 5 under a target of 10 the span is negative. Even 90 balls past the target must
// complete the cup without giving a star.
TEST_F(CupTest, ThreeStarScoreBelowTargetNeverGainsAStar) {
    Build(10, 5);
    Feed(100);
    EXPECT_TRUE(cup->IsCompleted());
    EXPECT_EQ(cup->StarsGained(), 0);
    EXPECT_EQ(ActiveStars(), 0);
}

TEST_F(CupTest, LevelResetEmptiesTheCupAndRestoresNormalSpeed) {
    Build(2, 6);
    // Six balls are (6 - 2) / 4 = 1.0 of the gauge, so the reset starts from a full cup with every
    // star shown.
    Feed(6);
    ASSERT_EQ(cup->StarsGained(), 3);
    ASSERT_FLOAT_EQ(world.engine.Time().TimeScale(), 1.25f);
    cup->LevelReset();
    EXPECT_EQ(label->Text(), "0/2");
    EXPECT_FALSE(gauge->ActiveSelf());
    EXPECT_EQ(ActiveStars(), 0);
    EXPECT_EQ(cup->StarsGained(), 0);
    EXPECT_EQ(cup->BallsInBasket(), 0);
    EXPECT_FALSE(cup->IsCompleted());
    EXPECT_FLOAT_EQ(world.engine.Time().TimeScale(), 1.0f);
    // Stars can be gained again after the reset.
    Feed(6);
    EXPECT_EQ(cup->StarsGained(), 3);
}

TEST_F(CupTest, UntaggedShapeChangesNothing) {
    // With a target of 1, a rock wrongly counted as a ball would complete the cup and show up in
    // the log as well.
    Build(1, 5);
    EventLog log(*world.bus);
    SceneNode& rock = world.Node("Rock");
    auto& shape = rock.AddComponent<Shape2D>();
    world.Frame();
    world.Touch(*cupNode, shape);
    EXPECT_EQ(cup->BallsInBasket(), 0);
    EXPECT_TRUE(rock.ActiveSelf());
    EXPECT_TRUE(log.names.empty());
    EXPECT_EQ(label->Text(), "0/1");
}

} // namespace
} // namespace brimful

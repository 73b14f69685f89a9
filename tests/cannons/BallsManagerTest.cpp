/*
 * Drives the ball registry through the event bus and the object pool, then checks what it holds. A
 * spawned ball is listed, keyed by its node and given a material; a despawned one leaves both
 * containers. A completed cup switches the registry to rainbow materials, while the end of a level
 * empties it and switches back. The fixture wires the registry before a test starts the world, so
 * that balls spawned afterwards find it listening and supplied with materials.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "CannonsTestKit.h"
#include "cannons/BallsManager.h"

namespace brimful {
namespace {

using kit::TestWorld;

class BallsManagerTest : public ::testing::Test {
protected:
    BallsManagerTest() : normal("Normal"), red("Red"), green("Green"), blue("Blue") {
        registry = &world.scene->CreateNode("Registry").AddComponent<BallsManager>();
        registry->m_BallMat = &normal;
        registry->m_RainbowsMat = {&red, &green, &blue};
    }

    Ball& Spawn() { return *world.Pool().Spawn<Ball>(world.ballTemplate); }
    static RenderMaterial* MaterialOf(const Ball& ball) { return ball.m_MeshView->Material(); }

    // Declared before the world so that they are destroyed after it: the mesh views in the scene
    // hold plain pointers to these materials.
    RenderMaterial normal, red, green, blue;
    TestWorld world;
    BallsManager* registry = nullptr;
};

TEST_F(BallsManagerTest, EmptyRegistryIsAtRest) {
    world.Start();
    EXPECT_TRUE(registry->AreBallsStatic());
    EXPECT_EQ(BallsManager::Instance, registry);
}

TEST_F(BallsManagerTest, BallAtSquaredSpeedOfExactlyTheThresholdIsAtRestAndJustAboveIsNot) {
    world.Start();
    Ball& ball = Spawn();
    // The velocity whose squared length is exactly 0.05 in float arithmetic.
    const float x = 0.2f;
    // In floats 0.2 squared plus 0.1 squared may land slightly above 0.05, so y is lowered one
    // representable value at a time until the sum no longer exceeds it. The assertion below then
    // makes sure that the sum hits the threshold exactly and did not step past it.
    float y = 0.1f;
    while (Vec2(x, y).SqrLength() > 0.05f) y = std::nextafter(y, 0.0f);
    ASSERT_EQ(Vec2(x, y).SqrLength(), 0.05f);

    ball.Rb2D().SetVelocity({x, y});
    EXPECT_TRUE(registry->AreBallsStatic());

    // The next float above y is the smallest possible increase, which pins the comparison as "at
    // rest up to and including 0.05".
    ball.Rb2D().SetVelocity({x, std::nextafter(y, 1.0f)});
    EXPECT_FALSE(registry->AreBallsStatic());
}

TEST_F(BallsManagerTest, DyingBallStillCountsUntilItIsBackInThePool) {
    world.Start();
    Ball& ball = Spawn();
    // Without physics switched on the body would stay kinematic, as the template leaves it, and
    // could not go on falling while the ball dies.
    ball.ActivatePhysics();
    ball.Rb2D().SetVelocity({0, -3});

    world.bus->OnDestroyBall(ball.Node());
    // The two waits bracket the delayed return to the pool: the ball is still listed after 0.25 s
    // and gone after 0.55 s. Changing the length of the dying phase beyond those bounds means
    // changing these numbers too.
    world.Run(0.25f);

    EXPECT_EQ(registry->BallsSpawned().size(), 1u);
    EXPECT_FALSE(registry->AreBallsStatic()); // the hidden body keeps falling
    world.Run(0.3f);
    EXPECT_TRUE(registry->BallsSpawned().empty());
    EXPECT_TRUE(registry->AreBallsStatic());
}

TEST_F(BallsManagerTest, BallsAreListedInSpawnOrderKeyedByNodeAndGetTheNormalMaterial) {
    world.Start();
    Ball& a = Spawn();
    Ball& b = Spawn();

    EXPECT_EQ(registry->BallsSpawned(), (std::vector<Ball*>{&a, &b}));
    EXPECT_EQ(registry->GetBallByTransform(a.Node()), &a);
    EXPECT_EQ(registry->GetBallByTransform(b.Node()), &b);
    EXPECT_EQ(MaterialOf(a), &normal);

    // Despawning the older ball shows that the list closes the gap and that the node's key goes
    // along with the list entry.
    world.Pool().Despawn(a.Node());
    EXPECT_EQ(registry->BallsSpawned(), (std::vector<Ball*>{&b}));
    EXPECT_EQ(registry->GetBallByTransform(a.Node()), nullptr);
}

TEST_F(BallsManagerTest, AfterACupCompletesLiveAndNewBallsGetRainbowMaterialsNeverTwiceInARow) {
    world.Start();
    Ball& early = Spawn();

    world.bus->OnCupCompleted();

    EXPECT_TRUE(registry->IsRainbowColors());
    EXPECT_NE(MaterialOf(early), &normal);
    // The live ball's new material counts as the last one handed out, so the first new ball must
    // already differ from it.
    RenderMaterial* previous = MaterialOf(early);
    // Sixty draws make luck an implausible explanation: independent picks among three materials
    // would avoid every repeat with a chance of (2/3)^60, about 3 in 100 billion.
    for (int i = 0; i < 60; ++i) {
        RenderMaterial* picked = MaterialOf(Spawn());
        EXPECT_TRUE(picked == &red || picked == &green || picked == &blue);
        EXPECT_NE(picked, previous) << "ball " << i;
        previous = picked;
    }
}

TEST(BallsManagerEndingTest, EveryLevelEndReturnsAllBallsEmptiesBothContainersAndEndsRainbowMode) {
    const std::vector<std::pair<const char*, std::function<void(EventsManager&)>>> endings{
        {"LevelWon", [](EventsManager& bus) { bus.OnLevelWon(120, 3); }},
        {"LevelLost", [](EventsManager& bus) { bus.OnLevelLost(); }},
        {"LevelRestart", [](EventsManager& bus) { bus.OnLevelRestart(); }},
    };
    // Each ending gets a world of its own, so event counts and rainbow mode cannot leak from one
    // case into the next.
    for (const auto& [name, raise] : endings) {
        SCOPED_TRACE(name);
        TestWorld world;
        world.log.Watch(world.bus->BallDespawned(), "BallDespawned");
        RenderMaterial normal("Normal"), red("Red"), green("Green");
        BallsManager& registry = world.scene->CreateNode("Registry").AddComponent<BallsManager>();
        registry.m_BallMat = &normal;
        registry.m_RainbowsMat = {&red, &green};
        world.Start();
        std::vector<Ball*> balls;
        for (int i = 0; i < 4; ++i) balls.push_back(world.Pool().Spawn<Ball>(world.ballTemplate));
        // This ball now has a delayed return pending, which the level end has to overtake.
        balls[1]->DestroyBall(); // a dying ball goes too
        world.bus->OnCupCompleted();

        raise(*world.bus);

        EXPECT_TRUE(registry.BallsSpawned().empty());
        EXPECT_EQ(registry.BallsByTransformCount(), 0u);
        EXPECT_FALSE(registry.IsRainbowColors());
        // One event for each of the four balls; the dying one is neither skipped nor reported
        // twice.
        EXPECT_EQ(world.log.Count("BallDespawned"), 4);
        for (Ball* ball : balls) EXPECT_FALSE(world.Pool().IsSpawned(ball->Node()));
        // The pool may hand back a ball that wore a rainbow material a moment ago, so this also
        // shows that the material is set anew on every spawn.
        Ball& next = *world.Pool().Spawn<Ball>(world.ballTemplate);
        EXPECT_EQ(next.m_MeshView->Material(), &normal);
        // One second is well past the dying delay. A leftover return would raise a fifth event, or
        // take the new ball away if it reuses the dying ball's node.
        world.Run(1.0f);
        EXPECT_EQ(world.log.Count("BallDespawned"), 4); // the dying ball's own return never fires
        EXPECT_EQ(registry.BallsSpawned(), std::vector<Ball*>{&next});
    }
}

TEST_F(BallsManagerTest, EventsNamingUnregisteredNodesChangeNothing) {
    world.Start();
    Ball& ball = Spawn();
    SceneNode& stranger = world.scene->CreateNode("Stranger");

    // The stranger has no entry in the registry, so both handlers must cope with a failed lookup
    // and leave the real ball listed and visible.
    world.bus->OnBallDespawned(stranger);
    world.bus->OnDestroyBall(stranger);

    EXPECT_EQ(registry->BallsSpawned(), std::vector<Ball*>{&ball});
    EXPECT_EQ(registry->GetBallByTransform(stranger), nullptr);
    EXPECT_TRUE(ball.m_MeshView->Enabled());
}

TEST_F(BallsManagerTest, DestroyBallEventDestroysTheBallOfThatNode) {
    world.Start();
    Ball& ball = Spawn();

    world.bus->OnDestroyBall(ball.Node());

    EXPECT_FALSE(ball.m_MeshView->Enabled());
    EXPECT_EQ(registry->GetBallByTransform(ball.Node()), &ball); // until its own return
}

// The rule against repeats has to give way when there is nothing else to pick. With the same
// material twice, a search for a different one would never end; with an empty list the normal
// material is the fallback. Two balls are spawned per case because only the second can be a
// repeat.
TEST_F(BallsManagerTest, RainbowWithoutTwoDifferentMaterialsHandsOutWhatThereIs) {
    struct Case {
        const char* name;
        std::vector<RenderMaterial*> rainbow;
        RenderMaterial* expected;
    };
    const std::vector<Case> cases{
        {"one material", {&red}, &red},
        {"the same material twice", {&green, &green}, &green},
        {"no material", {}, &normal},
    };
    world.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rainbow mode stays on from the first case onwards, as no level ends in between, so the
        // registry must work with the list as it is now and not with an earlier copy.
        registry->m_RainbowsMat = c.rainbow;
        world.bus->OnCupCompleted();
        EXPECT_EQ(MaterialOf(Spawn()), c.expected);
        EXPECT_EQ(MaterialOf(Spawn()), c.expected);
    }
}

TEST_F(BallsManagerTest, SecondRegistryRemovesItselfAndTheFirstKeepsItsBalls) {
    world.Start();
    Ball& ball = Spawn();

    BallsManager& second = world.scene->CreateNode("Second").AddComponent<BallsManager>();

    // No frame has run since the component was added: in a started scene the duplicate notices the
    // existing instance and removes itself immediately.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(BallsManager::Instance, registry);
    EXPECT_EQ(registry->BallsSpawned(), std::vector<Ball*>{&ball});
}

TEST_F(BallsManagerTest, ARegistryReplacingOneRemovedInTheSameFrameBecomesTheInstanceAndHearsTheBalls) {
    world.Start();
    registry->Destroy(); // still in memory until the end of the frame; it no longer counts

    BallsManager& second = world.scene->CreateNode("Second").AddComponent<BallsManager>();
    second.m_BallMat = &normal;

    EXPECT_FALSE(second.IsDestroyed());
    EXPECT_EQ(BallsManager::Instance, &second);
    world.Frame(); // releases the removed registry
    // Releasing the old registry must not clear the instance pointer, which by now belongs to its
    // successor.
    EXPECT_EQ(BallsManager::Instance, &second);
    Ball& ball = Spawn();
    EXPECT_EQ(second.BallsSpawned(), std::vector<Ball*>{&ball});
}

TEST_F(BallsManagerTest, LookupsStayRightThroughLongRunsOfSpawnsAndDespawnsInAnyOrder) {
    world.Start();
    std::vector<Ball*> live;
    std::vector<Ball*> gone;
    // A fixed seed makes a failing sequence repeatable.
    Random random(7);
    for (int round = 0; round < 6; ++round) {
        while (live.size() < 400) live.push_back(&Spawn());
        // Each round fills up to 400 balls and removes 250, leaving 150, so later rounds spawn 250
        // more among the survivors. Picking victims at random removes keys in an order unrelated
        // to their insertion, which is what strains the node lookup.
        for (int i = 0; i < 250; ++i) {
            const auto at = static_cast<std::size_t>(random.Range(0, static_cast<int>(live.size())));
            gone.push_back(live[at]);
            world.Pool().Despawn(live[at]->Node());
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        }
        ASSERT_EQ(registry->BallsByTransformCount(), live.size());
        for (Ball* ball : live) ASSERT_EQ(registry->GetBallByTransform(ball->Node()), ball);
        for (Ball* ball : gone) {
            if (world.Pool().IsSpawned(ball->Node())) continue; // handed out again since
            ASSERT_EQ(registry->GetBallByTransform(ball->Node()), nullptr);
        }
        gone.clear();
    }
    EXPECT_EQ(registry->BallsSpawned().size(), live.size());
}

} // namespace
} // namespace brimful

/*
 * Exercises the event bus: who hears an event, in what order and with what payload, and what
 * happens when lists change during a raise, a handler throws or threads subscribe at once.
 * Handlers write names into a shared log, which the tests compare with the expected order. The
 * fixture starts a scene with one bus before each test body, while the lifecycle tests build their
 * own scenes, because they depend on when components are enabled and buses refused or destroyed.
 * Those components find the bus through EventsManager::Instance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/EventsManager.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

// A subscriber that writes its name into a shared log whenever one of its handlers runs.
class Probe {
public:
    Probe(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    void OnGameStarted() { m_Log.push_back(m_Name); }
    void OnLevelLost() { m_Log.push_back(m_Name + ".lost"); }
    void OnLevelWon(int score, int stars) {
        m_Log.push_back(m_Name + ":" + std::to_string(score) + "/" + std::to_string(stars));
    }

private:
    // Held by reference, so the log must outlive the probe, and several probes can record one
    // common order.
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

// Has no behaviour; it shares a node with a bus so a test can tell removing the bus component from
// removing the whole node.
class Marker : public Component {
    BRIMFUL_COMPONENT(Marker)
};

// Subscribes to GameStarted while enabled, like every game component.
class EnabledListener : public Component {
    BRIMFUL_COMPONENT(EnabledListener)
public:
    EnabledListener(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    void OnGameStarted() { m_Log.push_back(m_Name); }

protected:
    void OnEnabled() override {
        // Instance is dereferenced without a check, so a bus has to exist before the first
        // listener is enabled. Each enabling places the component at the end of the list.
        EventsManager::Instance->GameStarted().Subscribe(this, &EnabledListener::OnGameStarted);
    }
    void OnDisabled() override {
        // Must name the same object and handler as the subscription, since a pair that differs in
        // either is ignored.
        EventsManager::Instance->GameStarted().Unsubscribe(this, &EnabledListener::OnGameStarted);
    }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

class EventsManagerTest : public ::testing::Test {
protected:
    EventsManagerTest() : m_Scene(m_Engine, "bus") {
        m_Bus = &m_Scene.CreateNode("bus").AddComponent<EventsManager>();
        m_Scene.Start();
    }

    std::vector<std::string> RaiseGameStarted() {
        // Clearing first makes the result cover this raise alone.
        m_Log.clear();
        m_Bus->OnGameStarted();
        return m_Log;
    }

    Engine m_Engine;
    Scene m_Scene;
    EventsManager* m_Bus = nullptr;
    std::vector<std::string> m_Log;
    // Declared after m_Log, so the probes are destroyed before the log they refer to.
    Probe m_A{m_Log, "a"};
    Probe m_B{m_Log, "b"};
    Probe m_C{m_Log, "c"};
};

using Strings = std::vector<std::string>;

TEST_F(EventsManagerTest, RaisingEventsNobodyHearsDoesNothingAndHoldsNoList) {
    SceneNode& ball = m_Scene.CreateNode("ball");
    m_Bus->OnGameStarted();
    m_Bus->OnLevelWon(1, 2);
    m_Bus->OnLevelLost();
    m_Bus->OnLevelRestart();
    m_Bus->OnGoNextLevel();
    m_Bus->OnCoinsChanged();
    m_Bus->OnAddToScore(3);
    m_Bus->OnSubToScore(3);
    m_Bus->OnInputBegan({1, 2, 0});
    m_Bus->OnInputContinued({1, 2, 0});
    m_Bus->OnInputEnd({1, 2, 0});
    m_Bus->OnInputStationary({1, 2, 0});
    m_Bus->OnBallDespawned(ball);
    m_Bus->OnBallOnCup();
    m_Bus->OnStartShootingCannon();
    m_Bus->OnStopShootingCannon();
    m_Bus->OnDestroyBall(ball);
    m_Bus->OnCupCompleted();
    m_Bus->OnAllCupsCompleted();
    m_Bus->OnUndoDrawing();
    m_Bus->OnLineDrawed();
    m_Bus->OnCannonShooterShooting();
    m_Bus->OnCannonShooterStoppedShooting();
    EXPECT_FALSE(m_Bus->GameStarted().HoldsList());
    EXPECT_FALSE(m_Bus->LevelWon().HoldsList());
    EXPECT_FALSE(m_Bus->InputMoved().HoldsList());
    EXPECT_FALSE(m_Bus->CannonShooterStoppedShooting().HoldsList());
}

TEST_F(EventsManagerTest, HandlersRunInSubscriptionOrderWithTheSamePayload) {
    // The order b, a, c follows neither the names nor the order of the members, so a sorted list
    // would fail here.
    m_Bus->LevelWon().Subscribe(&m_B, &Probe::OnLevelWon);
    m_Bus->LevelWon().Subscribe(&m_A, &Probe::OnLevelWon);
    m_Bus->LevelWon().Subscribe(&m_C, &Probe::OnLevelWon);
    m_Bus->OnLevelWon(120, 3);
    EXPECT_EQ(m_Log, (Strings{"b:120/3", "a:120/3", "c:120/3"}));
}

TEST_F(EventsManagerTest, SamePairTwiceRunsTwiceAndOneUnsubscribeRemovesTheLaterOne) {
    auto& channel = m_Bus->GameStarted();
    channel.Subscribe(&m_A, &Probe::OnGameStarted);
    channel.Subscribe(&m_B, &Probe::OnGameStarted);
    channel.Subscribe(&m_A, &Probe::OnGameStarted);
    EXPECT_EQ(RaiseGameStarted(), (Strings{"a", "b", "a"}));

    // Removes the last matching entry: a, b, a becomes a, b. Taking the first match instead would
    // leave b, a.
    channel.Unsubscribe(&m_A, &Probe::OnGameStarted);
    EXPECT_EQ(RaiseGameStarted(), (Strings{"a", "b"}));
    channel.Unsubscribe(&m_A, &Probe::OnGameStarted);
    EXPECT_EQ(RaiseGameStarted(), (Strings{"b"}));
    channel.Unsubscribe(&m_B, &Probe::OnGameStarted);
    EXPECT_TRUE(RaiseGameStarted().empty());
    // Losing the last subscriber also drops the list, which a count of zero alone would not show.
    EXPECT_FALSE(channel.HoldsList());
}

TEST_F(EventsManagerTest, UnsubscribingAnUnknownPairChangesNothing) {
    auto& channel = m_Bus->GameStarted();
    channel.Unsubscribe(&m_A, &Probe::OnGameStarted);
    EXPECT_FALSE(channel.HoldsList());

    channel.Subscribe(&m_A, &Probe::OnGameStarted);
    channel.Unsubscribe(&m_B, &Probe::OnGameStarted); // other object, same handler
    channel.Unsubscribe(&m_A, &Probe::OnLevelLost);   // same object, other handler
    EXPECT_EQ(channel.SubscriberCount(), 1u);
    EXPECT_EQ(RaiseGameStarted(), (Strings{"a"}));
    // A list of another event is not touched by an unsubscription here.
    m_Bus->LevelLost().Subscribe(&m_A, &Probe::OnLevelLost);
    channel.Unsubscribe(&m_A, &Probe::OnGameStarted);
    EXPECT_FALSE(channel.HoldsList());
    EXPECT_EQ(m_Bus->LevelLost().SubscriberCount(), 1u);
}

// Changes the GameStarted list from inside a raise.
class Rewirer {
public:
    Rewirer(EventsManager& bus, Probe& victim, Probe& newcomer)
        : m_Bus(bus), m_Victim(victim), m_Newcomer(newcomer) {}
    void OnGameStarted() {
        // Without the flag every later raise would subscribe m_Newcomer once more.
        if (m_Done) return;
        m_Done = true;
        m_Bus.GameStarted().Unsubscribe(&m_Victim, &Probe::OnGameStarted);
        m_Bus.GameStarted().Subscribe(&m_Newcomer, &Probe::OnGameStarted);
    }

private:
    EventsManager& m_Bus;
    Probe& m_Victim;
    Probe& m_Newcomer;
    bool m_Done = false;
};

// The list starts as a, rewirer, b. The first raise still calls b, although it was unsubscribed
// midway, and does not call c; the second walks a, rewirer, c. The rewirer itself logs nothing. A
// subscriber removed during a raise can therefore still be called until that raise ends, so it has
// to stay alive that long.
TEST_F(EventsManagerTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Rewirer rewirer(*m_Bus, m_B, m_C);
    m_Bus->GameStarted().Subscribe(&m_A, &Probe::OnGameStarted);
    m_Bus->GameStarted().Subscribe(&rewirer, &Rewirer::OnGameStarted);
    m_Bus->GameStarted().Subscribe(&m_B, &Probe::OnGameStarted);
    EXPECT_EQ(RaiseGameStarted(), (Strings{"a", "b"}));
    EXPECT_EQ(RaiseGameStarted(), (Strings{"a", "c"}));
}

class Thrower {
public:
    void OnGameStarted() { throw std::runtime_error("handler failed"); }
};

// The exception passes through the raise to the caller: a has run, b after the thrower is skipped,
// and all three subscriptions remain.
TEST_F(EventsManagerTest, AFailingHandlerStopsTheRaiseAndReachesTheRaiser) {
    Thrower thrower;
    m_Bus->GameStarted().Subscribe(&m_A, &Probe::OnGameStarted);
    m_Bus->GameStarted().Subscribe(&thrower, &Thrower::OnGameStarted);
    m_Bus->GameStarted().Subscribe(&m_B, &Probe::OnGameStarted);
    EXPECT_THROW(m_Bus->OnGameStarted(), std::runtime_error);
    EXPECT_EQ(m_Log, (Strings{"a"}));
    EXPECT_EQ(m_Bus->GameStarted().SubscriberCount(), 3u);
}

// Each thread handles its own slice of probes, so thread 2 takes 600 to 899 out of 1200. As no
// pair is shared between threads, a wrong count points to the channel losing an update. No event
// is raised, so the threads do not touch the unguarded m_Log.
TEST_F(EventsManagerTest, ConcurrentChangesOfOneEventLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 300;
    std::vector<std::unique_ptr<Probe>> probes;
    for (int i = 0; i < kThreads * kPerThread; ++i) probes.push_back(std::make_unique<Probe>(m_Log, "p"));
    auto run = [&](bool subscribe) {
        std::vector<std::thread> threads;
        // t is copied into the lambda because the loop changes it while threads run; the rest is
        // captured by reference and lives until the joins.
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    Probe* p = probes[static_cast<std::size_t>(t * kPerThread + i)].get();
                    if (subscribe)
                        m_Bus->GameStarted().Subscribe(p, &Probe::OnGameStarted);
                    else
                        m_Bus->GameStarted().Unsubscribe(p, &Probe::OnGameStarted);
                }
            });
        for (auto& th : threads) th.join();
    };
    run(true);
    EXPECT_EQ(m_Bus->GameStarted().SubscriberCount(), static_cast<std::size_t>(kThreads * kPerThread));
    run(false);
    EXPECT_FALSE(m_Bus->GameStarted().HoldsList());
}

// Enabling follows the hierarchy, not creation: third is made last but is a child of first, so it
// comes before second.
TEST(EventsManagerLifecycleTest, ComponentsHearAnEventInTheOrderTheyWereEnabled) {
    Engine engine;
    Scene scene(engine, "order");
    std::vector<std::string> log;
    scene.CreateNode("bus").AddComponent<EventsManager>();
    SceneNode& first = scene.CreateNode("first");
    first.AddComponent<EnabledListener>(log, "first");
    SceneNode& second = scene.CreateNode("second");
    second.AddComponent<EnabledListener>(log, "second");
    scene.CreateNode("third", &first).AddComponent<EnabledListener>(log, "third");
    scene.Start();
    EventsManager::Instance->OnGameStarted();
    EXPECT_EQ(log, (Strings{"first", "third", "second"}));

    // Re-enabling moves a component to the end of the list; a disabled one hears nothing.
    log.clear();
    // Takes third down with its parent, so the next raise logs second alone. Reactivation appends
    // first and then third behind second.
    first.SetActive(false);
    EventsManager::Instance->OnGameStarted();
    first.SetActive(true);
    EventsManager::Instance->OnGameStarted();
    EXPECT_EQ(log, (Strings{"second", "second", "first", "third"}));
}

// Covers a second bus added before the scene starts and another added while it runs. In both cases
// the earlier bus stays as Instance and just the newcomer's component is destroyed.
TEST(EventsManagerLifecycleTest, ASecondBusRemovesOnlyItselfAndTheFirstKeepsItsSubscriptions) {
    Engine engine;
    Scene scene(engine, "two buses");
    std::vector<std::string> log;
    Probe probe(log, "probe");
    EventsManager& first = scene.CreateNode("bus").AddComponent<EventsManager>();
    SceneNode& other = scene.CreateNode("other");
    Marker& marker = other.AddComponent<Marker>();
    EventsManager& early = other.AddComponent<EventsManager>();
    scene.Start();
    EXPECT_EQ(EventsManager::Instance, &first);
    // The reference is still readable because a destroyed component keeps its memory until the
    // frame that releases it.
    EXPECT_TRUE(early.IsDestroyed());

    // Subscribed before the late bus arrives, so the last raise shows that the arrival left the
    // existing list alone.
    first.GameStarted().Subscribe(&probe, &Probe::OnGameStarted);
    EventsManager& late = scene.CreateNode("late").AddComponent<EventsManager>();
    EXPECT_TRUE(late.IsDestroyed());
    engine.Time().BeginFrame(1.0f / 60);
    scene.Frame(); // releases the removed components

    EXPECT_EQ(EventsManager::Instance, &first);
    EXPECT_EQ(other.GetComponent<Marker>(), &marker);
    EXPECT_EQ(other.GetComponent<EventsManager>(), nullptr);
    EventsManager::Instance->OnGameStarted();
    EXPECT_EQ(log, (Strings{"probe"}));
}

TEST(EventsManagerLifecycleTest, ADestroyedBusCountsAsAbsent) {
    Engine engine;
    Scene scene(engine, "replaced bus");
    EventsManager& first = scene.CreateNode("bus").AddComponent<EventsManager>();
    scene.Start();
    first.Destroy();
    // The first bus is still in memory until the end of the frame; it no longer counts.
    EventsManager& second = scene.CreateNode("bus2").AddComponent<EventsManager>();
    EXPECT_FALSE(second.IsDestroyed());
    EXPECT_EQ(EventsManager::Instance, &second);
    engine.Time().BeginFrame(1.0f / 60);
    // Frees the first bus while Instance already points to the second; its cleanup must not clear
    // Instance.
    scene.Frame();
    EXPECT_EQ(EventsManager::Instance, &second);
}

} // namespace
} // namespace brimful

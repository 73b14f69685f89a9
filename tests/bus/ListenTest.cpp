/*
 * Verifies that subscriptions end with whoever made them. Components subscribe through Listen,
 * which lasts until they are disabled, or ListenUntilDestroyed, which outlasts disabling; an
 * object that is not a component keeps a Subscriptions member instead. The component tests raise
 * events on the fixture's bus and look at the log and the subscriber list after a listener leaves
 * in different ways. The remaining tests use a bare channel to cover both orders of destruction
 * and repeated release.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventsManager.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Subscriptions.h"

namespace brimful {
namespace {

using Strings = std::vector<std::string>;

// Listens while enabled and has no OnDisabled of its own: the base must let go for it.
class Listener : public Component {
    BRIMFUL_COMPONENT(Listener)
public:
    Listener(Strings& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    void OnGameStarted() { m_Log.push_back(m_Name); }
    void OnLevelWon(int score, int) { m_Log.push_back(m_Name + ":" + std::to_string(score)); }

protected:
    void OnEnabled() override {
        Listen(EventsManager::Instance->GameStarted(), &Listener::OnGameStarted);
        Listen(EventsManager::Instance->LevelWon(), &Listener::OnLevelWon);
    }

private:
    Strings& m_Log;
    std::string m_Name;
};

// Listens from its first activation until it is destroyed, disabled or not.
class LongListener : public Component {
    BRIMFUL_COMPONENT(LongListener)
public:
    explicit LongListener(Strings& log) : m_Log(log) {}
    void OnGameStarted() { m_Log.push_back("long"); }

protected:
    void OnFirstActivated() override {
        // Made here and not in OnEnabled, so it does not follow the enable and disable cycle.
        ListenUntilDestroyed(EventsManager::Instance->GameStarted(), &LongListener::OnGameStarted);
    }

private:
    Strings& m_Log;
};

// Leaves starting the scene to each test, since some need listeners present at the start and
// others add them to a running scene.
class ListenTest : public ::testing::Test {
protected:
    ListenTest() : m_Scene(m_Engine, "listen") {
        m_Bus = &m_Scene.CreateNode("bus").AddComponent<EventsManager>();
    }

    Strings Raise() {
        m_Log.clear();
        m_Bus->OnGameStarted();
        return m_Log;
    }
    void Frame() {
        m_Engine.Time().BeginFrame(1.0f / 60);
        m_Scene.Frame();
    }

    Engine m_Engine;
    Scene m_Scene;
    EventsManager* m_Bus = nullptr;
    Strings m_Log;
};

TEST_F(ListenTest, HandlersHearEventsInTheOrderTheirComponentsWereEnabled) {
    m_Scene.CreateNode("b").AddComponent<Listener>(m_Log, "b");
    m_Scene.CreateNode("a").AddComponent<Listener>(m_Log, "a");
    m_Scene.Start();
    EXPECT_EQ(Raise(), (Strings{"b", "a"}));
    m_Log.clear();
    m_Bus->OnLevelWon(7, 1);
    EXPECT_EQ(m_Log, (Strings{"b:7", "a:7"}));
}

TEST_F(ListenTest, ADisabledListenerHearsNothingAndListensOnceWhenEnabledAgain) {
    Listener& listener = m_Scene.CreateNode("l").AddComponent<Listener>(m_Log, "l");
    m_Scene.Start();
    listener.SetEnabled(false);
    EXPECT_TRUE(Raise().empty());
    EXPECT_FALSE(m_Bus->GameStarted().HoldsList());
    // Subscriptions go 1, 0, 1 over these three calls; if a disable left one behind, the log would
    // hold l more than once.
    listener.SetEnabled(true);
    listener.SetEnabled(false);
    listener.SetEnabled(true);
    EXPECT_EQ(Raise(), (Strings{"l"}));
}

TEST_F(ListenTest, ADestroyedListenerIsNeverCalledAgain) {
    // Each way a listener leaves: its component removed, its node deactivated, its node destroyed.
    struct Case {
        const char* name;
        void (*leave)(Listener&);
    };
    const Case cases[] = {
        {"component destroyed", [](Listener& l) { l.Destroy(); }},
        {"node deactivated", [](Listener& l) { l.Node().SetActive(false); }},
        {"node destroyed", [](Listener& l) { l.GetScene().DestroyNode(l.Node()); }},
    };
    // Started before the loop, so listeners added to the running scene subscribe at once, without
    // a frame in between.
    m_Scene.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Listener& stays = m_Scene.CreateNode("stays").AddComponent<Listener>(m_Log, "stays");
        Listener& leaves = m_Scene.CreateNode("leaves").AddComponent<Listener>(m_Log, "leaves");
        EXPECT_EQ(Raise(), (Strings{"stays", "leaves"}));
        c.leave(leaves);
        Frame(); // frees what was destroyed
        // Only the leaving entry may go; stays sits on the same channel with the same handler and
        // differs just by object.
        EXPECT_EQ(Raise(), (Strings{"stays"}));
        // Empties the channel for the next case. The deactivated node is still in the scene then,
        // yet contributes no subscription.
        m_Scene.DestroyNode(stays.Node());
        Frame();
        EXPECT_EQ(m_Bus->GameStarted().SubscriberCount(), 0u);
    }
}

TEST_F(ListenTest, ALongListenerKeepsListeningWhileDisabledUntilDestroyed) {
    LongListener& listener = m_Scene.CreateNode("long").AddComponent<LongListener>(m_Log);
    m_Scene.Start();
    Frame(); // first activation
    listener.SetEnabled(false);
    EXPECT_EQ(Raise(), (Strings{"long"}));
    listener.Destroy();
    Frame();
    EXPECT_TRUE(Raise().empty());
    EXPECT_FALSE(m_Bus->GameStarted().HoldsList());
}

TEST_F(ListenTest, ASceneGoingAwayLeavesNoListenerOnABusThatOutlivesIt) {
    m_Scene.Start();
    {
        // Belongs to a different scene than the bus, so its listeners die while the bus, reached
        // through Instance, lives on. Without removal the raise after the block would call freed
        // components.
        Scene other(m_Engine, "other");
        other.CreateNode("l").AddComponent<Listener>(m_Log, "gone");
        other.CreateNode("long").AddComponent<LongListener>(m_Log);
        other.Start();
        m_Engine.Time().BeginFrame(1.0f / 60);
        other.Frame();
        EXPECT_EQ(Raise(), (Strings{"gone", "long"}));
    }
    EXPECT_TRUE(Raise().empty());
    EXPECT_FALSE(m_Bus->GameStarted().HoldsList());
}

// A subscriber that is not a component holds its subscriptions itself.
class Owner {
public:
    Owner(EventChannel<>& channel, int& calls) : m_Calls(calls) {
        // The delegate captures this, so an Owner must stay at one address for as long as the
        // subscription lasts.
        m_Subscriptions.Add(channel, Delegate<void()>([this] { ++m_Calls; }));
    }

private:
    int& m_Calls;
    // Its destructor removes the handler, so none that points to this object is left on the
    // channel.
    Subscriptions m_Subscriptions;
};

TEST(SubscriptionsTest, AnOwnerGoingFirstTakesItsHandlerOffTheChannel) {
    EventChannel<> channel;
    int calls = 0;
    { Owner owner(channel, calls); }
    EXPECT_EQ(channel.SubscriberCount(), 0u);
    EXPECT_EQ(calls, 0);
}

TEST(SubscriptionsTest, AChannelGoingFirstLeavesNothingToUndo) {
    int calls = 0;
    // Kept on the heap so that reset can end the channel before the Subscriptions object.
    auto channel = std::make_unique<EventChannel<>>();
    Subscriptions subscriptions;
    subscriptions.Add(*channel, Delegate<void()>([&calls] { ++calls; }));
    channel.reset();
    subscriptions.Release(); // would touch the freed channel (the sanitizer build sees it)
    EXPECT_TRUE(subscriptions.Empty());
}

// The three entries are equal and the channel removes the latest match, so releasing two leaves
// the foreign one: 3 becomes 1. A release that removed every equal handler would end at 0.
TEST(SubscriptionsTest, ReleaseTakesOffOnlyWhatItAddedNewestFirst) {
    EventChannel<int> channel;
    Strings log;
    struct Probe {
        Strings* log;
        void On(int v) { log->push_back(std::to_string(v)); }
    } probe{&log};
    const auto handler = Delegate<void(int)>::Bind(&probe, &Probe::On);
    channel.Subscribe(handler); // someone else's subscription of the same handler
    Subscriptions subscriptions;
    subscriptions.Add(channel, handler);
    subscriptions.Add(channel, handler);
    EXPECT_EQ(channel.SubscriberCount(), 3u);
    subscriptions.Release();
    EXPECT_EQ(channel.SubscriberCount(), 1u);
    subscriptions.Release(); // twice changes nothing
    EXPECT_EQ(channel.SubscriberCount(), 1u);
}

} // namespace
} // namespace brimful

/*
 * Pins down the order in which a scene calls its components' hooks, and when nodes and components
 * come and go. The components append "name.event" strings to one log owned by the fixture; a test
 * acts on the scene, then compares the log with the exact sequence it expects. Reading the log
 * also empties it, so an expectation covers just what happened since the previous one. The last
 * test leaves the log aside and checks the order in which component searches return their results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

using Strings = std::vector<std::string>;

// Writes each lifecycle call it gets into a shared log.
class Recorder : public Component {
    BRIMFUL_COMPONENT(Recorder)
public:
    Recorder(Strings& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}

protected:
    void OnCreated() override { Write("created"); }
    void OnEnabled() override { Write("enabled"); }
    void OnFirstActivated() override { Write("first"); }
    void OnDisabled() override { Write("disabled"); }
    void OnDestroyed() override { Write("destroyed"); }
    void OnFrame() override { Write("frame"); }
    bool RunsPerFrame() const override { return true; }

    // An entry is the name, a dot and the event, so "a1" and "created" give "a1.created", the form
    // the tests compare with.
    void Write(const char* what) { m_Log.push_back(m_Name + "." + what); }

private:
    Strings& m_Log;
    std::string m_Name;
};

// Removes itself the moment it is created.
class SelfRemover : public Recorder {
    BRIMFUL_COMPONENT(SelfRemover)
public:
    using Recorder::Recorder;

protected:
    // The base call comes first so that the log holds the creation before anything the removal
    // causes.
    void OnCreated() override {
        Recorder::OnCreated();
        Destroy();
    }
};

class SceneLifecycleTest : public ::testing::Test {
protected:
    // One frame; returns what it logged.
    Strings Frame() {
        // Drops whatever was logged between frames, so a test that cares about those entries has
        // to call Take() before Frame().
        m_Log.clear();
        // The step is a fixed 1/60, given before the scene runs, so the results do not depend on
        // the real clock.
        m_Engine.Time().BeginFrame(1.0f / 60);
        m_Scene.Frame();
        return Take();
    }
    Strings Take() {
        Strings out = m_Log;
        m_Log.clear();
        return out;
    }

    Strings m_Log; // outlives the scene, whose components write into it until they go
    // The scene is built from the engine and so is declared after it. Members are destroyed in
    // reverse order: the scene first, then the engine, then the log.
    Engine m_Engine;
    Scene m_Scene{m_Engine, "test"};
};

TEST_F(SceneLifecycleTest, CreatedAndEnabledRunPerComponentInTreeOrderThenFirstActivationThenFrames) {
    SceneNode& a = m_Scene.CreateNode("a");
    a.AddComponent<Recorder>(m_Log, "a1");
    a.AddComponent<Recorder>(m_Log, "a2");
    m_Scene.CreateNode("b", &a).AddComponent<Recorder>(m_Log, "b");
    m_Scene.CreateNode("c").AddComponent<Recorder>(m_Log, "c");
    EXPECT_TRUE(m_Log.empty()) << "nothing runs before the scene starts";
    m_Scene.Start();
    // Creating and enabling alternate per component: a1 is already enabled when a2 is created.
    // OnCreated therefore cannot count on later components having been created.
    EXPECT_EQ(Take(), (Strings{"a1.created", "a1.enabled", "a2.created", "a2.enabled", "b.created",
                               "b.enabled", "c.created", "c.enabled"}));
    // First activation waits for the first frame after the start, and all four of these calls come
    // before any component's OnFrame.
    EXPECT_EQ(Frame(), (Strings{"a1.first", "a2.first", "b.first", "c.first", "a1.frame", "a2.frame",
                                "b.frame", "c.frame"}));
    EXPECT_EQ(Frame(), (Strings{"a1.frame", "a2.frame", "b.frame", "c.frame"}));
}

TEST_F(SceneLifecycleTest, AComponentAddedToARunningSceneStartsAtOnceAndIsFirstActivatedNextFrame) {
    SceneNode& node = m_Scene.CreateNode("node");
    m_Scene.Start();
    // The scene is already running, so created and enabled are logged before AddComponent returns;
    // no frame is needed in between.
    node.AddComponent<Recorder>(m_Log, "late");
    EXPECT_EQ(Take(), (Strings{"late.created", "late.enabled"}));
    EXPECT_EQ(Frame(), (Strings{"late.first", "late.frame"}));
}

TEST_F(SceneLifecycleTest, ComponentsEnabledLaterRunPerFrameLater) {
    SceneNode& node = m_Scene.CreateNode("node");
    Recorder& a = node.AddComponent<Recorder>(m_Log, "a");
    // Disabled before the start: the component is still created with the others, but enabling and
    // first activation wait until it is switched on.
    a.SetEnabled(false);
    node.AddComponent<Recorder>(m_Log, "b");
    m_Scene.Start();
    EXPECT_EQ(Take(), (Strings{"a.created", "b.created", "b.enabled"}));
    EXPECT_EQ(Frame(), (Strings{"b.first", "b.frame"}));
    a.SetEnabled(true);
    EXPECT_EQ(Take(), (Strings{"a.enabled"}));
    // Although a precedes b in the tree, its frame call now comes second: frame calls follow the
    // order of enabling. Its first activation still comes before every frame call.
    EXPECT_EQ(Frame(), (Strings{"a.first", "b.frame", "a.frame"}));
}

TEST_F(SceneLifecycleTest, DeactivatingAParentDisablesEverythingBelowAndEndsTheirRoutines) {
    SceneNode& parent = m_Scene.CreateNode("parent");
    SceneNode& child = m_Scene.CreateNode("child", &parent);
    parent.AddComponent<Recorder>(m_Log, "p");
    Recorder& c = child.AddComponent<Recorder>(m_Log, "c");
    m_Scene.Start();
    // Uses up the first activations, so that the later logs show only what switching the parent
    // off and on causes.
    Frame();
    int steps = 0;
    // Each step asks to be resumed one frame later, so the routine would go on counting until
    // something ends it.
    c.StartRoutine([&steps](int&) {
        ++steps;
        return Wait::Frames(1);
    });
    Frame();
    // Only one frame has run since the routine was started, yet there are two steps: the first
    // does not cost a frame.
    EXPECT_EQ(steps, 2);

    m_Log.clear();
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Strings{"p.disabled", "c.disabled"}));
    // The child keeps its own flag and is inactive only because of its parent. That is why
    // switching the parent back on is enough to bring both back.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(steps, 2);

    // Coming back enables them again, but they are not created or first activated a second time and
    // the ended routine stays ended.
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Strings{"p.enabled", "c.enabled"}));
    EXPECT_EQ(Frame(), (Strings{"p.frame", "c.frame"}));
    EXPECT_EQ(steps, 2);
}

TEST_F(SceneLifecycleTest, AComponentThatRemovesItselfWhenCreatedIsNeverEnabled) {
    SceneNode& node = m_Scene.CreateNode("node");
    node.AddComponent<SelfRemover>(m_Log, "early");
    m_Scene.Start();
    node.AddComponent<SelfRemover>(m_Log, "late");
    // The early one goes during Start() and the late one while it is being added, neither waiting
    // for a frame. There is no "disabled" entry because neither was ever enabled.
    EXPECT_EQ(Take(), (Strings{"early.created", "early.destroyed", "late.created", "late.destroyed"}));
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(node.Components().empty());
}

TEST_F(SceneLifecycleTest, ACreatedSceneGoesAwayNewestComponentFirst) {
    {
        // Lives in an inner block so that its destructor has finished before the log is checked.
        Scene scene(m_Engine, "short");
        scene.CreateNode("a").AddComponent<Recorder>(m_Log, "a");
        scene.CreateNode("b").AddComponent<Recorder>(m_Log, "b");
        scene.Start();
        m_Log.clear();
    }
    // Teardown makes two passes, both newest first: every component is disabled before the first
    // one is destroyed, so OnDisabled still finds the others alive.
    EXPECT_EQ(m_Log, (Strings{"b.disabled", "a.disabled", "b.destroyed", "a.destroyed"}));
}

TEST_F(SceneLifecycleTest, DestroyingANodeRemovesItsSubtreeAtTheEndOfTheFrame) {
    SceneNode& keep = m_Scene.CreateNode("keep");
    SceneNode& gone = m_Scene.CreateNode("gone");
    SceneNode& child = m_Scene.CreateNode("child", &gone);
    child.AddComponent<Recorder>(m_Log, "c");
    m_Scene.Start();
    Frame();
    m_Log.clear();
    m_Scene.DestroyNode(gone);
    m_Scene.DestroyNode(child); // asking for a node that goes with its parent is harmless
    m_Scene.DestroyNode(gone);
    // Disabling happens at once, and only once in spite of the repeated requests.
    EXPECT_EQ(Take(), (Strings{"c.disabled"}));
    // The entry "c.frame" is absent: a component waiting to be destroyed gets no further frame
    // call.
    EXPECT_EQ(Frame(), (Strings{"c.destroyed"}));
    EXPECT_EQ(m_Scene.Roots(), (std::vector<SceneNode*>{&keep}));
    EXPECT_EQ(m_Scene.FindPath("gone/child"), nullptr);
}

// The ids are numbered in the tree order the searches should give, so a wrong order shows up
// directly in the compared lists.
class Item : public Component {
    BRIMFUL_COMPONENT(Item)
public:
    explicit Item(int id) : m_Id(id) {}
    int m_Id;
};

TEST_F(SceneLifecycleTest, CollectingComponentsUnderANodeIncludesInactiveOnesInTreeOrder) {
    SceneNode& root = m_Scene.CreateNode("root");
    root.AddComponent<Item>(1);
    SceneNode& hidden = m_Scene.CreateNode("hidden", &root);
    hidden.AddComponent<Item>(2);
    hidden.SetActive(false);
    SceneNode& deep = m_Scene.CreateNode("deep", &hidden);
    deep.AddComponent<Item>(3);
    // Off in two ways, by its own flag and by the inactive node above it, and still expected in
    // the results.
    deep.AddComponent<Item>(4).SetEnabled(false);
    m_Scene.CreateNode("last", &root).AddComponent<Item>(5);
    m_Scene.CreateNode("other").AddComponent<Item>(6);
    m_Scene.Start();

    auto ids = [](const std::vector<Item*>& items) {
        std::vector<int> out;
        for (const Item* i : items) out.push_back(i->m_Id);
        return out;
    };
    std::vector<Item*> under;
    root.GetComponentsInChildren(under);
    // The walk goes depth first: everything below "hidden" (2, 3, 4) comes before its sibling
    // "last" (5). Item 6 sits under another root and is left out.
    EXPECT_EQ(ids(under), (std::vector<int>{1, 2, 3, 4, 5}));
    std::vector<Item*> all;
    m_Scene.FindComponents(all);
    EXPECT_EQ(ids(all), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The search begins at the node itself, so it finds item 2 there before item 3 further down.
    EXPECT_EQ(hidden.GetComponentInChildren<Item>()->m_Id, 2);
    EXPECT_EQ(m_Scene.FindPath("root/hidden/deep"), &deep);
}

} // namespace
} // namespace brimful

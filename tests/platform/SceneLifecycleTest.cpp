#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

std::vector<std::string> g_Log;

class Recorder : public Component {
    BRIMFUL_COMPONENT(Recorder)
public:
    explicit Recorder(std::string name) : m_Name(std::move(name)) {}

protected:
    void OnCreated() override { g_Log.push_back(m_Name + ".created"); }
    void OnEnabled() override { g_Log.push_back(m_Name + ".enabled"); }
    void OnFirstActivated() override { g_Log.push_back(m_Name + ".first"); }
    void OnDisabled() override { g_Log.push_back(m_Name + ".disabled"); }
    void OnFrame() override { g_Log.push_back(m_Name + ".frame"); }
    bool RunsPerFrame() const override { return true; }

private:
    std::string m_Name;
};

TEST(SceneLifecycleTest, CreatedAndEnabledRunPerComponentThenFirstActivationThenFrames) {
    g_Log.clear();
    Engine engine;
    Scene scene(engine, "test");
    SceneNode& a = scene.CreateNode("a");
    a.AddComponent<Recorder>("a");
    SceneNode& b = scene.CreateNode("b", &a);
    b.AddComponent<Recorder>("b");
    scene.Start();
    scene.Frame();
    const std::vector<std::string> expected{"a.created", "a.enabled", "b.created", "b.enabled",
                                            "a.first",   "b.first",   "a.frame",   "b.frame"};
    EXPECT_EQ(g_Log, expected);
}

TEST(SceneLifecycleTest, DeactivatingAParentDisablesChildrenAndEndsTheirRoutines) {
    g_Log.clear();
    Engine engine;
    Scene scene(engine, "test");
    SceneNode& parent = scene.CreateNode("parent");
    SceneNode& child = scene.CreateNode("child", &parent);
    Recorder& r = child.AddComponent<Recorder>("c");
    scene.Start();
    int steps = 0;
    r.StartRoutine([&steps](int&) {
        ++steps;
        return Wait::Frames(1);
    });
    EXPECT_EQ(steps, 1);
    engine.Time().BeginFrame(1.0f / 60);
    scene.Frame();
    EXPECT_EQ(steps, 2);
    g_Log.clear();
    parent.SetActive(false);
    EXPECT_EQ(g_Log, std::vector<std::string>{"c.disabled"});
    EXPECT_FALSE(child.ActiveInHierarchy());
    scene.Frame();
    EXPECT_EQ(steps, 2);
}

} // namespace
} // namespace brimful

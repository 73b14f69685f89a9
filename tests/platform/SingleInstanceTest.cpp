/*
 * Checks that at most one live component of a kind is reachable through its SingleInstance.
 * Registry registers itself when created and unregisters in its destructor; the tests make a
 * second one beside a live first, then one after the first was destroyed. The registration is
 * static and outlives each test's scene, so it has to be empty again once the scene is gone.
 */
#include <gtest/gtest.h>

#include "platform/Contract.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SingleInstance.h"

namespace brimful {
namespace {

class Registry : public Component {
    BRIMFUL_COMPONENT(Registry)
public:
    static SingleInstance<Registry> Instance;
    ~Registry() override { Instance.Unregister(*this); }
    int value = 0;

protected:
    void OnCreated() override { Instance.Register(*this); }
};
SingleInstance<Registry> Registry::Instance;

class SingleInstanceTest : public ::testing::Test {
protected:
    void Frame() {
        engine.Time().BeginFrame(1.0f / 60);
        scene->Frame();
    }
    Engine engine;
    // Declared after the engine it refers to, so it is destroyed first.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(engine, "single");
};

TEST_F(SingleInstanceTest, TheFirstLiveInstanceStaysAndANewcomerRemovesItself) {
    Registry& first = scene->CreateNode("a").AddComponent<Registry>();
    SceneNode& other = scene->CreateNode("b");
    Registry& second = other.AddComponent<Registry>();
    scene->Start();
    EXPECT_EQ(Registry::Instance, &first);
    // The newcomer is marked as destroyed by its own registration; no frame or explicit call is
    // needed for it.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_FALSE(first.IsDestroyed());
    Registry::Instance->value = 3;
    EXPECT_EQ((*Registry::Instance).value, 3);
}

TEST_F(SingleInstanceTest, ADestroyedInstanceCountsAsAbsentAndLeavesNoRegistration) {
    Registry& first = scene->CreateNode("a").AddComponent<Registry>();
    scene->Start();
    first.Destroy();
    Registry& second = scene->CreateNode("b").AddComponent<Registry>();
    // The first is only marked so far, and the second still takes its place at once.
    EXPECT_EQ(Registry::Instance, &second);
    Frame();
    // The destructor of the first also calls Unregister; that must not clear the entry, which now
    // belongs to the second.
    EXPECT_EQ(Registry::Instance, &second);
    scene.reset();
    EXPECT_EQ(Registry::Instance, nullptr);
}

#if BRIMFUL_CHECKS_CONTRACTS
TEST_F(SingleInstanceTest, UsingItBeforeItsSceneMadeItStopsADebugBuild) {
    EXPECT_DEATH((void)Registry::Instance->value, "used before its scene created it");
}
#endif

} // namespace
} // namespace brimful

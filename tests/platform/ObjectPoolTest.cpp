/*
 * Checks how the pool hands copies of a prefab out, takes them back and reuses them. Each copy is
 * a root with one child, both carrying a component that logs its callbacks, so the tests can
 * compare exact sequences. The fixture also counts how often the prefab was built, which tells a
 * reused copy from a new one. Take empties the log, so each comparison covers only what happened
 * since the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

using Strings = std::vector<std::string>;

// Logs its pool notifications and the lifecycle calls around them; keeps a routine running while out.
class Pooled : public Component {
    BRIMFUL_COMPONENT(Pooled)
public:
    Pooled(Strings& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    int m_Ticks = 0;

    void OnSpawn() override {
        Write("spawn");
        // The first step runs inside StartRoutine, so the count is already 1 when a spawn returns.
        // The routine never finishes by itself; taking the copy back has to end it.
        StartRoutine([this](int&) -> Wait {
            ++m_Ticks;
            return Wait::Frames(1);
        });
    }
    void OnDespawn() override { Write("despawn"); }

protected:
    void OnCreated() override { Write("created"); }
    void OnEnabled() override { Write("enabled"); }
    void OnDisabled() override { Write("disabled"); }

private:
    void Write(const char* what) { m_Log.push_back(m_Name + "." + what); }
    Strings& m_Log;
    std::string m_Name;
};

class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest()
        : m_Prefab("ball", [this](SceneNode& root) {
              // Counts builds, not spawns. The root's component is added before the child's, which
              // fits the root-first order the tests expect.
              ++m_Built;
              root.AddComponent<Pooled>(m_Log, "root");
              m_Scene.CreateNode("child", &root).AddComponent<Pooled>(m_Log, "child");
          }) {
        // The scene is running before the first spawn, so a new copy gets its lifecycle calls
        // during the spawn itself.
        m_Scene.Start();
    }
    Strings Take() {
        Strings out = m_Log;
        m_Log.clear();
        return out;
    }
    void Frame() {
        m_Engine.Time().BeginFrame(1.0f / 60);
        m_Scene.Frame();
    }
    ObjectPool& Pool() { return m_Scene.Get<ObjectPool>(); }

    // Being the first member, it is destroyed last.
    Strings m_Log; // outlives the scene, whose components write into it until they go
    Engine m_Engine;
    Scene m_Scene{m_Engine, "pool"};
    int m_Built = 0;
    CodePrefab m_Prefab;
};

TEST_F(ObjectPoolTest, EveryHandOutSpawnsAndEveryTakeBackDespawnsAndDeactivates) {
    SceneNode& ball = Pool().Spawn(m_Prefab, {1, 2, 0});
    // Both nodes are created and enabled before either hears of the spawn, so a spawn handler can
    // count on the whole copy being ready.
    EXPECT_EQ(Take(), (Strings{"root.created", "root.enabled", "child.created", "child.enabled", "root.spawn",
                               "child.spawn"}));
    EXPECT_TRUE(ball.ActiveInHierarchy());
    EXPECT_EQ(ball.WorldPosition(), (Vec3{1, 2, 0}));
    EXPECT_TRUE(Pool().IsSpawned(ball));

    Pool().Despawn(ball);
    // The order is reversed on the way back: the copy is told while it is still active, and
    // disabled after that.
    EXPECT_EQ(Take(), (Strings{"root.despawn", "child.despawn", "root.disabled", "child.disabled"}));
    EXPECT_FALSE(ball.ActiveSelf());
    EXPECT_FALSE(Pool().IsSpawned(ball));
    EXPECT_EQ(Pool().FreeCount(m_Prefab), 1);

    SceneNode& again = Pool().Spawn(m_Prefab, {5, 0, 0});
    EXPECT_EQ(&again, &ball) << "the free copy is reused";
    EXPECT_EQ(m_Built, 1);
    EXPECT_EQ(again.WorldPosition(), (Vec3{5, 0, 0}));
    // No created lines this time. Anything a component must reset between uses belongs in its
    // spawn or enable call.
    EXPECT_EQ(Take(), (Strings{"root.enabled", "child.enabled", "root.spawn", "child.spawn"}));
    EXPECT_EQ(Pool().FreeCount(m_Prefab), 0);
}

TEST_F(ObjectPoolTest, TakingBackTwiceNotifiesOnceAndTheCopyIsHandedOutOnce) {
    SceneNode& ball = Pool().Spawn(m_Prefab);
    Pool().Despawn(ball);
    Take();
    // The second return must do nothing. If the copy entered the free list twice, two later spawns
    // would share one node.
    Pool().Despawn(ball);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Pool().FreeCount(m_Prefab), 1);
    SceneNode& first = Pool().Spawn(m_Prefab);
    SceneNode& second = Pool().Spawn(m_Prefab);
    EXPECT_NE(&first, &second);
    // The first spawn after the returns reuses the free copy and the second has to build, so 1 + 1
    // = 2.
    EXPECT_EQ(m_Built, 2);
}

TEST_F(ObjectPoolTest, TakingBackEndsTheCopysRoutines) {
    SceneNode& ball = Pool().Spawn(m_Prefab);
    Pooled& root = *ball.GetComponent<Pooled>();
    Frame();
    // One step at the spawn and one in the frame.
    EXPECT_EQ(root.m_Ticks, 2);
    Pool().Despawn(ball);
    Frame();
    Frame();
    EXPECT_EQ(root.m_Ticks, 2);
    Pool().Spawn(m_Prefab);
    // The component is the same object, so its count carries on from 2, and the new routine's
    // first step makes it 3.
    EXPECT_EQ(root.m_Ticks, 3) << "the next hand-out starts afresh";
}

TEST_F(ObjectPoolTest, PrewarmedCopiesAreBuiltInactiveAndHandedOutWithoutBuilding) {
    Pool().Prewarm(m_Prefab, 3);
    EXPECT_EQ(m_Built, 3);
    EXPECT_TRUE(Take().empty()) << "a copy made ahead has not started";
    EXPECT_EQ(Pool().FreeCount(m_Prefab), 3);
    for (int i = 0; i < 3; ++i) {
        SceneNode& copy = Pool().Spawn(m_Prefab);
        // A copy handed out twice would show 2 here.
        EXPECT_EQ(copy.GetComponent<Pooled>()->m_Ticks, 1);
    }
    EXPECT_EQ(m_Built, 3);
    // The delayed created and enabled calls come with the first hand-out. Together with spawn that
    // is three lines for the root and three for the child, 18 for three copies.
    EXPECT_EQ(Take().size(), 3u * 6u);
}

TEST_F(ObjectPoolTest, ACopyHandedOutUnderAParentIsPlacedInTheWorld) {
    SceneNode& holder = m_Scene.CreateNode("holder");
    holder.SetLocalPosition({10, 0, 0});
    holder.SetLocalEuler({0, 0, 90});
    // Place and turn are given in world terms and must be converted for the parent. Under a holder
    // at x 10 turned by 90 degrees, world (1, 0) becomes local (0, 9), and a world turn of 30
    // becomes a local one of -60.
    SceneNode& ball = Pool().Spawn(m_Prefab, {1, 0, 0}, Quat::AxisAngle({0, 0, 1}, 30), &holder);
    EXPECT_EQ(ball.Parent(), &holder);
    EXPECT_NEAR(Vec3::Distance(ball.WorldPosition(), {1, 0, 0}), 0.0f, 1e-4f);
    EXPECT_NEAR(ball.WorldRotation().ZDegrees(), 30.0f, 1e-3f);
    Pool().Despawn(ball);
    SceneNode& top = Pool().Spawn(m_Prefab, {1, 0, 0});
    EXPECT_EQ(&top, &ball);
    // A reused copy must let go of its former parent when none is asked for, or the holder's turn
    // and offset would still move it.
    EXPECT_EQ(top.Parent(), nullptr);
    EXPECT_EQ(top.WorldPosition(), (Vec3{1, 0, 0}));
}

TEST_F(ObjectPoolTest, ACopyTheSceneDestroysIsNeverHandedOutAgain) {
    SceneNode& kept = Pool().Spawn(m_Prefab);
    SceneNode& freed = Pool().Spawn(m_Prefab);
    // One copy is destroyed while it lies in the free list and the other while it is handed out;
    // the pool has to forget both.
    Pool().Despawn(freed);
    m_Scene.DestroyNode(freed);
    m_Scene.DestroyNode(kept);
    // A frame passes before the pool is asked, so any destruction that waits for the frame's end
    // is over too.
    Frame();
    EXPECT_EQ(Pool().FreeCount(m_Prefab), 0);
    SceneNode& fresh = Pool().Spawn(m_Prefab);
    // Two builds for the destroyed copies and one for the fresh copy.
    EXPECT_EQ(m_Built, 3);
    EXPECT_TRUE(Pool().IsSpawned(fresh));
    EXPECT_TRUE(fresh.ActiveInHierarchy());
}

} // namespace
} // namespace brimful

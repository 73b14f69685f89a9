/*
 * Checks how SceneLoader builds scenes with registered builders and makes them the engine's
 * current scene, either at once or over several frames. The fixture counts its builder calls in
 * m_Builds, and the StartProbe in each of its scenes writes to m_Log when the scene starts, so
 * building and starting can be told apart. LoadSceneAsync returns an operation that advances as
 * Frame() runs the engine, and the tests read its progress and outcome between frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/loading/SceneLoader.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

// Notes when its scene starts and while it runs.
class StartProbe : public Component {
    BRIMFUL_COMPONENT(StartProbe)
public:
    explicit StartProbe(std::vector<std::string>& log) : m_Log(log) {}

protected:
    void OnCreated() override { m_Log.push_back(GetScene().Name() + ".created"); }

private:
    std::vector<std::string>& m_Log;
};

// A boot-scene component that steps the loader from its own frame, as a loading screen may.
class LoaderStepper : public Component {
    BRIMFUL_COMPONENT(LoaderStepper)
public:
    explicit LoaderStepper(SceneLoader& loader) : m_Loader(loader) {}
    bool RunsPerFrame() const override { return true; }

protected:
    // Update() is called here while the component's own scene is still running its frame, so a
    // switch made on the spot would destroy the object whose method is executing.
    void OnFrame() override { m_Loader.Update(); }

private:
    SceneLoader& m_Loader;
};

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        // Connects the loader to the engine, so that Engine::Frame can step background loads.
        m_Engine.SetScenes(&m_Loader);
        // The builders run long after this loop, so index is captured by value; a reference would
        // dangle.
        for (int index : {0, 1, 2})
            m_Loader.Register(index, [this, index](Engine& engine) {
                ++m_Builds;
                auto scene = std::make_unique<Scene>(engine, "scene" + std::to_string(index));
                scene->CreateNode("probe").AddComponent<StartProbe>(m_Log);
                return scene;
            });
        // Every test therefore starts with scene0 current, m_Builds at 1 and "scene0.created" in
        // the log.
        m_Loader.LoadScene(0);
    }

    // The engine steps the background load at the end of each frame.
    void Frame() { m_Engine.Frame(1.0f / 60); }
    std::string Current() const { return m_Engine.CurrentScene() ? m_Engine.CurrentScene()->Name() : "none"; }

    // The engine comes first because m_Loader is constructed from it. Destruction runs in reverse,
    // so m_Log is gone before m_Engine is destroyed, and a component that is still alive then must
    // not write to the log.
    Engine m_Engine;
    SceneLoader m_Loader{m_Engine};
    std::vector<std::string> m_Log;
    int m_Builds = 0;
};

TEST_F(SceneLoaderTest, LoadSceneBuildsAndStartsTheSceneAtOnce) {
    EXPECT_EQ(Current(), "scene0");
    EXPECT_TRUE(m_Loader.LoadScene(2));
    EXPECT_EQ(Current(), "scene2");
    EXPECT_EQ(m_Log, (std::vector<std::string>{"scene0.created", "scene2.created"}));
}

TEST_F(SceneLoaderTest,
       ProgressHoldsAtNineTenthsWhileActivationIsNotAllowedThenTheSceneReplacesTheCurrentOne) {
    SceneLoadOperation& load = m_Loader.LoadSceneAsync(1);
    EXPECT_TRUE(load.AllowSceneActivation());
    EXPECT_EQ(load.Progress(), 0.0f);
    // This has to happen before the first frames, because an allowed load is finished after two of
    // them.
    load.SetAllowSceneActivation(false);

    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        EXPECT_EQ(load.Progress(), 0.9f);
        EXPECT_FALSE(load.IsDone());
    }
    // The two builds are scene0 from the fixture and scene1 here; the 30 frames of waiting must
    // not build it again.
    EXPECT_EQ(m_Builds, 2);
    EXPECT_EQ(Current(), "scene0");
    EXPECT_EQ(m_Log, std::vector<std::string>{"scene0.created"}); // built, not started

    load.SetAllowSceneActivation(true);
    // The scene is already built, so one frame is enough to switch to it and start it.
    Frame();
    EXPECT_TRUE(load.IsDone());
    EXPECT_FALSE(load.HasFailed());
    EXPECT_EQ(load.Progress(), 1.0f);
    EXPECT_EQ(Current(), "scene1");
    EXPECT_EQ(m_Log, (std::vector<std::string>{"scene0.created", "scene1.created"}));
    EXPECT_EQ(m_Builds, 2);
    EXPECT_FALSE(m_Loader.IsLoading());
}

TEST_F(SceneLoaderTest, AnAllowedLoadShowsItsBuiltProgressForOneFrameBeforeSwitching) {
    SceneLoadOperation& load = m_Loader.LoadSceneAsync(1);
    std::vector<float> progress;
    std::vector<std::string> scenes;
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        progress.push_back(load.Progress());
        scenes.push_back(Current());
    }
    // The first frame builds the scene and stops at 0.9 with scene0 still current, the second
    // switches, and the third changes nothing.
    EXPECT_EQ(progress, (std::vector<float>{0.9f, 1.0f, 1.0f}));
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene0", "scene1", "scene1"}));
    EXPECT_EQ(m_Builds, 2);
}

TEST_F(SceneLoaderTest, StepsFromAComponentReplaceItsSceneAtTheEndOfTheFrame) {
    m_Engine.CurrentScene()->CreateNode("loader").AddComponent<LoaderStepper>(m_Loader);
    SceneLoadOperation& load = m_Loader.LoadSceneAsync(1);
    // The load is stepped by the component as well as by the engine's own step at the end of the
    // frame, so the loop stops on IsDone() and does not expect an exact number of frames.
    for (int frame = 0; frame < 3 && !load.IsDone(); ++frame) m_Engine.Frame(1.0f / 60);
    EXPECT_TRUE(load.IsDone());
    EXPECT_EQ(Current(), "scene1");
    // One more frame must run without the old scene and must not start the new one a second time.
    m_Engine.Frame(1.0f / 60);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"scene0.created", "scene1.created"}));
}

TEST_F(SceneLoaderTest, LoadsRunOneAfterAnother) {
    SceneLoadOperation& first = m_Loader.LoadSceneAsync(1);
    SceneLoadOperation& second = m_Loader.LoadSceneAsync(2);
    first.SetAllowSceneActivation(false);
    for (int frame = 0; frame < 5; ++frame) Frame();
    // The first load is held back from activation, and until it ends the second one must not move
    // from zero.
    EXPECT_EQ(second.Progress(), 0.0f);
    first.SetAllowSceneActivation(true);
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(Current(), "scene2");
    // Scene 1 is started before scene 2 replaces it, so the queue skips no scene even when another
    // load is waiting.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"scene0.created", "scene1.created", "scene2.created"}));
}

TEST_F(SceneLoaderTest, ASceneNumberWithoutASceneFailsAndLeavesTheCurrentScene) {
    // Number 5 has a builder that returns null and number 9 has no builder at all; both must fail
    // in the same way.
    m_Loader.Register(5, [](Engine&) { return std::unique_ptr<Scene>(); });
    for (int index : {5, 9}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(m_Loader.LoadScene(index));
        SceneLoadOperation& load = m_Loader.LoadSceneAsync(index);
        // With no scene to hold at 0.9, the operation ends as failed in its first frame.
        Frame();
        EXPECT_TRUE(load.IsDone());
        EXPECT_TRUE(load.HasFailed());
        EXPECT_EQ(Current(), "scene0");
    }
    EXPECT_FALSE(m_Loader.HasScene(9));
    EXPECT_TRUE(m_Loader.HasScene(1));
}

TEST_F(SceneLoaderTest, ABuilderThatThrowsEndsItsLoadAsFailedAndTheGameGoesOn) {
    m_Loader.Register(7,
                      [](Engine&) -> std::unique_ptr<Scene> { throw std::runtime_error("bad scene file"); });
    SceneLoadOperation& load = m_Loader.LoadSceneAsync(7);
    // The exception passes out through the engine's frame to the caller, yet the operation must
    // already be marked as done and failed. Otherwise it would stay at the head of the queue and
    // block the load that follows.
    EXPECT_THROW(Frame(), std::runtime_error);
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(load.HasFailed());
    SceneLoadOperation& next = m_Loader.LoadSceneAsync(1);
    // One frame builds scene 1 and the next switches to it.
    Frame();
    Frame();
    EXPECT_TRUE(next.IsDone());
    EXPECT_EQ(Current(), "scene1");
}

} // namespace
} // namespace brimful

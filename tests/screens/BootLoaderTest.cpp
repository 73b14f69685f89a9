#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/scenes/SceneLoader.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/UiImage.h"
#include "progress/GameSceneFixture.h"
#include "screens/LoadingManager.h"
#include "screens/PreloadManager.h"

namespace brimful {
namespace {

class BootLoaderTest : public testing::GameSceneFixture {
protected:
    BootLoaderTest() : loader(engine) {
        engine.SetScenes(&loader);
        // The game scene: its builder notes the stored record at the moment the load begins building.
        loader.Register(1, [this](Engine& e) {
            builtWith = {{"Coins", store.GetInt("Coins")},
                         {"CurrentLevel", store.GetInt("CurrentLevel")},
                         {"LeaderboardRank", store.GetInt("LeaderboardRank")}};
            auto scene = std::make_unique<Scene>(e, "game");
            scene->CreateNode("Bus").AddComponent<EventsManager>();
            scene->CreateNode("Progression").AddComponent<PlayerProgression>();
            return scene;
        });
        NewScene("boot");
        SceneNode& panel = Node("LoadingPanel");
        panel.SetActive(false);
        loading = &Add<LoadingManager>("Loading");
        loading->loadingPanel = &panel;
        loading->slider = &Add<SliderControl>("Bar", &panel);
        Add<PreloadManager>("Preload").m_LoadingManager = loading;
    }
    ~BootLoaderTest() override { engine.ReplaceScene(nullptr); }

    // One frame of the program: the engine's frame ends with the background load's step.
    void ProgramFrame() { engine.Frame(kFrame); }
    bool InGameScene() const { return engine.CurrentScene() && engine.CurrentScene()->Name() == "game"; }
    int BootUntilGameScene(std::vector<float>* bar = nullptr) {
        int frames = 0;
        while (!InGameScene() && frames < 100) {
            engine.Frame(kFrame);
            if (bar) bar->push_back(loading->slider->Value()); // what the frame showed
            ++frames;
        }
        return frames;
    }

    SceneLoader loader;
    LoadingManager* loading = nullptr;
    std::map<std::string, int> builtWith;
};

TEST_F(BootLoaderTest, AFreshDeviceGetsTheFirstRunValuesBeforeTheGameSceneLoads) {
    Start();
    ProgramFrame();
    EXPECT_TRUE(analytics.IsInitialized());
    EXPECT_TRUE(store.HasKey("HasEverPlayedBefore"));
    EXPECT_TRUE(loading->loadingPanel->ActiveSelf());
    ASSERT_NE(loading->Operation(), nullptr);
    EXPECT_EQ(loading->Operation()->SceneIndex(), 1);

    BootUntilGameScene();
    ASSERT_TRUE(InGameScene());
    const std::map<std::string, int> firstRun{{"Coins", 10}, {"CurrentLevel", 1}, {"LeaderboardRank", 50000}};
    EXPECT_EQ(builtWith, firstRun);
    ASSERT_NE(PlayerProgression::Instance, nullptr); // the game scene's own record took over
    EXPECT_EQ(&PlayerProgression::Instance->GetScene(), engine.CurrentScene());
}

TEST_F(BootLoaderTest, LaterRunsKeepTheStoredRecord) {
    store.SetString("HasEverPlayedBefore", "true");
    store.SetInt("Coins", 777);
    store.SetInt("CurrentLevel", 5);
    Start();
    BootUntilGameScene();
    ASSERT_TRUE(InGameScene());
    const std::map<std::string, int> kept{{"Coins", 777}, {"CurrentLevel", 5}, {"LeaderboardRank", 0}};
    EXPECT_EQ(builtWith, kept);
    EXPECT_FALSE(store.HasKey("SoundStatus"));
}

TEST_F(BootLoaderTest, TheBarShowsProgressAsAShareOfNinetyPercent) {
    struct Case {
        float progress;
        float bar;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.45f, 0.5f}, {0.9f, 1.0f}, {1.0f, 1.0f}, {-0.2f, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(LoadingManager::BarValue(c.progress), c.bar) << c.progress;
}

TEST_F(BootLoaderTest, TheBarStaysInRangeAndIsFullBeforeTheSwitch) {
    Start();
    std::vector<float> bar;
    BootUntilGameScene(&bar);
    ASSERT_TRUE(InGameScene());
    ASSERT_FALSE(bar.empty());
    for (float v : bar) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_EQ(bar.back(), 1.0f);
}

TEST_F(BootLoaderTest, AWithheldActivationIsGrantedOnceTheSceneIsBuilt) {
    Start();
    ProgramFrame();
    loading->Operation()->SetAllowSceneActivation(false);
    BootUntilGameScene();
    EXPECT_TRUE(InGameScene());
}

} // namespace
} // namespace brimful

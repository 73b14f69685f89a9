#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/loading/SceneLoader.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/UiImage.h"
#include "progress/GameSceneFixture.h"
#include "screens/LoadingManager.h"
#include "screens/PreloadManager.h"

namespace brimful {
namespace {

// Notes what the bar showed at the end of each frame of the boot scene, the last one too: it
// lives in the boot scene and notes the value once more when that scene goes.
class BarRecorder : public Component {
    BRIMFUL_COMPONENT(BarRecorder)
public:
    SliderControl* m_Slider = nullptr;
    std::vector<float>* m_Values = nullptr;

protected:
    void OnDestroyed() override { Note(); }
    void OnFrame() override { Note(); }
    bool RunsPerFrame() const override { return true; }

private:
    void Note() {
        if (m_Values && m_Slider) m_Values->push_back(m_Slider->Value());
    }
};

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
        BarRecorder& recorder = loading->slider->Node().AddComponent<BarRecorder>();
        recorder.m_Slider = loading->slider;
        recorder.m_Values = &barShown;
    }
    ~BootLoaderTest() override { engine.ReplaceScene(nullptr); }

    // One frame of the program: the engine's frame ends with the background load's step.
    void ProgramFrame() { engine.Frame(kFrame); }
    bool InGameScene() const { return engine.CurrentScene() && engine.CurrentScene()->Name() == "game"; }
    // The boot scene's components (the loader, the bar) are gone once the game scene is current:
    // the bar is watched from inside the boot scene (barShown), never through them afterwards.
    int BootUntilGameScene() {
        int frames = 0;
        while (!InGameScene() && frames < 100) {
            engine.Frame(kFrame);
            ++frames;
        }
        return frames;
    }

    SceneLoader loader;
    LoadingManager* loading = nullptr;
    std::map<std::string, int> builtWith;
    std::vector<float> barShown;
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

TEST_F(BootLoaderTest, EachInstallDrawsItsOwnLeaderboardSeedOnceAndKeepsIt) {
    Start();
    BootUntilGameScene();
    ASSERT_TRUE(store.HasKey("LeaderboardSeed"));
    const int seed = store.GetInt("LeaderboardSeed");
    // Another install, on the same engine with the same random seed, draws from the device; the
    // first install's record keeps its seed. Services change only between scenes.
    const auto seedOf = [this](MemorySettingsStore& install) {
        engine.ReplaceScene(nullptr);
        engine.SetStore(&install);
        auto scene = std::make_unique<Scene>(engine, "game");
        scene->CreateNode("Progression").AddComponent<PlayerProgression>();
        engine.ReplaceScene(std::move(scene));
        return PlayerProgression::Instance->GetLeaderboardSeed();
    };
    MemorySettingsStore other;
    EXPECT_NE(seedOf(other), seed);
    EXPECT_TRUE(other.HasKey("LeaderboardSeed"));
    EXPECT_EQ(seedOf(store), seed);
    EXPECT_EQ(store.GetInt("LeaderboardSeed"), seed);
}

TEST_F(BootLoaderTest, LaterRunsKeepTheStoredRecord) {
    store.SetString("HasEverPlayedBefore", "true");
    for (const auto& value : progression->InitialValues()) store.SetInt(value.m_Key, value.m_Value);
    store.SetInt("Coins", 777);
    store.SetInt("CurrentLevel", 5);
    store.SetInt("SoundStatus", 0);
    Start();
    BootUntilGameScene();
    ASSERT_TRUE(InGameScene());
    const std::map<std::string, int> kept{{"Coins", 777}, {"CurrentLevel", 5}, {"LeaderboardRank", 50000}};
    EXPECT_EQ(builtWith, kept);
    EXPECT_EQ(store.GetInt("SoundStatus"), 0);
}

// A first run cut short by an older build that wrote the marker first and then the values one by
// one: the marker and the first k values. The boot restores the rest, so the player starts on level
// 1 with 10 coins, both switches on and rank 50000, never level 0 with nothing.
TEST_F(BootLoaderTest, AMarkerWithoutItsFirstRunValuesIsRepairedToThem) {
    const std::vector<PlayerProgression::InitialValue> initial = [&] {
        const auto values = progression->InitialValues();
        return std::vector<PlayerProgression::InitialValue>(values.begin(), values.end());
    }();
    for (std::size_t written = 0; written < initial.size(); ++written) {
        SCOPED_TRACE("first-run values written before the cut: " + std::to_string(written));
        store = MemorySettingsStore();
        store.SetString("HasEverPlayedBefore", "true");
        for (std::size_t i = 0; i < written; ++i) store.SetInt(initial[i].m_Key, initial[i].m_Value);
        engine.ReplaceScene(nullptr);
        NewScene("boot");
        SceneNode& panel = Node("LoadingPanel");
        loading = &Add<LoadingManager>("Loading");
        loading->loadingPanel = &panel;
        loading->slider = &Add<SliderControl>("Bar", &panel);
        Add<PreloadManager>("Preload").m_LoadingManager = loading;
        Start();
        BootUntilGameScene();
        ASSERT_TRUE(InGameScene());
        for (const auto& value : initial) {
            EXPECT_TRUE(store.HasKey(value.m_Key)) << value.m_Key;
            EXPECT_EQ(store.GetInt(value.m_Key), value.m_Value) << value.m_Key;
        }
        const std::map<std::string, int> firstRun{
            {"Coins", 10}, {"CurrentLevel", 1}, {"LeaderboardRank", 50000}};
        EXPECT_EQ(builtWith, firstRun);
    }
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
    BootUntilGameScene();
    ASSERT_TRUE(InGameScene());
    const std::vector<float> bar = barShown;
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

/*
 * Checks that an engine has a working answer for its services whether or not the program supplies
 * one. A fresh engine is used as it is, then with a store and audio plugged in, then with null
 * given back. Where contracts are checked, a service may be plugged in only before the first
 * scene, and a death test holds that rule.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Contract.h"
#include "platform/Engine.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/audio/SoundSource.h"
#include "platform/haptics/HapticsService.h"
#include "platform/loading/SceneLoader.h"
#include "platform/scene/Scene.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/NameGenerator.h"
#include "platform/store/MemorySettingsStore.h"

namespace brimful {
namespace {

TEST(EngineServicesTest, EveryServiceAnswersBeforeTheProgramPlugsOneIn) {
    Engine engine;
    engine.Store().SetInt("Coins", 4);
    EXPECT_EQ(engine.Store().GetInt("Coins"), 4);
    engine.Audio().SetMasterVolume(0.5f);
    EXPECT_EQ(engine.Audio().MasterVolume(), 0.5f);
    engine.Haptics().Play(HapticPreset::Success);
    engine.Analytics().Initialize();
    EXPECT_TRUE(engine.Analytics().IsInitialized());
    engine.Analytics().SendProgressionEvent(ProgressionStatus::Start, "1");
    TextBuffer name;
    engine.Names().AppendRandomName(name);
    EXPECT_FALSE(name.View().empty());
    // No scene can be loaded here, and that is reported as a failure, not a crash. The
    // asynchronous load is asked for its outcome only after an engine frame has run.
    EXPECT_FALSE(engine.Scenes().LoadScene(1));
    SceneLoadOperation& load = engine.Scenes().LoadSceneAsync(1);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(load.HasFailed());
    EXPECT_EQ(engine.Touches().TouchCount(), 0);
}

TEST(EngineServicesTest, APluggedServiceAnswersAndNullBringsTheStandInBack) {
    Engine engine;
    MemorySettingsStore store;
    HeadlessAudio audio;
    engine.SetStore(&store);
    engine.SetAudio(&audio);
    EXPECT_EQ(&engine.Store(), &store);
    EXPECT_EQ(&engine.Audio(), &audio);
    // Taking both back also matters for lifetime: the store and audio are declared after the
    // engine and so are destroyed before it.
    engine.SetStore(nullptr);
    engine.SetAudio(nullptr);
    EXPECT_NE(&engine.Store(), &store);
    EXPECT_NE(&engine.Audio(), &audio);
    engine.Store().SetInt("Coins", 1);
    EXPECT_FALSE(store.HasKey("Coins"));
}

TEST(EngineServicesTest, ASoundPlaysSilentlyWithoutADevice) {
    Engine engine;
    Scene scene(engine, "sound");
    SoundSource& source = scene.CreateNode("s").AddComponent<SoundSource>();
    scene.Start();
    source.Play();
    // Play is accepted without a device but must not leave the source claiming to play, or code
    // waiting for the sound to end would wait forever.
    EXPECT_FALSE(source.IsPlaying());
}

#if BRIMFUL_CHECKS_CONTRACTS
TEST(EngineServicesTest, PluggingAServiceInUnderARunningSceneStopsADebugBuild) {
    Engine engine;
    engine.ReplaceScene(std::make_unique<Scene>(engine, "running"));
    MemorySettingsStore store;
    // The scene installed above is what makes this call too late; the same call on an engine
    // without a scene is used freely in the tests before.
    EXPECT_DEATH(engine.SetStore(&store), "before the first scene");
}
#endif

} // namespace
} // namespace brimful

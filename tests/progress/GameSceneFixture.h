#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "platform/Engine.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/haptics/HapticsService.h"
#include "platform/haptics/HeadlessHaptics.h"
#include "platform/input/TouchSource.h"
#include "platform/scene/Scene.h"
#include "platform/services/HeadlessAnalytics.h"
#include "platform/services/NameGenerator.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/ui/TextLabel.h"

namespace brimful::testing {

// An engine with headless services and a scene whose first nodes carry the bus and the progression
// store, as the game scene has them. Build the rest with Node/Add, then Start and run Frames.
class GameSceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    GameSceneFixture() {
        engine.SetTouches(touches);
        engine.SetStore(&store);
        engine.SetAnalytics(&analytics);
        engine.SetHaptics(&haptics);
        engine.SetAudio(&audio);
        engine.SetNames(&names);
        NewScene();
    }
    ~GameSceneFixture() override { engine.ReplaceScene(nullptr); } // while the services still live

    // Starts building a fresh scene (the running one stays until Start).
    Scene& NewScene(std::string name = "game") {
        m_Building = std::make_unique<Scene>(engine, std::move(name));
        m_Scene = m_Building.get();
        bus = &Add<EventsManager>("Bus");
        progression = &Add<PlayerProgression>("Progression");
        return *m_Scene;
    }
    Scene& GetScene() { return *m_Scene; }

    SceneNode& Node(std::string name, SceneNode* parent = nullptr) {
        return m_Scene->CreateNode(std::move(name), parent);
    }
    template <class T> T& Add(std::string name, SceneNode* parent = nullptr) {
        return Node(std::move(name), parent).AddComponent<T>();
    }
    TextLabel& Label(std::string name, SceneNode* parent = nullptr) {
        return Add<TextLabel>(std::move(name), parent);
    }

    // Makes the built scene current and starts it: created and enabled calls run now.
    void Start() {
        if (m_Building) engine.ReplaceScene(std::move(m_Building));
    }
    void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) engine.Frame(seconds);
    }
    void WriteFirstRunValues() { PlayerProgression::Instance->CreateInitialValues(); }

    Engine engine;
    TouchSource touches;
    MemorySettingsStore store;
    HeadlessAnalytics analytics;
    HeadlessHaptics hapticsDevice;
    HapticsService haptics{&hapticsDevice};
    HeadlessAudio audio;
    NameGenerator names{engine.GetRandom()};
    EventsManager* bus = nullptr;
    PlayerProgression* progression = nullptr;

private:
    std::unique_ptr<Scene> m_Building;
    Scene* m_Scene = nullptr;
};

} // namespace brimful::testing

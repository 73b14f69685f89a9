#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "platform/Random.h"
#include "platform/input/TouchSource.h"
#include "platform/time/GameTime.h"

namespace brimful {

class Scene;
class AudioMixer;
class HapticsService;
class SettingsStore;
class AnalyticsService;
class NameGenerator;
class SceneLoader;

// The platform as one program sees it: the clocks, the random source, the device services and the
// current scene. Backends (desktop, web, headless) are owned by the program and plugged in here.
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    GameTime& Time() { return m_Time; }
    const GameTime& Time() const { return m_Time; }
    Random& GetRandom() { return m_Random; }

    // Device services. The program owns each one, plugs it in before the first scene starts (a
    // scene's components may hold on to what they saw) and keeps it alive until the engine has
    // let go of its scenes. None is ever absent: until one is plugged in, or after null is plugged
    // in, the engine's own stand-in answers (no touches, silent audio, haptics without a device, a
    // store kept in memory, analytics that keep nothing, names from the engine's random source,
    // a scene list without scenes), so no caller checks.
    TouchSource& Touches() const { return *m_Touches; }
    void SetTouches(TouchSource& touches);
    AudioMixer& Audio() const { return *m_Audio; }
    void SetAudio(AudioMixer* audio);
    HapticsService& Haptics() const { return *m_Haptics; }
    void SetHaptics(HapticsService* haptics);
    SettingsStore& Store() const { return *m_Store; }
    void SetStore(SettingsStore* store);
    AnalyticsService& Analytics() const { return *m_Analytics; }
    void SetAnalytics(AnalyticsService* analytics);
    NameGenerator& Names() const { return *m_Names; }
    void SetNames(NameGenerator* names);
    SceneLoader& Scenes() const { return *m_Scenes; }
    void SetScenes(SceneLoader* scenes);

    Scene* CurrentScene() const { return m_Scene.get(); }
    // Makes this the current scene at the end of the running frame (at once between frames).
    void ReplaceScene(std::unique_ptr<Scene> scene);
    // One frame of the given real length: time, then the current scene's frame.
    void Frame(float realSeconds);

private:
    GameTime m_Time;
    Random m_Random;
    struct StandIns;
    // Plugging a service in is a program's set-up step, never done under a running scene.
    template <class Service>
    void Plug(Service*& slot, std::type_identity_t<Service>* service, std::type_identity_t<Service>& standIn);

    std::unique_ptr<StandIns> m_StandIns;
    TouchSource* m_Touches;
    AudioMixer* m_Audio;
    HapticsService* m_Haptics;
    SettingsStore* m_Store;
    AnalyticsService* m_Analytics;
    NameGenerator* m_Names;
    SceneLoader* m_Scenes;
    std::unique_ptr<Scene> m_Scene;
    std::unique_ptr<Scene> m_NextScene;
    bool m_InFrame = false;
};

} // namespace brimful

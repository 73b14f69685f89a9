#pragma once

#include <functional>
#include <memory>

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

    TouchSource& Touches() const { return *m_Touches; } // never null
    void SetTouches(TouchSource& touches) { m_Touches = &touches; }
    AudioMixer* Audio() const { return m_Audio; }
    void SetAudio(AudioMixer* audio) { m_Audio = audio; }
    HapticsService* Haptics() const { return m_Haptics; }
    void SetHaptics(HapticsService* haptics) { m_Haptics = haptics; }
    SettingsStore* Store() const { return m_Store; }
    void SetStore(SettingsStore* store) { m_Store = store; }
    AnalyticsService* Analytics() const { return m_Analytics; }
    void SetAnalytics(AnalyticsService* analytics) { m_Analytics = analytics; }
    NameGenerator* Names() const { return m_Names; }
    void SetNames(NameGenerator* names) { m_Names = names; }
    SceneLoader* Scenes() const { return m_Scenes; }
    void SetScenes(SceneLoader* scenes) { m_Scenes = scenes; }

    Scene* CurrentScene() const { return m_Scene.get(); }
    // Makes this the current scene at the end of the running frame (at once between frames).
    void ReplaceScene(std::unique_ptr<Scene> scene);
    // One frame of the given real length: time, then the current scene's frame.
    void Frame(float realSeconds);

private:
    GameTime m_Time;
    Random m_Random;
    TouchSource m_NoTouches; // until a device or script is plugged in, nothing touches the screen
    TouchSource* m_Touches = &m_NoTouches;
    AudioMixer* m_Audio = nullptr;
    HapticsService* m_Haptics = nullptr;
    SettingsStore* m_Store = nullptr;
    AnalyticsService* m_Analytics = nullptr;
    NameGenerator* m_Names = nullptr;
    SceneLoader* m_Scenes = nullptr;
    std::unique_ptr<Scene> m_Scene;
    std::unique_ptr<Scene> m_NextScene;
    bool m_InFrame = false;
};

} // namespace brimful

#include "platform/Engine.h"

#include "platform/Contract.h"
#include "platform/audio/AudioMixer.h"
#include "platform/haptics/HapticsService.h"
#include "platform/input/TouchSource.h"
#include "platform/loading/SceneLoader.h"
#include "platform/scene/Scene.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/NameGenerator.h"
#include "platform/store/MemorySettingsStore.h"

namespace brimful {

namespace {

// Plays nothing; keeps the master volume it is given.
class SilentAudio : public AudioMixer {
public:
    void Play(SoundSource&) override {}
    void Stop(SoundSource&) override {}
    bool IsPlaying(const SoundSource&) const override { return false; }
    void SetMasterVolume(float volume) override { m_Volume = volume; }
    float MasterVolume() const override { return m_Volume; }
    void Forget(SoundSource&) override {}

private:
    float m_Volume = 1.0f;
};

// Keeps no events.
class NoAnalytics : public AnalyticsService {
public:
    void Initialize() override { m_Initialized = true; }
    bool IsInitialized() const override { return m_Initialized; }
    void SendProgressionEvent(ProgressionStatus, std::string_view) override {}

private:
    bool m_Initialized = false;
};

} // namespace

// What answers for a service the program has not plugged in.
struct Engine::StandIns {
    explicit StandIns(Engine& engine) : names(engine.GetRandom()), scenes(engine) {}
    TouchSource touches; // nothing touches the screen
    SilentAudio audio;
    HapticsService haptics; // no device: nothing is felt
    MemorySettingsStore store;
    NoAnalytics analytics;
    NameGenerator names;
    SceneLoader scenes; // no scenes: every load fails
};

Engine::Engine()
    : m_StandIns(std::make_unique<StandIns>(*this)), m_Touches(&m_StandIns->touches),
      m_Audio(&m_StandIns->audio), m_Haptics(&m_StandIns->haptics), m_Store(&m_StandIns->store),
      m_Analytics(&m_StandIns->analytics), m_Names(&m_StandIns->names), m_Scenes(&m_StandIns->scenes) {}

Engine::~Engine() {
    m_NextScene.reset();
    m_Scene.reset();
}

template <class Service>
void Engine::Plug(Service*& slot, std::type_identity_t<Service>* service,
                  std::type_identity_t<Service>& standIn) {
    Service* next = service ? service : &standIn;
    if (next == slot) return; // the one in place again changes nothing
    BRIMFUL_EXPECT(m_Scene == nullptr && m_NextScene == nullptr,
                   "plug services in before the first scene: its components may hold the one they saw");
    slot = next;
}

void Engine::SetTouches(TouchSource& touches) {
    Plug(m_Touches, &touches, m_StandIns->touches);
}
void Engine::SetAudio(AudioMixer* audio) {
    Plug(m_Audio, audio, m_StandIns->audio);
}
void Engine::SetHaptics(HapticsService* haptics) {
    Plug(m_Haptics, haptics, m_StandIns->haptics);
}
void Engine::SetStore(SettingsStore* store) {
    Plug(m_Store, store, m_StandIns->store);
}
void Engine::SetAnalytics(AnalyticsService* analytics) {
    Plug(m_Analytics, analytics, m_StandIns->analytics);
}
void Engine::SetNames(NameGenerator* names) {
    Plug(m_Names, names, m_StandIns->names);
}
void Engine::SetScenes(SceneLoader* scenes) {
    Plug(m_Scenes, scenes, m_StandIns->scenes);
}

void Engine::ReplaceScene(std::unique_ptr<Scene> scene) {
    // While a scene runs (its frame, its start or its end) it is not pulled away under its own feet:
    // the replacement waits until that is over.
    if (m_InFrame) {
        m_NextScene = std::move(scene);
        return;
    }
    m_InFrame = true;
    m_Scene.reset();
    m_Scene = std::move(scene);
    if (m_Scene) m_Scene->Start();
    m_InFrame = false;
    if (m_NextScene) ReplaceScene(std::move(m_NextScene));
}

void Engine::Frame(float realSeconds) {
    m_Touches->BeginFrame();
    m_Time.BeginFrame(realSeconds);
    m_InFrame = true;
    if (m_Scene) m_Scene->Frame();
    m_InFrame = false;
    if (m_NextScene) ReplaceScene(std::move(m_NextScene));
    // Background scene loads advance once per frame, after it.
    m_Scenes->Update();
}

} // namespace brimful

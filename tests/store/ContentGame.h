#pragma once

#include <memory>
#include <string>

#include "content/GameComponents.h"
#include "content/GameContentRules.h"
#include "core/EventsManager.h"
#include "levels/LevelsManager.h"
#include "levels/ParTable.h"
#include "platform/ContentReport.h"
#include "platform/Engine.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/audio/SoundClip.h"
#include "platform/content/ContentLoader.h"
#include "platform/haptics/HapticsService.h"
#include "platform/haptics/HeadlessHaptics.h"
#include "platform/input/TouchSource.h"
#include "platform/loading/SceneLoader.h"
#include "platform/scene/Scene.h"
#include "platform/services/NameGenerator.h"
#include "platform/services/SqliteAnalyticsService.h"
#include "platform/store/SqliteSettingsStore.h"
#include "screens/Leaderboard.h"
#include "screens/WinUIPanel.h"

namespace brimful::testing {

// The game as its program wires it, from the content's boot and game scenes, on a save file:
// boots (the first run's values), then wins level after level the way the level checker ends a
// level (LevelWon on the bus) and goes on with the win panel's continue button.
class ContentGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kMaxBootFrames = 600;

    // The score and stars of a win of level n: fixed, so every state a save can hold follows from
    // the number of levels won.
    static int ScoreOf(int level) { return (level * 137) % 900 + 1; }
    static int StarsOf(int level) { return 1 + level % 3; }

    ContentGame()
        : m_Names(m_Engine.GetRandom()), m_Loader(GameComponents(), BRIMFUL_TEST_CONTENT_DIR),
          m_Scenes(m_Engine) {
        m_Engine.SetTouches(m_Touches);
        m_Engine.SetAudio(&m_Audio);
        m_Engine.SetHaptics(&m_Haptics);
        m_Engine.SetNames(&m_Names);
        // Its wins are raised without play: a par table without entries keeps par bonuses out of
        // the coins its saves are judged by.
        ParTable::UseForGame(&m_NoPars);
        m_Loader.SetRules(&GameContentRules::Check);
        m_Loader.SetClipMaker(&GameContentRules::MakeClip);
        m_Engine.SetScenes(&m_Scenes);
        for (int index : {0, 1})
            m_Scenes.Register(index, [this, index](Engine&) {
                if (m_Prebuilt[index]) return std::move(m_Prebuilt[index]);
                return Build(index);
            });
    }
    explicit ContentGame(const std::filesystem::path& save) : ContentGame() { OpenSave(save); }

    // Reads and builds both scenes now; the boot hands them out later. A process that forks after
    // this gives each child a game ready to boot, without reading the content again.
    void Prebuild() {
        for (int index : {0, 1}) m_Prebuilt[index] = Build(index);
    }

    // The save the game plays on, with its analytics, as the program opens them.
    void OpenSave(const std::filesystem::path& save) {
        m_Store = SqliteSettingsStore::Open(save, &m_Notice);
        m_Analytics = std::make_unique<SqliteAnalyticsService>(m_Store->Database());
        m_Engine.SetStore(m_Store.get());
        m_Engine.SetAnalytics(m_Analytics.get());
    }

    ~ContentGame() {
        if (&ParTable::ForGame() == &m_NoPars) ParTable::UseForGame(nullptr);
        m_Engine.ReplaceScene(nullptr);
        for (auto& scene : m_Prebuilt) scene.reset(); // while the services still live
    }

    // Runs the boot scene until the game scene is current.
    bool Boot() {
        m_Scenes.LoadScene(0);
        for (int i = 0; i < kMaxBootFrames; ++i) {
            if (Scene* scene = m_Engine.CurrentScene(); scene && scene->FindComponent<LevelsManager>())
                return true;
            m_Engine.Frame(kFrame);
        }
        return false;
    }

    // Wins the stored level and presses continue.
    void WinOne() {
        Scene& scene = *m_Engine.CurrentScene();
        const int level = m_Store->GetInt("CurrentLevel");
        EventsManager::Instance->OnLevelWon(ScoreOf(level), StarsOf(level));
        if (WinUIPanel* panel = scene.FindComponent<WinUIPanel>()) panel->ContinueGame();
        m_Engine.Frame(kFrame);
    }

    // The leaderboard's bounds of positions gained per win, as the content sets them.
    Vec2Int GainRange() const {
        const Leaderboard* board = m_Engine.CurrentScene()->FindComponent<Leaderboard>();
        return board ? board->m_RangePositionsToGain : Vec2Int{0, 0};
    }

    SqliteSettingsStore& Store() { return *m_Store; }
    const std::string& Notice() const { return m_Notice; }
    Engine& GetEngine() { return m_Engine; }

private:
    std::unique_ptr<Scene> Build(int index) {
        const char* const files[] = {"scenes/boot.json", "scenes/game.json"};
        ContentReport report;
        return m_Loader.LoadScene(m_Engine, files[index], report);
    }

    ParTable m_NoPars;
    std::string m_Notice;
    Engine m_Engine;
    std::unique_ptr<SqliteSettingsStore> m_Store;
    std::unique_ptr<SqliteAnalyticsService> m_Analytics;
    std::unique_ptr<Scene> m_Prebuilt[2];
    TouchSource m_Touches;
    HeadlessAudio m_Audio;
    HeadlessHaptics m_HapticsDevice;
    HapticsService m_Haptics{&m_HapticsDevice};
    NameGenerator m_Names;
    ContentLoader m_Loader;
    SceneLoader m_Scenes;
};

} // namespace brimful::testing

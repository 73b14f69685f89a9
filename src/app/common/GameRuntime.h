#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/common/ShareCodeWriter.h"
#include "levels/ParTable.h"
#include "platform/ContentReport.h"
#include "platform/Engine.h"
#include "platform/content/ContentLoader.h"
#include "platform/haptics/HapticsService.h"
#include "platform/input/TouchSource.h"
#include "platform/services/NameGenerator.h"
#include "screens/HintBook.h"

namespace brimful {

class SettingsStore;
class AnalyticsService;
class AudioMixer;
class SceneLoader;

// The engine wired to the game: the store, analytics, haptics, names, touch source and the
// build's scene list (0 boot, 1 game) read from content.
class GameRuntime {
public:
    struct Options {
        std::string contentRoot = BRIMFUL_CONTENT_DIR;
        std::string savePath;     // empty: the player's data directory
        bool memoryStore = false; // tests and the simulator's throwaway runs
        // A store the program owns (the browser's local storage); when set, the save file is not
        // used and analytics are kept in memory.
        SettingsStore* externalStore = nullptr;
        std::uint64_t seed = 1;
    };

    GameRuntime(Options options, AudioMixer* audio, HapticsBackend* haptics);
    ~GameRuntime();

    // Opens the store (a damaged one is set aside, with one line on standard error) and checks that
    // the scenes load. False, with the faults in the report, when the content is bad or the save
    // named in the options is a folder (refused, nothing touched).
    bool Open(ContentReport& report);
    // Starts at the boot scene, which loads the game scene.
    void StartAtBoot();
    // Starts at the game scene directly.
    void StartAtGame();
    void Frame(float realSeconds);

    Engine& GetEngine() { return m_Engine; }
    TouchSource& Touches() { return m_Touches; }
    SettingsStore& Store() { return *m_Store; }
    HapticsService& Haptics() { return m_Haptics; }
    ContentLoader& Loader() { return *m_Loader; }
    SceneLoader& Scenes() { return *m_Scenes; }
    AnalyticsService& Analytics() { return *m_Analytics; }
    // Writes the win panel's share codes; on the web, links to the page holding them.
    ShareCodeWriter& ShareWriter() { return m_ShareWriter; }
    static constexpr int kBootScene = 0;
    static constexpr int kGameScene = 1;

private:
    void ReadHelpOfContent(ContentReport& report);

    Options m_Options;
    Engine m_Engine;
    TouchSource m_Touches;
    HapticsService m_Haptics;
    NameGenerator m_Names;
    std::unique_ptr<SettingsStore> m_OwnedStore;
    SettingsStore* m_Store = nullptr;
    std::unique_ptr<AnalyticsService> m_Analytics;
    std::unique_ptr<ContentLoader> m_Loader;
    std::unique_ptr<SceneLoader> m_Scenes;
    ShareCodeWriter m_ShareWriter{m_Options.contentRoot};
    // The par table and the hints' lines of a content folder other than the build's, read from it.
    std::unique_ptr<ParTable> m_ParTable;
    std::unique_ptr<HintBook> m_HintBook;
};

} // namespace brimful

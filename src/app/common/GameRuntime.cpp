/*
 * Wires one engine to its input, sound, store, analytics and content, and runs it frame by frame.
 * The constructor connects what needs no file and registers a builder for each scene; Open then
 * picks the store, test-loads the scenes and reads par times and hints; a start call and repeated
 * frames follow. The share writer, par table and hint book are installed process-wide while this
 * object owns them, so the destructor withdraws them.
 */
#include "app/common/GameRuntime.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "app/common/ScriptFile.h"
#include "content/GameComponents.h"
#include "content/GameContentRules.h"
#include "platform/audio/SoundClip.h"
#include "platform/json/StrictJson.h"
#include "platform/loading/SceneLoader.h"
#include "platform/scene/Scene.h"
#include "platform/services/HeadlessAnalytics.h"
#include "platform/store/MemorySettingsStore.h"
#ifndef BRIMFUL_WITHOUT_SQLITE
#include "platform/services/SqliteAnalyticsService.h"
#include "platform/store/SaveLocation.h"
#include "platform/store/SqliteSettingsStore.h"
#endif

namespace brimful {

namespace {
// Indexed by kBootScene and kGameScene, so the order here must agree with those constants.
const char* const kSceneFiles[] = {"scenes/boot.json", "scenes/game.json"};
}

GameRuntime::GameRuntime(Options options, AudioMixer* audio, HapticsBackend* haptics)
    : m_Options(std::move(options)), m_Haptics(haptics), m_Names(m_Engine.GetRandom()) {
    m_Engine.GetRandom().Seed(m_Options.seed);
    ShareCodeUI::UseWriter(&m_ShareWriter);
    m_Engine.SetTouches(m_Touches);
    m_Engine.SetAudio(audio);
    m_Engine.SetHaptics(&m_Haptics);
    m_Engine.SetNames(&m_Names);
    m_Loader = std::make_unique<ContentLoader>(GameComponents(), m_Options.contentRoot);
    m_Loader->SetRules(&GameContentRules::Check);
    m_Loader->SetClipMaker(&GameContentRules::MakeClip);
    m_Scenes = std::make_unique<SceneLoader>(m_Engine);
    m_Engine.SetScenes(m_Scenes.get());
    for (int index : {kBootScene, kGameScene}) {
        // The builder captures this and runs at each load, so the runtime must stay at one address
        // while the loader can call it. A refused file prints its faults and gives a null scene.
        m_Scenes->Register(index, [this, index](Engine& engine) {
            ContentReport report;
            auto scene = m_Loader->LoadScene(engine, kSceneFiles[index], report);
            for (const auto& fault : report.Faults())
                std::fprintf(stderr, "%s\n", report.Format(fault).c_str());
            return scene;
        });
    }
}

GameRuntime::~GameRuntime() {
    // Scenes go first: their components still talk to the services.
    m_Engine.ReplaceScene(nullptr);
    // Each of these three is withdrawn only if it is still ours: a runtime built later may have
    // installed its own, which must stay.
    if (ShareCodeUI::CurrentWriter() == &m_ShareWriter) ShareCodeUI::UseWriter(nullptr);
    if (m_ParTable && &ParTable::ForGame() == m_ParTable.get()) ParTable::UseForGame(nullptr);
    if (m_HintBook && &HintBook::ForGame() == m_HintBook.get()) HintBook::UseForGame(nullptr);
}

bool GameRuntime::Open(ContentReport& report) {
    // An external store wins over memoryStore and is not owned here, so the caller must keep it
    // alive as long as the runtime.
    if (m_Options.externalStore) {
        m_Store = m_Options.externalStore;
        m_Analytics = std::make_unique<HeadlessAnalytics>();
    } else if (m_Options.memoryStore) {
        m_OwnedStore = std::make_unique<MemorySettingsStore>();
        m_Store = m_OwnedStore.get();
        m_Analytics = std::make_unique<HeadlessAnalytics>();
    } else {
#ifdef BRIMFUL_WITHOUT_SQLITE
        report.Add("store", "", "this build has no save file: give it a store of its own");
        return false;
#else
        const std::filesystem::path path = m_Options.savePath.empty()
                                               ? SaveLocation::DefaultPath()
                                               : std::filesystem::path(m_Options.savePath);
        // A save named on the command line must be a file: a folder there is refused, untouched.
        std::error_code error;
        if (!m_Options.savePath.empty() && std::filesystem::is_directory(path, error)) {
            report.Add(m_Options.savePath, "", "the save names a folder, not a file; nothing was changed");
            return false;
        }
        std::string notice;
        auto store = SqliteSettingsStore::Open(path, &notice);
        if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
        // Database() has to be taken before the move below, which leaves the local pointer null;
        // the store object itself stays where it is.
        m_Analytics = std::make_unique<SqliteAnalyticsService>(store->Database());
        m_OwnedStore = std::move(store);
        m_Store = m_OwnedStore.get();
#endif
    }
    m_Engine.SetStore(m_Store);
    m_Engine.SetAnalytics(m_Analytics.get());
    // Runs after the store and analytics are set, and does not stop at the first refusal, so one
    // report holds the faults of both scenes.
    for (const char* file : kSceneFiles) {
        auto scene = m_Loader->LoadScene(m_Engine, file, report);
        (void)scene; // built to be checked only
    }
    ReadHelpOfContent(report);
    return report.Ok();
}

// The build bakes the par table and the solutions' lines of its own content; a content folder of a
// designer's (or the simulator's scratch copy) brings its own. Either folder's table is checked here.
void GameRuntime::ReadHelpOfContent(ContentReport& report) {
    std::error_code ec;
    const std::filesystem::path root = m_Options.contentRoot;
    auto table = std::make_unique<ParTable>();
    if (std::filesystem::exists(root / "par.json", ec)) {
        std::string text;
        if (StrictJson::ReadFile(root / "par.json", "par.json", text, report))
            *table = ParTable::Read(text, "par.json", report);
    }
    // For the build's own content the table was read only to report its faults, and is dropped
    // here. A failed comparison gives false and carries on as for a foreign folder.
    if (std::filesystem::equivalent(root, BRIMFUL_CONTENT_DIR, ec)) return;
    m_ParTable = std::move(table);
    m_HintBook = std::make_unique<HintBook>();
    // With level files 1 to 3 and solutions for 1 and 3, level 2 is skipped, 3 is read, and 4,
    // having neither file, ends the loop.
    for (int level = 1;; ++level) {
        const std::filesystem::path file = root / "solutions" / ParTable::FileOf(level);
        if (!std::filesystem::exists(file, ec)) {
            // Levels go on while their files do; a level without a solution has no hints.
            if (!std::filesystem::exists(root / "levels" / ParTable::FileOf(level), ec)) break;
            continue;
        }
        InputScript script;
        std::ostringstream faults;
        if (!ScriptFile::Load(file.string(), script, faults)) continue; // the content check names it
        // A hint keeps only a stroke's ends: points (1,1), (2,5), (4,3) become the line (1,1) to
        // (4,3).
        std::vector<HintBook::Line> lines;
        for (const InputScript::Step& step : script.steps)
            if (step.kind == InputScript::Step::Kind::Stroke && !step.points.empty())
                lines.push_back({step.points.front(), step.points.back()});
        if (!lines.empty()) m_HintBook->Set(level, std::move(lines));
    }
    ParTable::UseForGame(m_ParTable.get());
    HintBook::UseForGame(m_HintBook.get());
}

// Open comes first, since it gives the engine its store and analytics.
void GameRuntime::StartAtBoot() {
    m_Scenes->LoadScene(kBootScene);
}

void GameRuntime::StartAtGame() {
    m_Scenes->LoadScene(kGameScene);
}

void GameRuntime::Frame(float realSeconds) {
    m_Engine.Frame(realSeconds);
}

} // namespace brimful

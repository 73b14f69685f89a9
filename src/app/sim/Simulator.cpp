/*
 * Plays levels without a window and judges the outcomes. Single replays and the play-through open
 * a GameRuntime on a store, boot a PlaySession on it, feed it a script and read the outcome, while
 * ReplayAll hands its plays to a PlayPool. Level numbers are tied to files by name, so the folders
 * of levels and solutions decide what gets played. The play-through keeps one session and one
 * store from level to level, comparing the stored progress after each win with values it works out
 * itself.
 */
#include "app/sim/Simulator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "app/common/ScriptFile.h"
#include "app/sim/ContentCheck.h"
#include "app/sim/PlayPool.h"
#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "core/GameManager.h"
#include "core/PlayerProgression.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/ParTable.h"
#include "pieces/Cup.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/physics/Body2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Subscriptions.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "screens/EndingUI.h"
#include "screens/Leaderboard.h"
#include "screens/ParUI.h"
#include "screens/WinUIPanel.h"
#include <cstdio>
#include <cstdlib>

namespace brimful {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Upper bound for each wait on a panel, so that one that never appears cannot hang the run: 900
// frames of 1/60 s are 15 s of game time.
constexpr long kMaxPanelFrames = 900;

// Pads to two digits: 7 gives "level-07", 12 gives "level-12", and 100 simply grows to
// "level-100". Both the level files and the solutions are found by this stem.
std::string LevelFileName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level-%02d", level);
    return name;
}

} // namespace

Simulator::Simulator(std::string contentRoot) : m_Root(std::move(contentRoot)) {}

// An empty savePath selects the store in memory. When the content does not open, its faults go to
// `err` and the result is null, which callers must test before they build a session.
std::unique_ptr<GameRuntime> Simulator::OpenRuntime(std::uint64_t seed, const std::string& savePath,
                                                    std::ostream& err) const {
    GameRuntime::Options options;
    options.contentRoot = m_Root;
    options.seed = seed;
    options.savePath = savePath;
    options.memoryStore = savePath.empty();
    auto runtime = std::make_unique<GameRuntime>(options, nullptr, nullptr);
    ContentReport report;
    if (!runtime->Open(report)) {
        for (const auto& f : report.Faults()) err << report.Format(f) << "\n";
        return nullptr;
    }
    return runtime;
}

// Counts up from 1 to the first gap, so levels must be numbered without holes: with files 1, 2 and
// 4 the count is 2 and level 4 is not reached.
int Simulator::LevelCount() const {
    int count = 0;
    while (fs::exists(fs::path(m_Root) / "levels" / (LevelFileName(count + 1) + ".json"))) ++count;
    return count;
}

std::vector<std::string> Simulator::SolutionsOf(int level) const {
    std::vector<std::string> files;
    const fs::path dir = fs::path(m_Root) / "solutions";
    // Content without a solutions folder is not an error; every level then simply has no
    // solutions.
    if (!fs::is_directory(dir)) return files;
    const std::string prefix = LevelFileName(level);
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The prefix alone would match too much: for level 10, "level-100.json" also starts with
        // "level-10", but its next character is '0', so it is left out. "level-10.json" (the
        // prefix plus the 5 characters of ".json"), "level-10-b.json" and "level-10.b.json" are
        // taken.
        if (entry.path().extension() == ".json" && name.rfind(prefix, 0) == 0 &&
            (name.size() == prefix.size() + 5 || name[prefix.size()] == '-' || name[prefix.size()] == '.'))
            files.push_back(entry.path().string());
    }
    // A directory is listed in no set order, and callers play front() as the first solution, so
    // sorting keeps that choice stable. '-' sorts before '.', so "level-01-b.json" comes ahead of
    // "level-01.json".
    std::sort(files.begin(), files.end());
    return files;
}

int Simulator::Check(const std::vector<std::string>& files, std::ostream& out) {
    ContentReport report;
    const ContentCheck check(m_Root);
    // Faults of all files gather in one report, so a bad file does not stop the checks after it.
    if (files.empty()) check.CheckAll(report);
    for (const std::string& file : files) check.CheckFile(file, report);
    for (const auto& f : report.Faults()) out << report.Format(f) << "\n";
    out << (report.Ok() ? "content is valid" : std::to_string(report.Faults().size()) + " faults") << "\n";
    return report.Ok() ? 0 : 2;
}

std::optional<Simulator::Result> Simulator::Replay(int level, const std::string& scriptFile,
                                                   std::uint64_t seed, const std::string& savePath,
                                                   std::ostream& err, long maxScriptFrames) {
    InputScript script;
    if (!ScriptFile::Load(scriptFile, script, err)) return std::nullopt;
    return Replay(level, script, scriptFile, seed, savePath, err, maxScriptFrames);
}

std::optional<Simulator::Result> Simulator::Replay(int level, const InputScript& script,
                                                   const std::string& name, std::uint64_t seed,
                                                   const std::string& savePath, std::ostream& err,
                                                   long maxScriptFrames) {
    // Declared before the session, so it is destroyed after it: the session is built on this
    // runtime and must not outlive it.
    auto owned = OpenRuntime(seed, savePath, err);
    if (!owned) return std::nullopt;
    GameRuntime& runtime = *owned;
    PlaySession session(runtime);
    session.SetLevelNumber(level);
    if (!session.Boot(level)) {
        err << "the game scene did not load\n";
        return std::nullopt;
    }
    session.Play(script, maxScriptFrames);
    // A cut-off play still returns its outcome as it stood at the limit; the warning is the only
    // sign of it.
    if (session.ScriptCutOff())
        err << "brimful-sim: warning: " << name << " was cut off at the frame limit (" << maxScriptFrames
            << " frames) before its last step\n";
    return session.GetOutcome();
}

// Works in three steps: list the plays, run them on the pool, then judge the results in list
// order, so the printed order does not depend on which play ended first. Result i belongs to task
// i, so the list must not change between the steps.
int Simulator::ReplayAll(int jobs, std::ostream& out, std::ostream& err) {
    // Every play to make: each level pressed without a line, then with each of its solutions.
    struct Task {
        int level;
        std::string file; // empty: the press without a line
        InputScript script;
    };
    std::vector<Task> tasks;
    int failed = 0;
    const int count = LevelCount();
    for (int level = 1; level <= count; ++level) {
        const auto solutions = SolutionsOf(level);
        if (solutions.empty()) {
            // A marker, not a real play: no file and no steps. The judging loop knows it by both
            // being empty and reports "no solution" whatever the pool returned for it.
            tasks.push_back({level, "", {}});
            continue;
        }
        tasks.push_back({level, "", PressOnlyScript()});
        for (const std::string& file : solutions) {
            Task task{level, file, {}};
            // Counted as failed at once, since no task is added and the judging loop will not see
            // this file.
            if (!ScriptFile::Load(file, task.script, err)) {
                ++failed;
                continue;
            }
            tasks.push_back(std::move(task));
        }
    }
    PlayPool pool(m_Root, 1, jobs);
    if (!pool.Open(err)) return 2;
    const auto results = pool.Run(
        static_cast<long>(tasks.size()),
        [&](long i, PlaySession& session) {
            const Task& task = tasks[static_cast<std::size_t>(i)];
            // The session belongs to the pool, so each task must choose its level before it plays.
            session.ChooseLevel(task.level);
            session.Play(task.script);
            if (session.ScriptCutOff())
                err << "brimful-sim: warning: " << task.file << " was cut off at the frame limit\n";
            return session.GetOutcome().Json();
        },
        err);
    int passed = 0;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const Task& task = tasks[i];
        // An empty file name marks a press-only task; it also turns the expected result round,
        // from "won" to "lost".
        const bool pressOnly = task.file.empty();
        if (pressOnly && task.script.steps.empty()) {
            out << json({{"level", task.level}, {"result", "no solution"}}).dump() << "\n";
            ++failed;
            continue;
        }
        // A play that gave no result counts as failed and prints no line of its own.
        if (!results[i]) {
            ++failed;
            continue;
        }
        json line = json::parse(*results[i]);
        line["script"] = pressOnly ? "press without a line" : fs::path(task.file).filename().string();
        out << line.dump() << "\n";
        // Holding the fire button with no line drawn must never win a level.
        (line["result"] == (pressOnly ? "lost" : "won") ? passed : failed)++;
    }
    // For example, level 1 with one good solution and level 2 with none make three tasks: the
    // press that loses and the solution that wins pass, the marker fails, giving "2 passed, 1
    // failed" and status 1.
    out << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

// One press held at a single point, with no drawing step before it. At 60 frames a second its 40 s
// come to 2400 frames.
InputScript Simulator::PressOnlyScript() {
    InputScript script;
    InputScript::Step press;
    press.kind = InputScript::Step::Kind::Press;
    press.points.push_back({0, -1});
    press.seconds = 40;
    script.steps.push_back(press);
    return script;
}

// Uses a fresh store and seed 1. When the content or the scene does not load, the faults are
// dropped with `quiet` and a default Result comes back, so a caller gets no reason.
Simulator::Result Simulator::PressOnly(int level) {
    const InputScript script = PressOnlyScript();
    std::ostringstream quiet;
    auto owned = OpenRuntime(1, "", quiet);
    if (!owned) return {};
    GameRuntime& runtime = *owned;
    PlaySession session(runtime);
    session.SetLevelNumber(level);
    if (!session.Boot(level)) return {};
    session.Play(script);
    return session.GetOutcome();
}

// One game played on and on: progress, coins and rank carry over from level to level. It stops at
// the first level that has no readable solution or is not won, since the next one can only be
// reached through a win.
int Simulator::PlayThrough(const std::string& savePath, std::ostream& out, std::ostream& err, int levels) {
    auto owned = OpenRuntime(1, savePath, err);
    if (!owned) return 2;
    GameRuntime& runtime = *owned;
    PlaySession session(runtime);
    if (!session.Boot(0)) {
        err << "the game scene did not load\n";
        return 2;
    }
    SettingsStore& store = runtime.Store();
    int passed = 0, failed = 0;
    const int count = levels > 0 ? levels : LevelCount();
    // `i` only counts rounds; the level to play is read from the store, so a save that already
    // stands at level 5 goes on from there.
    for (int i = 0; i < count; ++i) {
        // Run the frame in which the levels manager shows the stored level.
        if (session.CurrentLevel() == nullptr) session.Frame();
        const int number = store.GetInt("CurrentLevel");
        // The level the levels manager chose for the stored number (levels repeat after the last,
        // leaving the first few out), whose solutions are played.
        const int shown = session.ShownLevelNumber();
        const auto solutions = SolutionsOf(shown);
        InputScript script;
        if (solutions.empty() || !ScriptFile::Load(solutions.front(), script, err)) {
            out << json({{"level", number}, {"result", "no solution"}}).dump() << "\n";
            ++failed;
            break;
        }
        // Taken before the play, as the base from which the expected values after the win are
        // worked out.
        const int coins = store.GetInt("Coins"), stars = store.GetInt("Stars");
        const int total = store.GetInt("TotalScore"), rank = store.GetInt("LeaderboardRank");
        session.SetLevelNumber(number);
        // The lines the game drew, for the par: a stroke made while the cannons fire draws none.
        int lines = 0;
        // Declared after `lines`, so it is destroyed before the counter its delegate refers to, at
        // the end of each round.
        Subscriptions lineCount;
        lineCount.Add(EventsManager::Instance->LineDrawed(), Delegate<void()>([&lines] { ++lines; }));
        session.Play(script);
        Simulator::Result result = session.GetOutcome();
        json line = json::parse(result.Json());
        if (shown != number) line["shownLevel"] = shown;
        std::vector<std::string> wrong;
        if (session.Won()) {
            Scene& scene = *runtime.GetEngine().CurrentScene();
            const Leaderboard* board = scene.FindComponent<Leaderboard>();
            // A scene without a leaderboard gains no positions, so the rank is then expected to
            // stay as it was.
            const int gain = board ? board->PositionsToGain(result.score) : 0;
            // Notes a mismatch as text, such as "Coins 120 != 130", and goes on, so one win can
            // report several wrong values.
            auto expect = [&](const char* key, int want) {
                const int got = store.GetInt(key);
                if (got != want)
                    wrong.push_back(std::string(key) + " " + std::to_string(got) +
                                    " != " + std::to_string(want));
            };
            // The stored number goes up by one even when the level shown for it was a repeat; the
            // reward below also follows the stored number, while par and its bonus follow the
            // level shown.
            expect("CurrentLevel", number + 1);
            // A win drawn within the level's par earns its bonus besides the level's reward.
            const int par = ParTable::ForGame().ParOf(shown);
            // With a par of 2, a win with 2 lines earns the bonus and one with 3 does not; a par
            // of 0 earns none.
            const int parBonus = par > 0 && lines <= par ? ParUI::Bonus(shown) : 0;
            expect("Coins", coins + GameManager::CoinsReward(number) + parBonus);
            expect("Stars", stars + result.stars);
            expect("TotalScore", total + result.score);
            expect("LeaderboardRank", PlayerProgression::WrappingSub(rank, gain));
            // Wait for the win panel to come up and the leaderboard to climb, as a player reading
            // the win would, then press its continue button.
            const WinUIPanel* panel = scene.FindComponent<WinUIPanel>();
            for (long f = 0; f < kMaxPanelFrames && panel && panel->m_OpacityGroup &&
                             (panel->m_OpacityGroup->Alpha() < 1.0f || scene.Routines().CountFor(board) > 0);
                 ++f)
                session.Frame();
            // Read just before the tap, so a change made by the button can be told from earlier
            // ones.
            const int changes = session.LevelChanges();
            if (!session.Tap("WinUIPanel.ContinueGame"))
                wrong.push_back("no continue button to press");
            else if (session.LevelChanges() == changes)
                wrong.push_back("continue did not change the level");
            // The first time past the last level the ending screen comes up over the next one: a
            // player who plays on closes it with the button that only closes it (the other one
            // also opens the map).
            const EndingUI* ending = scene.FindComponent<EndingUI>();
            if (ending && ending->m_Panel && ending->m_Panel->ActiveInHierarchy()) {
                bool closed = false;
                // The button may not take a tap at once, so it is tried again after each frame
                // until it does or the limit is reached.
                for (long f = 0; f < kMaxPanelFrames && !closed; ++f) {
                    closed = session.Tap("EndingUI.Close", true);
                    if (!closed) session.Frame();
                }
                if (!closed) wrong.push_back("no button closes the ending");
            }
        }
        // A win with wrong progress counts as failed but the run goes on; only a level that is not
        // won ends it.
        if (!wrong.empty()) line["faults"] = wrong;
        out << line.dump() << "\n";
        (session.Won() && wrong.empty() ? passed : failed)++;
        if (!session.Won()) break;
    }
    // The final progress is printed however the loop ended, also after a failure.
    out << json({{"CurrentLevel", store.GetInt("CurrentLevel")},
                 {"Coins", store.GetInt("Coins")},
                 {"Stars", store.GetInt("Stars")},
                 {"TotalScore", store.GetInt("TotalScore")},
                 {"MaxScore", store.GetInt("MaxScore")},
                 {"LeaderboardRank", store.GetInt("LeaderboardRank")}})
               .dump()
        << "\n";
    out << passed << " passed, " << failed << " failed\n";
    // A play-through on a save file checks what reached it: progress kept only in memory is a failure.
    if (!savePath.empty() && !store.KeepsProgress()) {
        // Only the SQLite store can tell its last write error; for another kind of store the cast
        // gives null and the general reason is used.
        const auto* file = dynamic_cast<const SqliteSettingsStore*>(&store);
        const std::string why =
            file && !file->LastWriteError().empty() ? file->LastWriteError() : "the save could not be used";
        err << "brimful-sim: play-through: the progress was not saved to " << savePath << " (" << why
            << "); the levels above were played from memory\n";
        out << "progress not saved\n";
        return 1;
    }
    return failed == 0 ? 0 : 1;
}

} // namespace brimful

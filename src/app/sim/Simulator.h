#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/common/PlayOutcome.h"
#include "app/common/PlaySession.h"
#include "platform/input/InputScript.h"

namespace brimful {

class GameRuntime;

// Plays the real game scenes headless: no window, no audio device, a fixed frame of 1/60 s, seeded
// random numbers and scripted touches, so one script on one build always gives the same game.
class Simulator {
public:
    using Result = PlayOutcome;
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit Simulator(std::string contentRoot);

    // Checks all content (or the given files); prints each fault. Exit status 0 or 2.
    int Check(const std::vector<std::string>& files, std::ostream& out);
    // Plays one level with a script from the given store (a fresh one in memory when empty). A
    // script still playing after `maxScriptFrames` is cut off there, with a warning on `err`.
    std::optional<Result> Replay(int level, const std::string& scriptFile, std::uint64_t seed,
                                 const std::string& savePath, std::ostream& err,
                                 long maxScriptFrames = PlaySession::kMaxScriptFrames);
    // The same with a script already read; `name` is what the warning calls it.
    std::optional<Result> Replay(int level, const InputScript& script, const std::string& name,
                                 std::uint64_t seed, const std::string& savePath, std::ostream& err,
                                 long maxScriptFrames = PlaySession::kMaxScriptFrames);
    // The level played by holding the fire button without drawing anything.
    Result PressOnly(int level);
    // Every level with each of its solutions, and once without a line, on `jobs` cores; exit
    // status 0 when every solution wins and every play without a line is lost.
    int ReplayAll(int jobs, std::ostream& out, std::ostream& err);
    // Holding the fire button for 40 s without drawing anything.
    static InputScript PressOnlyScript();
    // From a fresh store, every level in order with its first solution, through the win panel's
    // continue button, checking the stored progress after each win; `levels` (when > 0) wins stop
    // after that many levels.
    int PlayThrough(const std::string& savePath, std::ostream& out, std::ostream& err, int levels = 0);

    // The solution scripts of a level, in file-name order.
    std::vector<std::string> SolutionsOf(int level) const;
    int LevelCount() const;

private:
    // The game on a fresh store in memory, or on the store at savePath; null when content is bad.
    std::unique_ptr<GameRuntime> OpenRuntime(std::uint64_t seed, const std::string& savePath,
                                             std::ostream& err) const;
    std::string m_Root;
};

} // namespace brimful

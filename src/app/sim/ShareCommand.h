#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace brimful {

class Simulator;

// The simulator's side of shared wins: `share` turns a winning script into a code, `replay --code`
// plays one. A code is checked before any play: its format, then its level against the content.
class ShareCommand {
public:
    struct ReplayOptions {
        std::string code;
        std::string savePath; // empty: a fresh store in memory
        long maxScriptFrames = 0;
    };

    ShareCommand(Simulator& sim, std::string contentRoot) : m_Sim(sim), m_Root(std::move(contentRoot)) {}

    // Prints the code of `scriptFile` on `level` after playing the script as the code holds it:
    // exit status 0 when that play wins, 1 when it does not (no code is printed), 2 when the script
    // or the level cannot be read.
    int Share(int level, const std::string& scriptFile, std::ostream& out, std::ostream& err) const;
    // Plays a code and prints the outcome as `replay` does: exit status 0, or 2 when the code is
    // refused (with why on `err`) or the game cannot be played.
    int Replay(const ReplayOptions& options, std::ostream& out, std::ostream& err) const;

    // The seed every shared play is made and replayed with: replay's own default.
    static constexpr std::uint64_t kSeed = 1;

private:
    // The level file's identity, or nothing with the faults on `err`.
    std::optional<std::uint32_t> IdentityOf(int level, std::ostream& err) const;

    Simulator& m_Sim;
    std::string m_Root;
};

} // namespace brimful

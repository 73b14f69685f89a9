// brimful-sim: plays the game's levels headless, from scripts, for tests and benchmarks.
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/sim/LevelComposer.h"
#include "app/sim/PlayPool.h"
#include "app/sim/RandomPlays.h"
#include "app/sim/SaveCommand.h"
#include "app/sim/SearchCommands.h"
#include "app/sim/Simulator.h"

namespace {

// Returns the exit status, so main can print the help and leave in one statement.
int Usage() {
    std::cerr
        << "usage:\n"
           "  brimful-sim check [FILE...]\n"
           "  brimful-sim replay --level N --script FILE [--seed S] [--save PATH] [--max-frames F]\n"
           "  brimful-sim replay --all [--jobs J]\n"
           "  brimful-sim play-through [--save PATH]\n"
           "  brimful-sim random --plays N [--seed S] [--jobs J] [--level L] [--each]\n"
           "  brimful-sim save --show --save PATH\n"
           "  brimful-sim solve --level N [--lines K] [--seconds S] [--jobs J] [--seed X] [--out FILE]\n"
           "  brimful-sim grade (--level N [--script FILE] | --all [--plot PNG] [--markdown MD]) [--shifted "
           "N] [--random N]\n"
           "                    [--solve-seconds S] [--jobs J] [--seed X]\n"
           "  brimful-sim generate --seed S --count N [--difficulty LOW..HIGH] [--out DIR] [--jobs J]\n"
           "options: --content DIR (default: the repository's content/); --jobs defaults to BRIMFUL_JOBS or "
           "every core\n";
    return 64;
}

// Accepts the text only if the number uses all of it: "12" passes, "12x" stops at 2 of 3
// characters and fails. For text with no number or one out of range stoll throws, which also ends
// as false. After a failure out may already be changed, so callers must not use it.
bool ParseInt(const std::string& text, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

} // namespace

// Reads every option into locals first, then picks the command. Options are mostly not tied to a
// command here: one that a command does not use is still checked for range and then ignored.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string command = args[0];
    std::string content = BRIMFUL_CONTENT_DIR, script, save, outFile;
    std::string plot, markdown, band;
    long long count = 5;
    long long lines = 3, seconds = 60, shifted = 100, randomPlays = 200, solveSeconds = 30;
    // For level, plays and jobs 0 means not given. Their options accept only 1 and up, so the
    // checks further down can tell the two apart.
    long long level = 0, seed = 1, plays = 0, jobs = 0, maxFrames = brimful::PlaySession::kMaxScriptFrames;
    bool all = false, each = false, show = false;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, or returns false at the end of the list. It
        // is called only after the name has matched, thanks to the short-circuit &&, so other
        // arguments are not swallowed.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--content" && value(content)) continue;
        if (a == "--script" && value(script)) continue;
        if (a == "--save" && value(save)) continue;
        if (a == "--out" && value(outFile)) continue;
        if (a == "--plot" && value(plot)) continue;
        if (a == "--markdown" && value(markdown)) continue;
        if (a == "--difficulty" && value(band)) continue;
        // The pattern for numbers: name, value, parse and range must all hold to reach continue.
        // If one fails, no later test matches the same name and the argument ends at the error
        // below, which prints the option's name rather than its value.
        if (a == "--count" && value(v) && ParseInt(v, count) && count >= 1 && count <= 1000) continue;
        if (a == "--shifted" && value(v) && ParseInt(v, shifted) && shifted >= 1 && shifted <= 100000)
            continue;
        if (a == "--random" && value(v) && ParseInt(v, randomPlays) && randomPlays >= 1 &&
            randomPlays <= 100000)
            continue;
        if (a == "--solve-seconds" && value(v) && ParseInt(v, solveSeconds) && solveSeconds >= 1 &&
            solveSeconds <= 3600)
            continue;
        if (a == "--lines" && value(v) && ParseInt(v, lines) && lines >= 1 && lines <= 8) continue;
        if (a == "--seconds" && value(v) && ParseInt(v, seconds) && seconds >= 1 && seconds <= 86400)
            continue;
        if (a == "--each") {
            each = true;
            continue;
        }
        // Known only to save; with another command it falls through to the bad argument message.
        if (a == "--show" && command == "save") {
            show = true;
            continue;
        }
        if (a == "--all") {
            all = true;
            continue;
        }
        // Only a coarse limit, as the number of levels is not known until the Simulator exists;
        // solve, grade and random compare with LevelCount later.
        if (a == "--level" && value(v) && ParseInt(v, level) && level >= 1 && level <= 100000) continue;
        if (a == "--seed" && value(v) && ParseInt(v, seed) && seed >= 0) continue;
        if (a == "--plays" && value(v) && ParseInt(v, plays) && plays >= 1 && plays <= 100000000) continue;
        if (a == "--jobs" && value(v) && ParseInt(v, jobs) && jobs >= 1 && jobs <= 64) continue;
        if (a == "--max-frames" && value(v) && ParseInt(v, maxFrames) && maxFrames >= 1 &&
            maxFrames <= brimful::PlaySession::kMaxScriptFrames)
            continue;
        // Only check takes bare arguments. Those starting with "--" are kept out, so a mistyped
        // option is reported and not taken for a file name.
        if (command == "check" && a.rfind("--", 0) != 0) {
            files.push_back(a);
            continue;
        }
        std::cerr << "brimful-sim: bad argument \"" << a << "\"\n";
        return Usage();
    }
    // Handled before the Simulator is made, as it needs only the save path and not the content.
    if (command == "save") {
        if (!show || save.empty()) return Usage();
        return brimful::SaveCommand::ShowSave(save, std::cout, std::cerr);
    }
    if (jobs == 0) jobs = brimful::PlayPool::DefaultJobs();
    brimful::Simulator sim(content);
    if (command == "check") return sim.Check(files, std::cout);
    // Must come before the single replay, which would refuse --all for want of a level and a
    // script.
    if (command == "replay" && all) return sim.ReplayAll(static_cast<int>(jobs), std::cout, std::cerr);
    if (command == "replay") {
        if (level < 1 || script.empty()) return Usage();
        auto result = sim.Replay(static_cast<int>(level), script, static_cast<std::uint64_t>(seed), save,
                                 std::cerr, static_cast<long>(maxFrames));
        // No result gives status 2, which keeps a failed replay apart from the usage status of 64.
        if (!result) return 2;
        std::cout << result->Json() << "\n";
        return 0;
    }
    if (command == "solve") {
        // The lower bound catches a missing --level, which leaves level at 0.
        if (level < 1 || level > sim.LevelCount()) return Usage();
        brimful::SearchCommands::Options options;
        options.content = content;
        options.level = static_cast<int>(level);
        options.lines = static_cast<int>(lines);
        options.seconds = static_cast<double>(seconds);
        options.jobs = static_cast<int>(jobs);
        options.seed = static_cast<std::uint64_t>(seed);
        options.out = outFile;
        return brimful::SearchCommands::Solve(options, std::cout, std::cerr);
    }
    if (command == "grade") {
        // Exactly one of --level and --all must be given. With neither, both sides are true and
        // with both, both are false, so the usage is shown; with just one the sides differ and the
        // command goes on.
        if ((level < 1) == !all || level > sim.LevelCount()) return Usage();
        brimful::SearchCommands::Options options;
        options.content = content;
        // Level 0 is what Grade receives when --all is given.
        options.level = all ? 0 : static_cast<int>(level);
        options.script = script;
        options.plot = plot;
        options.markdown = markdown;
        options.jobs = static_cast<int>(jobs);
        options.seed = static_cast<std::uint64_t>(seed);
        options.shiftedPlays = static_cast<int>(shifted);
        options.randomPlays = static_cast<int>(randomPlays);
        options.solveSeconds = static_cast<double>(solveSeconds);
        return brimful::SearchCommands::Grade(sim, options, std::cout, std::cerr);
    }
    if (command == "generate") {
        brimful::LevelGenerator::Options options;
        options.content = content;
        options.seed = static_cast<std::uint64_t>(seed);
        options.count = static_cast<int>(count);
        options.jobs = static_cast<int>(jobs);
        options.solveSeconds = static_cast<double>(solveSeconds);
        // Without --out the directory already set in the options stays in force, and likewise the
        // difficulty range without --difficulty.
        if (!outFile.empty()) options.outDir = outFile;
        if (!band.empty()) {
            const std::size_t dots = band.find("..");
            try {
                // Thrown only to share the handler below with stod, which throws on text that is
                // no number or is out of range. For "2..4.5", dots is 1, so low is read from "2"
                // and high from "4.5".
                if (dots == std::string::npos) throw std::invalid_argument(band);
                options.low = std::stod(band.substr(0, dots));
                options.high = std::stod(band.substr(dots + 2));
            } catch (...) {
                std::cerr << "brimful-sim: --difficulty takes LOW..HIGH\n";
                return Usage();
            }
        }
        return brimful::LevelGenerator::Run(options, std::cout, std::cerr);
    }
    if (command == "play-through") return sim.PlayThrough(save, std::cout, std::cerr);
    if (command == "random") {
        // Unlike plays, level may be left out here, and then 0 is passed on.
        if (plays < 1 || level > sim.LevelCount()) return Usage();
        brimful::RandomPlays::Options options;
        options.plays = static_cast<long>(plays);
        options.seed = static_cast<std::uint64_t>(seed);
        options.jobs = static_cast<int>(jobs);
        options.level = static_cast<int>(level);
        const auto summary = brimful::RandomPlays(content, sim.LevelCount()).Run(options, std::cerr);
        if (each)
            for (const auto& play : summary.results) std::cout << play.Json() << "\n";
        std::cout << summary.Json() << "\n";
        // The summary is printed either way; the status is 0 only if no play was left undecided
        // and none crashed, so a calling script can rely on it.
        return summary.undecided == 0 && summary.crashed == 0 ? 0 : 1;
    }
    // Reached by an unknown command, once its arguments have passed the loop above.
    return Usage();
}

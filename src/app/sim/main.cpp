// brimful-sim: plays the game's levels headless, from scripts, for tests and benchmarks.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/sim/CommandLine.h"
#include "app/sim/LevelComposer.h"
#include "app/sim/ParCommand.h"
#include "app/sim/PlayPool.h"
#include "app/sim/RandomPlays.h"
#include "app/sim/SaveCommand.h"
#include "app/sim/SearchCommands.h"
#include "app/sim/ShareCommand.h"
#include "app/sim/Simulator.h"

namespace {

using brimful::CommandSpec;
using brimful::CommandTable;
using brimful::OptionSpec;
using brimful::ParsedCommand;
using Kind = OptionSpec::Kind;

// A first bound for parsing, small enough for the casts to int in Run; the real number of levels
// is checked there once the content is open.
constexpr long long kMostLevels = 100000;
// The largest signed 64-bit value, since seeds are parsed as signed integers and only then cast to
// unsigned.
constexpr long long kMostSeed = 9223372036854775807LL;

// Options shared by several commands are built by helpers like this one, so their names and ranges
// agree everywhere and only the help text differs. The two numbers are the lowest and highest
// value accepted.
OptionSpec Level(const char* help) {
    return {"--level", Kind::Integer, "N", 1, kMostLevels, help};
}
OptionSpec Seed(const char* help) {
    return {"--seed", Kind::Integer, "S", 0, kMostSeed, help};
}
OptionSpec Jobs() {
    return {"--jobs", Kind::Integer, "J", 1, 64, "worker processes (default: BRIMFUL_JOBS, else every core)"};
}
// Text has no range, so both bounds are left at 0.
OptionSpec Save(const char* help) {
    return {"--save", Kind::Text, "PATH", 0, 0, help};
}

// For the rules between a command's options: what is missing, or nothing.
std::string Needs(const ParsedCommand& c, const std::string& option) {
    // An empty string means the rule is met, which lets a command's rule return this result
    // directly or go on to the next test.
    return c.Has(option) ? std::string() : "needs " + option;
}

// Each entry gives the name, the usage, the summary, the options, whether files may follow, and a
// rule over the parsed options that returns a complaint or an empty string. Run looks the options
// up again by the same names, so a new command needs an entry here and a branch there, and a
// renamed option must change in both.
CommandTable Table() {
    std::vector<CommandSpec> commands;
    // The only command that takes bare file names; Run hands them to the simulator as they are.
    commands.push_back(
        {"check", "[FILE...]", "Checks all content, or each file given as what it is.", {}, true, {}});
    // Three forms share this command: a level with a script, a shared code, or every stored
    // solution. The rule below settles which one is meant and refuses options of the other forms,
    // so Run need only test for --all and --code.
    commands.push_back(
        {"replay",
         "(--level N --script FILE [--seed S] | --code CODE) [--save PATH] [--max-frames F]\n"
         "                    | --all [--jobs J]",
         "Plays a level with a script, or a shared code, and prints its outcome, or every level with\n"
         "each of its solutions.",
         {Level("the level to play"),
          {"--script", Kind::Text, "FILE", 0, 0, "the input script to play"},
          {"--code", Kind::Text, "CODE", 0, 0, "a shared win to play (its level and script)"},
          Seed("the game's random numbers"),
          Save("the save to play on (default: a fresh one in memory)"),
          {"--max-frames", Kind::Integer, "F", 1, brimful::PlaySession::kMaxScriptFrames,
           "cut the script off after this many frames"},
          {"--all", Kind::Flag, "", 0, 0, "every level with each of its solutions"},
          Jobs()},
         false,
         [](const ParsedCommand& c) -> std::string {
             if (c.Has("--all")) {
                 // This leaves --jobs as the one option that may go with --all.
                 for (const char* o : {"--level", "--script", "--code", "--seed", "--save", "--max-frames"})
                     if (c.Has(o)) return std::string("--all plays the stored solutions: no ") + o;
                 return {};
             }
             // Tested before the other two forms, as it applies to both: each of them is a single
             // play.
             if (c.Has("--jobs")) return "--jobs goes with --all";
             if (c.Has("--code")) {
                 // --save and --max-frames are not in this list and may go with a code.
                 for (const char* o : {"--level", "--script", "--seed"})
                     if (c.Has(o))
                         return std::string(
                                    "--code names its level and script and plays them as shared: no ") +
                                o;
                 return {};
             }
             // One complaint at a time, the level first: with --level 3 alone the answer is "needs
             // --script".
             const std::string level = Needs(c, "--level");
             return level.empty() ? Needs(c, "--script") : level;
         }});
    commands.push_back(
        {"share",
         "--level N --script FILE",
         "Prints a winning script as a short code that replay --code plays, after playing it as the\n"
         "code holds it; a script that does not win gets no code.",
         {Level("the level the script wins"),
          {"--script", Kind::Text, "FILE", 0, 0, "the input script to share"}},
         false,
         [](const ParsedCommand& c) {
             // Both options are required, so the defaults Run passes when reading them never come
             // into play.
             const std::string level = Needs(c, "--level");
             return level.empty() ? Needs(c, "--script") : level;
         }});
    // No rule is needed here, as both options may be left out; without --levels, Run passes 0.
    commands.push_back(
        {"play-through",
         "[--save PATH] [--levels N]",
         "Plays every level in order from a fresh store, checking the stored progress.",
         {Save("the save file to play on and check (default: a store in memory)"),
          {"--levels", Kind::Integer, "N", 1, 100000, "levels to play (default: as many as there are)"}},
         false,
         {}});
    // Only --plays is required. With --seed 7 and --plays 3 the games have the seeds 7, 8 and 9,
    // so a single one can be played again with its own seed and --plays 1.
    commands.push_back({"random",
                        "--plays N [--seed S] [--jobs J] [--level L] [--each]",
                        "Plays N random games; play i has the seed S + i.",
                        {{"--plays", Kind::Integer, "N", 1, 100000000, "how many plays"},
                         Seed("the first play's seed"),
                         Jobs(),
                         Level("every play on this level (default: chosen by each play's seed)"),
                         {"--each", Kind::Flag, "", 0, 0, "print every play before the summary"}},
                        false,
                        [](const ParsedCommand& c) { return Needs(c, "--plays"); }});
    commands.push_back({"save",
                        "--show --save PATH",
                        "Prints a save's values and state as one JSON object without changing it.",
                        {{"--show", Kind::Flag, "", 0, 0, "print the save"}, Save("the save file")},
                        false,
                        [](const ParsedCommand& c) {
                            // Run does not look at --show again: this rule has made sure of it,
                            // along with the path.
                            const std::string show = Needs(c, "--show");
                            return show.empty() ? Needs(c, "--save") : show;
                        }});
    commands.push_back(
        {"solve",
         "--level N [--lines K] [--seconds S] [--jobs J] [--seed X] [--out FILE [--force]]",
         "Searches straight lines and a press that win the level; writes the script found and replays it.",
         {Level("the level to solve"),
          {"--lines", Kind::Integer, "K", 1, 8, "most lines in a placement"},
          {"--seconds", Kind::Integer, "S", 1, 86400, "most seconds to search"},
          Jobs(),
          Seed("the search's seed"),
          {"--out", Kind::Text, "FILE", 0, 0, "where the script goes (default: standard output)"},
          {"--force", Kind::Flag, "", 0, 0, "let --out replace a file already there"}},
         false,
         [](const ParsedCommand& c) -> std::string {
             // Without a file to write there is nothing to replace, so --force alone is refused.
             if (c.Has("--force") && !c.Has("--out")) return "--force goes with --out";
             return Needs(c, "--level");
         }});
    commands.push_back(
        {"grade",
         "(--level N [--script FILE] | --all [--plot PNG] [--markdown MD]) [--shifted N] [--random N]\n"
         "                    [--searches N] [--search-plays N] [--jobs J] [--seed X]",
         "Measures how hard a level is: fingertip errors, scribbles and the fewest lines.",
         {Level("the level to grade"),
          {"--all", Kind::Flag, "", 0, 0, "every level"},
          {"--script", Kind::Text, "FILE", 0, 0, "the solution to grade (default: the level's first)"},
          {"--plot", Kind::Text, "PNG", 0, 0, "where the difficulty plot goes"},
          {"--markdown", Kind::Text, "MD", 0, 0, "where the table of levels goes"},
          {"--shifted", Kind::Integer, "N", 1, 100000, "plays with the solution's line ends moved"},
          {"--random", Kind::Integer, "N", 1, 100000, "plays of random strokes"},
          {"--searches", Kind::Integer, "N", 1, 20, "solver searches from fixed seeds (default 3)"},
          {"--search-plays", Kind::Integer, "N", 24, 1000000, "plays each search may make (default 960)"},
          Jobs(),
          Seed("the measures' seed")},
         false,
         [](const ParsedCommand& c) -> std::string {
             // Two equal answers mean that neither or both were given, so this one test demands
             // exactly one of them.
             if (c.Has("--level") == c.Has("--all")) return "needs one of --level N and --all";
             // A script solves one level, so it cannot stand for all of them.
             if (c.Has("--all") && c.Has("--script")) return "--script goes with --level";
             return {};
         }});
    commands.push_back(
        {"par",
         "(--level N | --all) [--searches N] [--search-plays N] [--jobs J] [--seed X] [--out FILE]",
         "Finds each level's par, the fewest lines it is known to be won with (its stored solutions and\n"
         "solver searches from fixed seeds, each of a fixed number of plays), and writes it into the\n"
         "par table the game ships.",
         {Level("the level whose par to find"),
          {"--all", Kind::Flag, "", 0, 0, "every level"},
          {"--searches", Kind::Integer, "N", 1, 20, "solver searches from fixed seeds (default 2)"},
          {"--search-plays", Kind::Integer, "N", 24, 1000000, "plays each search may make (default 480)"},
          Jobs(),
          Seed("the searches' seed"),
          {"--out", Kind::Text, "FILE", 0, 0, "the par table to update (default: the content's par.json)"}},
         false,
         [](const ParsedCommand& c) -> std::string {
             // The same test as for grade: exactly one of the two has to be given.
             if (c.Has("--level") == c.Has("--all")) return "needs one of --level N and --all";
             return {};
         }});
    // Without a rule, every option may be left out: Run falls back to seed 1, five levels and 30
    // seconds for each search. The difficulty is a band, whose bounds must lie within 0 to 10.
    commands.push_back(
        {"generate",
         "--seed S --count N [--difficulty LOW..HIGH] [--out DIR] [--jobs J] [--solve-seconds S]",
         "Composes new levels from the pieces of the shipped ones; writes those the solver and the grader\n"
         "keep, each with its solution and grade, to DIR.",
         {Seed("the compositions' seed (default 1)"),
          {"--count", Kind::Integer, "N", 1, 1000, "levels wanted (default 5)"},
          {"--difficulty", Kind::Band, "LOW..HIGH", 0, 10, "the band a kept level's difficulty lies in"},
          {"--out", Kind::Text, "DIR", 0, 0, "the folder the levels go to (default: generated)"},
          Jobs(),
          {"--solve-seconds", Kind::Integer, "S", 1, 3600, "most seconds for each search"}},
         false,
         {}});
    // The options in this last list belong to no single command; Run reads --content before it
    // looks at the command's name.
    return CommandTable(
        "brimful-sim", std::move(commands),
        {{"--content", Kind::Text, "DIR", 0, 0, "the content root; default: the repository's content/"}},
        "brimful-sim COMMAND --help describes a command. Exit status 2: the arguments were refused, or a\n"
        "file could not be read or written.");
}

// Carries out a parsed command and returns the exit status. The rules in Table have already run,
// so the branches do not test again for missing or clashing options. The order matters in places:
// special forms of a command are tested before its plain form.
int Run(const CommandTable& table, const ParsedCommand& c) {
    const std::string content = c.Text("--content", BRIMFUL_CONTENT_DIR);
    const std::string& command = c.Name();
    // Handled before the simulator is made, since showing a save needs neither the content nor any
    // workers.
    if (command == "save") return brimful::SaveCommand::ShowSave(c.Text("--save"), std::cout, std::cerr);
    // Read for every command, including those that do not offer these options; they simply get the
    // defaults.
    const int jobs = static_cast<int>(c.Integer("--jobs", brimful::PlayPool::DefaultJobs()));
    const auto seed = static_cast<std::uint64_t>(c.Integer("--seed", 1));
    brimful::Simulator sim(content);
    // A level beyond the content is refused before any work, as every other range is.
    if ((command == "solve" || command == "grade" || command == "random" || command == "share" ||
         command == "par") &&
        c.Integer("--level", 0) > sim.LevelCount()) {
        std::cerr << "brimful-sim: " << command << ": --level " << c.Integer("--level", 0)
                  << ": the content has " << sim.LevelCount() << " levels\n";
        return CommandTable::kBadArguments;
    }
    if (command == "check") return sim.Check(c.Files(), std::cout);
    if (command == "replay" && c.Has("--all")) return sim.ReplayAll(jobs, std::cout, std::cerr);
    // Serves both sharing a script and replaying a code, so it is made ahead of the two branches.
    const brimful::ShareCommand share(sim, content);
    if (command == "share")
        return share.Share(static_cast<int>(c.Integer("--level", 1)), c.Text("--script"), std::cout,
                           std::cerr);
    // Has to come before the plain replay below, which would miss the code and go for level 1
    // without a script.
    if (command == "replay" && c.Has("--code"))
        return share.Replay(
            {c.Text("--code"), c.Text("--save"),
             static_cast<long>(c.Integer("--max-frames", brimful::PlaySession::kMaxScriptFrames))},
            std::cout, std::cerr);
    if (command == "replay") {
        auto result = sim.Replay(
            static_cast<int>(c.Integer("--level", 1)), c.Text("--script"), seed, c.Text("--save"), std::cerr,
            static_cast<long>(c.Integer("--max-frames", brimful::PlaySession::kMaxScriptFrames)));
        // Status 2 means there is no result to print. A play that was lost still prints its
        // outcome and returns 0, so callers must read the JSON to learn whether it won.
        if (!result) return 2;
        std::cout << result->Json() << "\n";
        return 0;
    }
    if (command == "play-through")
        return sim.PlayThrough(c.Text("--save"), std::cout, std::cerr,
                               static_cast<int>(c.Integer("--levels", 0)));
    // Both commands fill the same options; a field whose option the command does not offer keeps
    // the default given here, such as 3 lines for grade.
    if (command == "solve" || command == "grade") {
        brimful::SearchCommands::Options options;
        options.content = content;
        // Level 0 stands for no single level, which for grade happens only with --all.
        options.level = static_cast<int>(c.Integer("--level", 0));
        options.lines = static_cast<int>(c.Integer("--lines", 3));
        options.seconds = static_cast<double>(c.Integer("--seconds", 60));
        options.jobs = jobs;
        options.seed = seed;
        options.out = c.Text("--out");
        options.force = c.Has("--force");
        options.script = c.Text("--script");
        options.plot = c.Text("--plot");
        options.markdown = c.Text("--markdown");
        options.shiftedPlays = static_cast<int>(c.Integer("--shifted", 100));
        options.randomPlays = static_cast<int>(c.Integer("--random", 200));
        // The defaults 3 and 960 are repeated in the help text in Table, so change them in both
        // places.
        options.searches = static_cast<int>(c.Integer("--searches", 3));
        options.searchPlays = c.Integer("--search-plays", 960);
        if (command == "solve") return brimful::SearchCommands::Solve(options, std::cout, std::cerr);
        return brimful::SearchCommands::Grade(sim, options, std::cout, std::cerr);
    }
    if (command == "par") {
        brimful::ParCommand::Options options;
        options.content = content;
        options.level = static_cast<int>(c.Integer("--level", 0));
        // Lower defaults than for grade: 2 searches of 480 plays come to at most 960 plays for a
        // level, against 3 * 960 = 2880 there.
        options.searches = static_cast<int>(c.Integer("--searches", 2));
        options.searchPlays = c.Integer("--search-plays", 480);
        options.jobs = jobs;
        options.seed = seed;
        options.out = c.Text("--out");
        return brimful::ParCommand::Run(sim, options, std::cout, std::cerr);
    }
    if (command == "generate") {
        brimful::LevelGenerator::Options options;
        options.content = content;
        options.seed = seed;
        options.count = static_cast<int>(c.Integer("--count", 5));
        options.jobs = jobs;
        options.solveSeconds = static_cast<double>(c.Integer("--solve-seconds", 30));
        // The options' own folder is passed as the default, so it stays unless --out is given.
        options.outDir = c.Text("--out", options.outDir);
        // Without --difficulty both ends of the band keep the values the options start with.
        if (const auto band = c.BandOf("--difficulty")) {
            options.low = band->low;
            options.high = band->high;
        }
        return brimful::LevelGenerator::Run(options, std::cout, std::cerr);
    }
    if (command == "random") {
        brimful::RandomPlays::Options options;
        options.plays = static_cast<long>(c.Integer("--plays", 1));
        options.seed = seed;
        options.jobs = jobs;
        // Level 0 leaves the choice of level to each play's seed.
        options.level = static_cast<int>(c.Integer("--level", 0));
        // Stays empty unless --each is given. The sink flushes after every line, so a play can be
        // read as soon as it is printed, even through a pipe.
        brimful::RandomPlays::PlaySink each;
        if (c.Has("--each"))
            each = [](const brimful::RandomPlay::Result& play) {
                std::cout << play.Json() << "\n" << std::flush;
            };
        const auto summary = brimful::RandomPlays(content, sim.LevelCount()).Run(options, std::cerr, each);
        std::cout << summary.Json() << "\n";
        // Lost games do not fail the command; a single undecided or crashed play among thousands
        // does, with status 1.
        return summary.undecided == 0 && summary.crashed == 0 ? 0 : 1;
    }
    // Reached by a command name that has no branch above, such as one newly added to the table
    // alone.
    table.Usage(std::cerr);
    return CommandTable::kBadArguments;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const CommandTable table = Table();
    // General help is answered before parsing and goes to standard output with status 0, whereas
    // the usage shown for a refused command goes to standard error.
    if (!args.empty() && (args[0] == "--help" || args[0] == "help")) {
        table.Usage(std::cout);
        return 0;
    }
    // Also ahead of parsing, because the rules would refuse "solve --help" for want of --level.
    // The flag may stand anywhere after a known command, so "solve --level 3 --help" prints the
    // help and does not search.
    if (args.size() >= 2 && table.Find(args[0]))
        for (const std::string& a : args)
            if (a == "--help") {
                table.Help(args[0], std::cout);
                return 0;
            }
    const auto parsed = table.Parse(args, std::cerr);
    // Parse is given standard error for its complaints, so only the status is left to return.
    if (!parsed) return CommandTable::kBadArguments;
    return Run(table, *parsed);
}

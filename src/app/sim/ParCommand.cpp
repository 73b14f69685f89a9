/*
 * Works out a par for one level or all of them and merges it into the table on disk. The path and
 * the existing table are checked first, then one PlayPool serves the surveys and searches of every
 * level. For each level the fewest stored strokes set the line limit of the search, and the
 * smaller of the two results becomes the par. The table is written once, after the last level, so
 * an early return leaves the old file as it was.
 */
#include "app/sim/ParCommand.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/common/ScriptFile.h"
#include "app/sim/OutputFile.h"
#include "app/sim/PlayPool.h"
#include "app/sim/Simulator.h"
#include "app/sim/Solver.h"
#include "levels/ParTable.h"
#include "platform/json/StrictJson.h"

namespace brimful {

namespace {
constexpr int kSearchBatch = 48;

int StrokesOf(const InputScript& script) {
    return static_cast<int>(
        std::count_if(script.steps.begin(), script.steps.end(),
                      [](const InputScript::Step& s) { return s.kind == InputScript::Step::Kind::Stroke; }));
}

// The fewest strokes among the level's stored solutions; 0 when it has none that reads.
int FewestStoredLines(const Simulator& sim, int level, std::ostream& err) {
    // 0 stands for nothing counted yet, so the first script that loads sets the value and later
    // ones can only lower it.
    int fewest = 0;
    for (const std::string& file : sim.SolutionsOf(level)) {
        InputScript script;
        if (!ScriptFile::Load(file, script, err)) continue;
        const int lines = StrokesOf(script);
        if (fewest == 0 || lines < fewest) fewest = lines;
    }
    return fewest;
}
} // namespace

int ParCommand::Run(const Simulator& sim, const Options& options, std::ostream& out, std::ostream& err) {
    const std::string tablePath =
        options.out.empty() ? (std::filesystem::path(options.content) / "par.json").string() : options.out;
    const std::string refusal = OutputFile::Refusal(tablePath, OutputFile::Existing::Replace);
    if (!refusal.empty()) {
        err << "brimful-sim: par: cannot write the table: " << refusal << "\n";
        return 2;
    }
    ParTable table;
    std::error_code ec;
    // Starting from the existing table keeps the entries of levels not asked for. A table with
    // faults ends the run here, before it could be overwritten.
    if (std::filesystem::exists(tablePath, ec)) {
        ContentReport report;
        std::string text;
        if (StrictJson::ReadFile(tablePath, tablePath, text, report))
            table = ParTable::Read(text, tablePath, report);
        if (!report.Ok()) {
            for (const auto& fault : report.Faults())
                err << "brimful-sim: par: " << report.Format(fault) << "\n";
            return 2;
        }
    }

    PlayPool pool(options.content, 1, options.jobs);
    if (!pool.Open(err)) return 2;
    const int first = options.level > 0 ? options.level : 1;
    const int last = options.level > 0 ? options.level : sim.LevelCount();
    bool everyLevelHasPar = true;
    for (int level = first; level <= last; ++level) {
        const int stored = FewestStoredLines(sim, level, err);
        int found = 0;
        long plays = 0;
        // One line is as few as a win of lines can take: nothing to search below it.
        if (stored != 1) {
            const LevelSurvey survey = LevelSurvey::Of(pool, level, err);
            if (!survey.ok) return 2;
            Solver::Options search;
            search.level = level;
            // A stored solution caps the search at its own line count, itself capped at kMostPar;
            // without one, up to 3 lines are tried.
            search.lines = stored > 0 ? std::min(stored, ParTable::kMostPar) : 3;
            search.seconds = Solver::kNoClock;
            search.batch = kSearchBatch;
            // Rounded up to whole batches, at least one: 480 plays make 10 batches of 48, and 481
            // make 11. With no clock, this is the limit that keeps a run repeatable.
            search.maxBatches = std::max(1L, (options.searchPlays + search.batch - 1) / search.batch);
            for (int s = 0; s < std::max(1, options.searches); ++s) {
                // Each search has its own seed: with seed 1 the searches use 7919, 7920 and so on,
                // and with seed 2 they start at 15838.
                search.seed = options.seed * 7919ULL + static_cast<std::uint64_t>(s);
                const Solver::Result result = Solver(pool, survey).Solve(search, err);
                plays += result.plays;
                if (result.won && result.fewestLines > 0 && (found == 0 || result.fewestLines < found))
                    found = result.fewestLines;
            }
        }
        int par = stored;
        // The search only ever lowers a stored par: stored 3 and found 2 give 2, stored 2 and
        // found 3 stay 2, and stored 0 takes whatever was found.
        if (found > 0 && (par == 0 || found < par)) par = found;
        const std::string file = ParTable::FileOf(level);
        nlohmann::ordered_json line;
        line["level"] = level;
        line["file"] = file;
        line["par"] = par;
        line["storedLines"] = stored;
        line["searchedLines"] = found;
        line["plays"] = plays;
        out << line.dump() << "\n" << std::flush;
        // Nothing is set for this level, so an entry it already had in the table stays. The other
        // levels are still written, and the exit status becomes 1.
        if (par == 0) {
            everyLevelHasPar = false;
            continue;
        }
        table.Set(file, par);
    }
    std::string error;
    if (!OutputFile::Write(tablePath, table.Text(), error)) {
        err << "brimful-sim: " << error << "\n";
        return 2;
    }
    out << "wrote " << tablePath << " (" << table.Entries().size() << " levels)\n";
    return everyLevelHasPar ? 0 : 1;
}

} // namespace brimful

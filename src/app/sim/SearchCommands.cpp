/*
 * Runs the two long jobs on levels, searching for a winning script and measuring difficulty, and
 * reports through printed results and an exit status. Both check their output paths before opening
 * a PlayPool, so a bad path costs no playing time. Solving surveys the level, searches with that
 * survey, then judges the script read back from the file it wrote. Grading gathers one grade a
 * level in a vector, which then feeds the table, the plot and the markdown file.
 */
#include "app/sim/SearchCommands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/ScriptFile.h"
#include "app/sim/Grader.h"
#include "app/sim/OutputFile.h"
#include "app/sim/PlayPool.h"
#include "app/sim/Simulator.h"
#include "app/sim/Solver.h"

namespace brimful {

int SearchCommands::Solve(const Options& options, std::ostream& out, std::ostream& err) {
    if (!options.out.empty()) {
        const std::string refusal = OutputFile::Refusal(
            options.out, options.force ? OutputFile::Existing::Replace : OutputFile::Existing::Refuse);
        if (!refusal.empty()) {
            std::error_code ec;
            // The --force hint is given for an ordinary file only: a folder, or a path whose
            // status cannot be read, makes is_regular_file false and gets the bare refusal.
            const bool replaceable = !options.force && std::filesystem::is_regular_file(options.out, ec);
            err << "brimful-sim: solve: cannot write --out: " << refusal
                << (replaceable ? "; nothing was searched (--force replaces it)" : "") << "\n";
            return 2;
        }
    }
    PlayPool pool(options.content, 1, options.jobs);
    if (!pool.Open(err)) return 2;
    const LevelSurvey survey = LevelSurvey::Of(pool, options.level, err);
    if (!survey.ok) return 2;
    Solver::Options search;
    search.level = options.level;
    search.lines = options.lines;
    search.seconds = options.seconds;
    search.seed = options.seed;
    const Solver::Result result = Solver(pool, survey).Solve(search, err);
    // The result is printed even without a win; the status is then 1 and nothing is written to
    // `out`.
    out << result.Json(options.level) << "\n";
    if (!result.won) return 1;
    // A script that goes to the output stream is not replayed, so the 0 here rests on the search's
    // own win.
    if (options.out.empty()) {
        out << ScriptFile::Text({options.level, result.script});
        return 0;
    }
    std::string error;
    if (!OutputFile::Write(options.out, ScriptFile::Text({options.level, result.script}), error)) {
        err << "brimful-sim: " << error << "\n";
        return 2;
    }
    // The file as written (rounded as scripts are read) must win too.
    InputScript written;
    if (!ScriptFile::Load(options.out, written, err)) return 2;
    const auto replayed = ScriptJudge::Play(pool, options.level, {written}, err);
    out << "replayed " << options.out << ": " << replayed.front().Json() << "\n";
    // The file stays in place when its replay loses; only the status and the printed outcome tell.
    return replayed.front().won ? 0 : 1;
}

int SearchCommands::Grade(const Simulator& sim, const Options& options, std::ostream& out,
                          std::ostream& err) {
    // Everything given is checked before the grading, which takes up to hours.
    InputScript given;
    if (!options.script.empty() && !ScriptFile::Load(options.script, given, err)) {
        err << "brimful-sim: grade: the script " << options.script << " is refused; nothing was graded\n";
        return 2;
    }
    // An existing file is accepted, since grading replaces both outputs without asking for
    // --force.
    for (const std::string& file : {options.plot, options.markdown}) {
        const std::string refusal =
            file.empty() ? std::string() : OutputFile::Refusal(file, OutputFile::Existing::Replace);
        if (!refusal.empty()) {
            err << "brimful-sim: grade: cannot write " << refusal << "\n";
            return 2;
        }
    }
#ifndef BRIMFUL_SIM_PLOTS
    if (!options.plot.empty()) {
        err << "brimful-sim: grade: this build has no picture writer (libstb-dev) for --plot\n";
        return 2;
    }
#endif
    PlayPool pool(options.content, 1, options.jobs);
    if (!pool.Open(err)) return 2;
    Grader::Options measure;
    measure.shiftedPlays = options.shiftedPlays;
    measure.randomPlays = options.randomPlays;
    measure.searches = options.searches;
    measure.searchPlays = options.searchPlays;
    measure.seed = options.seed;
    const Grader grader(pool, measure);
    // Level 0 grades 1 to LevelCount(); level 7 makes both ends 7 and grades that one alone.
    const int first = options.level > 0 ? options.level : 1;
    const int last = options.level > 0 ? options.level : sim.LevelCount();
    std::vector<LevelGrade> grades;
    bool everySolved = true;
    for (int level = first; level <= last; ++level) {
        // A given script is used for every level in the range; without one, each level loads its
        // own first solution.
        InputScript solution = given;
        bool has = !options.script.empty();
        if (!has) {
            const auto solutions = sim.SolutionsOf(level);
            // The emptiness test comes first because front() on an empty vector is undefined. A
            // file that fails to load leaves `has` false, and the level is still graded, with a
            // null solution.
            has = !solutions.empty() && ScriptFile::Load(solutions.front(), solution, err);
        }
        everySolved = everySolved && has;
        grades.push_back(grader.Grade(level, has ? &solution : nullptr, err));
        // Flushed so that each finished level can be seen while the next one is graded.
        out << grades.back().Json() << "\n" << std::flush;
    }
    out << "level  solution±0.3  random  lines  difficulty\n";
    for (const LevelGrade& g : grades) {
        // Rates are fractions shown as percentages: a shiftedWin of 0.87 prints 87%, a randomWin
        // of 0.125 prints 12.5%.
        char row[96];
        std::snprintf(row, sizeof row, "%5d  %11.0f%%  %5.1f%%  %5d  %10.2f\n", g.level, g.shiftedWin * 100,
                      g.randomWin * 100, g.fewestLines, g.difficulty);
        out << row;
    }
    if (!options.plot.empty()) {
#ifdef BRIMFUL_SIM_PLOTS
        std::string error;
        // A failure here comes after the grades were printed and returns before the markdown table
        // is written.
        if (!DifficultyPlot::Write(options.plot, grades, error)) {
            err << "brimful-sim: " << options.plot << ": " << error << "\n";
            return 2;
        }
        out << "wrote " << options.plot << "\n";
#else
#endif
    }
    if (!options.markdown.empty()) {
        std::string error;
        if (!OutputFile::Write(options.markdown, LevelTableText(options.content, grades), error)) {
            err << "brimful-sim: " << error << "\n";
            return 2;
        }
        out << "wrote " << options.markdown << "\n";
    }
    // 1 means that some level had no solution that loads; whether a loaded solution wins does not
    // change the status.
    return everySolved ? 0 : 1;
}

std::string SearchCommands::LevelTableText(const std::string& content,
                                           const std::vector<LevelGrade>& grades) {
    return LevelTable::Text(content, grades);
}

} // namespace brimful

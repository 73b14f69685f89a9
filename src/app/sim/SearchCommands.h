#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim/Grader.h"

namespace brimful {

class Simulator;

// The simulator's commands that search and measure levels: solve, grade.
class SearchCommands {
public:
    struct Options {
        std::string content;
        int level = 0;
        int lines = 3;
        double seconds = 60;
        int jobs = 1;
        std::uint64_t seed = 1;
        std::string out;      // where the found script goes; empty: standard output
        bool force = false;   // solve: `out` may replace a file already there
        std::string script;   // grade: the solution to grade; empty: the level's first solution
        std::string plot;     // grade --all: where the difficulty plot goes
        std::string markdown; // grade --all: where the table of levels goes (docs/levels.md)
        int shiftedPlays = 100, randomPlays = 200;
        int searches = 3;       // grade: seeded solver searches
        long searchPlays = 960; // grade: each search's budget of plays
    };

    // Solves one level; the script found is written to `out` (or printed), replayed from there,
    // and its outcome printed. Exit status 0 when the written script wins, 2 when `out` cannot be
    // written (checked before the search).
    static int Solve(const Options& options, std::ostream& out, std::ostream& err);
    // Grades one level (options.level > 0) or every level: a JSON line each, then a table, and
    // with every level the plot. Exit status 0 when every level was graded with a solution; 2,
    // before any grading, when the script given is refused or the plot or table cannot be written.
    static int Grade(const Simulator& sim, const Options& options, std::ostream& out, std::ostream& err);

private:
    // One row a level: its picture (docs/levels/level-NN.png), grade and designer's note.
    static std::string LevelTableText(const std::string& content, const std::vector<LevelGrade>& grades);
};

} // namespace brimful

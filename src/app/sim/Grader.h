#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim/Solver.h"
#include "platform/input/InputScript.h"

namespace brimful {

class PlayPool;
class Random;

// How hard a level is, measured by playing it.
struct LevelGrade {
    int level = 0;
    double shiftedWin = 0; // the solution with every line end moved up to a fingertip
    int shiftedPlays = 0;
    double randomWin = 0; // one to three random strokes, then the press
    int randomPlays = 0;
    int fewestLines = 0; // fewest lines of a win the solver found; 0: it found none
    double difficulty = 0;

    // 0 (anyone wins) to 10: mostly how much a fingertip's error costs the solution, then how
    // little scribbling wins, then how many lines it takes.
    static double Difficulty(double shiftedWin, double randomWin, int fewestLines);
    std::string Json() const;
    static LevelGrade FromJson(const std::string& line);
};

class Grader {
public:
    static constexpr float kFingertip = 0.3f;
    struct Options {
        int shiftedPlays = 100;
        int randomPlays = 200;
        long solveBatches = 60;   // per line count, so the fewest lines do not depend on the machine
        double solveSeconds = 30; // a cap on each search, for slow machines
        std::uint64_t seed = 1;
    };

    Grader(const PlayPool& pool, Options options) : m_Pool(pool), m_Options(options) {}
    // `solution` null: graded without a solution (its shifted win rate is 0).
    LevelGrade Grade(int level, const InputScript* solution, std::ostream& err) const;

    // The script with each stroke's points moved by up to `reach` in any direction.
    static InputScript Shifted(const InputScript& script, Random& random, float reach);
    // One to three strokes between clear points at least a unit apart, then the press held.
    static InputScript RandomStrokes(const Playfield& field, float holdSeconds, Random& random);

private:
    double WinRate(int level, const std::vector<InputScript>& scripts, std::ostream& err) const;
    const PlayPool& m_Pool;
    Options m_Options;
};

// Difficulty by level as a bar chart, written as a PNG with the project's own picture writer.
class DifficultyPlot {
public:
    static bool Write(const std::string& path, const std::vector<LevelGrade>& grades, std::string& error);
};

} // namespace brimful

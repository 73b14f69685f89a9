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

// How hard a level is, measured by playing it. Every measure comes from fixed seeds and fixed
// numbers of plays, so a level has one grade on any machine and any number of jobs.
struct LevelGrade {
    int level = 0;
    // Winning scripts with every line end moved up to a fingertip: the level's solution and each
    // search's win are the witnesses, and this is the mean of their win rates.
    double shiftedWin = 0;
    int shiftedPlays = 0;
    int witnesses = 0;
    double randomWin = 0; // one to three random strokes, then the press
    int randomPlays = 0;
    int searches = 0, searchesWon = 0; // the solver's searches from fixed seeds, and those that won
    // 0..1: the plays each search needed to its first win, on a log scale of its budget (1: none
    // won), averaged over the searches.
    double effort = 0;
    // The fewest lines of each search's wins, averaged (3 for a search without a win), and the
    // fewest of all (0: no search won).
    double meanLines = 0;
    int fewestLines = 0;
    double difficulty = 0;

    // 0 (anyone wins) to 10: mostly how much a fingertip's error costs the winning scripts and how
    // long the solver takes to a first win, then how many lines it takes, then how little
    // scribbling wins.
    static double Difficulty(double shiftedWin, double randomWin, double effort, double meanLines);
    std::string Json() const;
    static LevelGrade FromJson(const std::string& line);
};

class Grader {
public:
    static constexpr float kFingertip = 0.3f;
    struct Options {
        int shiftedPlays = 100; // shared out among the witnesses
        int randomPlays = 200;
        int searches = 3;       // seeded searches of up to three lines
        long searchPlays = 960; // each search's budget of plays; no clock bounds a search
        // Not read: a grade's searches are bounded by their plays alone, so that the grade does not
        // depend on the machine. Kept while callers still set it.
        double solveSeconds = 30;
        std::uint64_t seed = 1;
    };

    Grader(const PlayPool& pool, Options options) : m_Pool(pool), m_Options(options) {}
    // `solution` null: graded from the searches' wins alone.
    LevelGrade Grade(int level, const InputScript* solution, std::ostream& err) const;

    // The script with each stroke's points moved by up to `reach` in any direction.
    static InputScript Shifted(const InputScript& script, Random& random, float reach);
    // One to three strokes between clear points at least a unit apart, then the press held.
    static InputScript RandomStrokes(const Playfield& field, float holdSeconds, Random& random);
    // The share of a search's budget its first win took, on a log scale: 0 at the first play, 1 at
    // the budget's end or without a win.
    static double Effort(long playsToWin, long budget);

private:
    struct Searches {
        std::vector<InputScript> wins;
        double effort = 0, meanLines = 0;
        int won = 0, fewestLines = 0;
    };
    Searches Search(int level, const LevelSurvey& survey, std::ostream& err) const;
    double ShiftedWin(int level, const std::vector<InputScript>& witnesses, Random& random,
                      std::ostream& err) const;
    double WinRate(int level, const std::vector<InputScript>& scripts, std::ostream& err) const;
    const PlayPool& m_Pool;
    Options m_Options;
};

// A run of levels under one name, from its first level to the next chapter's.
struct Chapter {
    int firstLevel = 1;
    std::string name;
};

// Difficulty by level as a bar chart with a title, numbered axes and each chapter's start marked,
// written as a PNG with the project's own picture writer.
class DifficultyPlot {
public:
    static bool Write(const std::string& path, const std::vector<LevelGrade>& grades, std::string& error,
                      const std::vector<Chapter>& chapters = {});
};

// The table of levels (docs/levels.md): a row a level with its picture, grade and designer's note,
// under the digest of the content it was graded from, so a test can tell when it is out of date.
class LevelTable {
public:
    static constexpr const char* kDigestLabel = "Content digest: ";

    static bool Write(const std::string& file, const std::string& content,
                      const std::vector<LevelGrade>& grades, const std::vector<Chapter>& chapters = {});
    // The table's text, for a writer that checks its output.
    static std::string Text(const std::string& content, const std::vector<LevelGrade>& grades,
                            const std::vector<Chapter>& chapters = {});
    // A fingerprint of every file under the content folder (paths and bytes, in path order); not a
    // defence, a way to notice a change.
    static std::string ContentDigest(const std::string& content);
    // The digest a written table names, or empty.
    static std::string DigestOf(const std::string& file);
};

} // namespace brimful

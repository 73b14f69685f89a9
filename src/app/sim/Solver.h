#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim/Playfield.h"
#include "platform/Vec.h"
#include "platform/input/InputScript.h"

namespace brimful {

class PlayPool;

// A level as the solver sees it before playing: where lines may go and how long the press is held.
struct LevelSurvey {
    Playfield field;
    float holdSeconds = 10; // long enough for every cannon to empty
    bool ok = false;

    // Surveys the level in a played copy of the game (after a line is drawn, as the undo button
    // comes up then).
    static LevelSurvey Of(const PlayPool& pool, int level, std::ostream& err);
};

// A placement to try: straight lines drawn in order, then the press.
struct Placement {
    struct Line {
        Vec2 from, to;
    };
    std::vector<Line> lines;
    Vec2 press{0, 0};

    InputScript ToScript(float holdSeconds, const std::string& note) const;
};

// How a played script went, ordered so the better play compares greater.
struct PlayGrade {
    bool won = false;
    int stars = 0, score = 0;
    int lines = 0;      // strokes the script drew
    float fill = 0;     // share of the cups' targets caught, 0..1
    float progress = 0; // how far a lost play got: balls caught, made by gates and spent on walls

    std::string Json() const;
    static PlayGrade FromJson(const std::string& line);
    // Wins by stars, then by fewer lines, then by score; losses by progress, which sees a gate or a
    // wall reached before any ball reaches a cup.
    bool operator<(const PlayGrade& o) const;
};

// Plays a script in a copy of the game and grades it: the one place where the solver and the
// grader play.
class ScriptJudge {
public:
    static std::vector<PlayGrade> Play(const PlayPool& pool, int level,
                                       const std::vector<InputScript>& scripts, std::ostream& err);
    // The same, cut short at the deadline: a script not played by then has no grade.
    static std::vector<std::optional<PlayGrade>> PlayUntil(const PlayPool& pool, int level,
                                                           const std::vector<InputScript>& scripts,
                                                           std::chrono::steady_clock::time_point deadline,
                                                           std::ostream& err);
};

// Searches placements of up to `lines` straight lines and the press for a win with the most stars
// and, among those, the fewest lines, by playing the real game. Candidates come in fixed batches
// made from the seed and the best so far; the best is chosen by its PlayGrade, then the lowest
// candidate index, so one seed gives one result on any number of jobs. Lost plays rank by progress,
// so lines are kept that bring balls to a gate or a wall before any reach a cup; refinements often
// add a line, a win of several lines is often tried without one, and a search that gains no ball
// of progress for a while starts over from fresh placements. The search ends after a batch that
// holds a one-line three-star win, once a win of a star or more has not been bettered for a few
// batches, after `maxBatches`, or at `seconds`: the batch then playing is cut short, so the clock
// bounds the search whatever a play costs. Only a search cut short by the clock depends on the
// machine.
class Solver {
public:
    static constexpr double kNoClock = std::numeric_limits<double>::infinity();
    struct Options {
        int level = 1;
        int lines = 3;
        double seconds = 60; // kNoClock: ended by its plays alone
        std::uint64_t seed = 1;
        int batch = 48;
        long maxBatches = 100000;
    };
    struct Result {
        bool won = false;
        PlayGrade grade;
        Placement best;
        InputScript script;
        int fewestLines = 0; // fewest lines among the wins found, 0: none
        long plays = 0;
        double seconds = 0;
        long playsToWin = 0; // plays (counting the winning one) and seconds until the first win, 0: none
        double secondsToWin = 0;
        bool cutShort = false; // stopped by the clock

        std::string Json(int level) const;
    };

    Solver(const PlayPool& pool, const LevelSurvey& survey) : m_Pool(pool), m_Survey(survey) {}
    Result Solve(const Options& options, std::ostream& err) const;
    // Whether a search whose best play is `best`, not bettered for that many batches, is done.
    static bool Settled(const PlayGrade& best, long batchesWithoutBetter);

private:
    Placement Fresh(Random& random, int maxLines) const;
    Placement Nudge(const Placement& from, Random& random, int maxLines) const;
    // The placement less one of its lines.
    static Placement Trim(const Placement& from, Random& random);
    Placement::Line RandomLine(Random& random) const;
    Vec2 Snap(Vec2 p) const;

    const PlayPool& m_Pool;
    const LevelSurvey& m_Survey;
};

} // namespace brimful

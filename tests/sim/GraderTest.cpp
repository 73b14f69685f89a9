/*
 * Tests how a level is graded, from the pure formulas up to whole grades. Difficulty and effort
 * are checked against tables of hand-worked values, and the shifting of a script against its
 * distance limit. The whole grades go through GradeOn, which opens a fresh PlayPool and hands it
 * to a Grader with small samples; pairs of such grades are then compared to show what the number
 * of jobs and a given solution may change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "app/sim/Grader.h"
#include "app/sim/PlayPool.h"
#include "app/sim/Simulator.h"
#include "platform/Random.h"

namespace brimful {
namespace {

const std::string kContent = BRIMFUL_TEST_CONTENT_DIR;

// Small samples and short searches, so a level grades in seconds.
Grader::Options SmallGrade() {
    Grader::Options options;
    options.shiftedPlays = 12;
    options.randomPlays = 12;
    options.searches = 2;
    options.searchPlays = 192;
    return options;
}

// The pool must be opened before the grader uses it. Each call has its own pool, so two grades
// under comparison share no state through it. A null solution leaves the searches' wins as the
// only witnesses.
LevelGrade GradeOn(int jobs, int level, const InputScript* solution, const Grader::Options& options) {
    PlayPool pool(kContent, 1, jobs);
    std::ostringstream err;
    EXPECT_TRUE(pool.Open(err)) << err.str();
    return Grader(pool, options).Grade(level, solution, err);
}

TEST(GraderTest, AShiftedScriptMovesOnlyItsStrokesAndNoFurtherThanAFingertip) {
    InputScript script;
    InputScript::Step stroke;
    stroke.kind = InputScript::Step::Kind::Stroke;
    stroke.points = {{-2, 1}, {2, -1}};
    stroke.seconds = 0.3f;
    InputScript::Step press;
    press.kind = InputScript::Step::Kind::Press;
    press.points = {{0, -2}};
    press.seconds = 5;
    script.steps = {stroke, press};
    Random random(11);
    bool moved = false;
    for (int i = 0; i < 200; ++i) {
        const InputScript shifted = Grader::Shifted(script, random, Grader::kFingertip);
        for (std::size_t k = 0; k < 2; ++k) {
            const float d = Vec2::Distance(shifted.steps[0].points[k], script.steps[0].points[k]);
            // The small margin absorbs float rounding. The 0.2 below guards against a shift that
            // keeps the limit by hardly moving anything; one point beyond it in 200 rounds is
            // enough.
            EXPECT_LE(d, Grader::kFingertip + 1e-5f);
            moved = moved || d > 0.2f;
        }
        EXPECT_EQ(shifted.steps[1].points[0].x, 0);
        EXPECT_EQ(shifted.steps[1].points[0].y, -2);
    }
    EXPECT_TRUE(moved);
}

TEST(GraderTest, DifficultyRisesWithEachMeasure) {
    struct Case {
        double shifted, random, effort, lines;
        double want;
    };
    // The rows fit 4 × (1 - shifted) + 3 × effort + (lines - 1) + (1 - random), with effort held
    // to 0 to 1 and lines to 1 to 3. The middle row gives 2 + 1.5 + 1 + 0.5 = 5, and the hardest
    // one 4 + 3 + 2 + 1 = 10.
    const Case cases[] = {
        {1.0, 1.0, 0.0, 1.0, 0.0}, {0.0, 1.0, 0.0, 1.0, 4.0}, {1.0, 1.0, 1.0, 1.0, 3.0},
        {1.0, 1.0, 0.0, 3.0, 2.0}, {1.0, 0.0, 0.0, 1.0, 1.0}, {0.0, 0.0, 1.0, 3.0, 10.0},
        {0.5, 0.5, 0.5, 2.0, 5.0}, {1.0, 1.0, 0.0, 2.0, 1.0}, // a search of two lines, one of three
        {1.0, 1.0, 0.0, 9.0, 2.0}, {1.0, 1.0, 2.0, 0.0, 3.0}, // measures out of range are held to it
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LevelGrade::Difficulty(c.shifted, c.random, c.effort, c.lines), c.want, 1e-9)
            << c.shifted << " " << c.random << " " << c.effort << " " << c.lines;
}

TEST(GraderTest, EffortIsTheFirstWinOnALogScaleOfTheBudget) {
    struct Case {
        long plays, budget;
        double want;
    };
    // The values follow log(plays) / log(budget): 10 of 1000 gives 1/3. No win, written as 0
    // plays, counts as the full effort of 1, as does a number past the budget.
    const Case cases[] = {
        {1, 1000, 0.0},    {10, 1000, 1.0 / 3}, {100, 1000, 2.0 / 3},
        {1000, 1000, 1.0}, {0, 1000, 1.0}, // no win
        {5000, 1000, 1.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(Grader::Effort(c.plays, c.budget), c.want, 1e-9) << c.plays;
    EXPECT_LT(Grader::Effort(47, 1200), Grader::Effort(48, 1200));
}

TEST(GraderTest, OneGradeWhateverTheJobs) {
    // Level 4 takes two lines, so the searches run several batches before they settle.
    const Grader::Options options = SmallGrade();
    const LevelGrade two = GradeOn(2, 4, nullptr, options), fifteen = GradeOn(15, 4, nullptr, options);
    // Comparing the JSON texts covers every measure they hold in one step.
    EXPECT_EQ(two.Json(), fifteen.Json());
    EXPECT_EQ(two.searches, 2);
    EXPECT_GT(two.effort, 0);
}

TEST(GraderTest, TheSolutionIsOneWitnessAmongTheSearchesWins) {
    // A script that no longer wins (a press with no line) once made the whole fingertip measure
    // zero; now it is one witness beside the searches' wins.
    const Grader::Options options = SmallGrade();
    const InputScript losing = Simulator::PressOnlyScript();
    const LevelGrade without = GradeOn(3, 3, nullptr, options), with = GradeOn(3, 3, &losing, options);
    ASSERT_GE(without.searchesWon, 1) << without.Json();
    EXPECT_EQ(without.witnesses, without.searchesWon);
    EXPECT_EQ(with.witnesses, without.witnesses + 1);
    EXPECT_GT(without.shiftedWin, 0.8) << without.Json();
    // The losing script adds a witness but hardly any wins, so the share of wins is diluted. With
    // two winning searches it falls to 2/3, turning 0.9 into about 0.6; the tolerance is there
    // because the plays are a small sample.
    const double share = static_cast<double>(without.witnesses) / with.witnesses;
    EXPECT_NEAR(with.shiftedWin, without.shiftedWin * share, 0.15) << with.Json();
    // The searches are the same with and without it.
    EXPECT_EQ(with.effort, without.effort);
    EXPECT_EQ(with.meanLines, without.meanLines);
    EXPECT_GT(with.difficulty, without.difficulty);
}

TEST(GraderTest, AGradeKeepsItsMeasuresThroughText) {
    LevelGrade grade;
    grade.level = 17;
    grade.shiftedWin = 0.625;
    grade.shiftedPlays = 100;
    grade.witnesses = 4;
    grade.randomWin = 0.005;
    grade.randomPlays = 200;
    grade.searches = 3;
    grade.searchesWon = 2;
    grade.effort = 0.75;
    grade.meanLines = 2.333;
    grade.fewestLines = 2;
    grade.difficulty = 6.25;
    // The second text is written from the grade read back, so a measure that is lost or rounded on
    // the way in shows up as a difference.
    EXPECT_EQ(LevelGrade::FromJson(grade.Json()).Json(), grade.Json());
}

} // namespace
} // namespace brimful

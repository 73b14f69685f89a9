/*
 * Checks the search for winning scripts and the measures it rests on. A pool plays the scripts, a
 * survey of the level supplies its playfield, the solver searches with both, and grades rank the
 * plays; the grader then turns a level's win rates and line count into a difficulty. The tests
 * cover repeatability across job counts, round trips through files and text, and the order of
 * grades. Pools must be opened before a survey, solver, judge or grader uses them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "app/common/ScriptFile.h"
#include "app/sim/Grader.h"
#include "app/sim/PlayPool.h"
#include "app/sim/Solver.h"
#include "platform/Random.h"

namespace brimful {
namespace {

const std::string kContent = BRIMFUL_TEST_CONTENT_DIR;

// Builds a pool and a survey for each call, so two calls share no state and differ only by the
// arguments. The result is returned by value and outlives both.
Solver::Result SolveLevelOne(int jobs, std::uint64_t seed) {
    PlayPool pool(kContent, 1, jobs);
    std::ostringstream err;
    EXPECT_TRUE(pool.Open(err)) << err.str();
    const LevelSurvey survey = LevelSurvey::Of(pool, 1, err);
    EXPECT_TRUE(survey.ok);
    Solver::Options options;
    options.level = 1;
    options.seed = seed;
    // The batch size is the same for any number of jobs, so the search gets equal options whether
    // one or three workers play it.
    options.batch = 16;
    options.seconds = 60;
    return Solver(pool, survey).Solve(options, err);
}

TEST(SolverTest, FindsAWinThatWinsAgainFromItsFile) {
    const Solver::Result result = SolveLevelOne(2, 5);
    ASSERT_TRUE(result.won);
    EXPECT_GE(result.grade.stars, 1);
    EXPECT_GE(result.fewestLines, 1);
    EXPECT_GT(result.playsToWin, 0);
    // The winning play is itself counted in the total, so the two numbers may be equal.
    EXPECT_LE(result.playsToWin, result.plays);
    // Written and read back, rounded as scripts are kept, it still wins.
    const std::string file = ::testing::TempDir() + "solver-level-01.json";
    ASSERT_TRUE(ScriptFile::Save(file, result.script));
    InputScript back;
    std::ostringstream err;
    ASSERT_TRUE(ScriptFile::Load(file, back, err)) << err.str();
    PlayPool pool(kContent, 1, 1);
    ASSERT_TRUE(pool.Open(err));
    // A new pool plays only what came back from the file, so the win cannot depend on anything
    // left from the search. With one script given, the front grade is its grade.
    const auto replayed = ScriptJudge::Play(pool, 1, {back}, err);
    EXPECT_TRUE(replayed.front().won);
    EXPECT_EQ(replayed.front().stars, result.grade.stars);
}

TEST(SolverTest, OneSeedGivesOneScriptWhateverTheJobs) {
    // The play counts are compared below as well as the scripts: the same script reached after a
    // different number of plays would still mean that the jobs had changed the search.
    const Solver::Result one = SolveLevelOne(1, 9), three = SolveLevelOne(3, 9);
    EXPECT_EQ(one.script.ToJson(), three.script.ToJson());
    EXPECT_EQ(one.plays, three.plays);
}

TEST(SolverTest, LinesStayInsideTheClearPlayfield) {
    PlayPool pool(kContent, 1, 2);
    std::ostringstream err;
    ASSERT_TRUE(pool.Open(err));
    const LevelSurvey survey = LevelSurvey::Of(pool, 4, err);
    Solver::Options options;
    options.level = 4;
    options.batch = 8;
    options.maxBatches = 2;
    const Solver::Result result = Solver(pool, survey).Solve(options, err);
    for (const Placement::Line& line : result.best.lines) {
        EXPECT_TRUE(survey.field.Clear(line.from));
        EXPECT_TRUE(survey.field.Clear(line.to));
    }
    // The top of the screen holds the HUD's buttons: no line may start there.
    const Vec2 c = survey.field.Centre();
    // The point lies half a unit inside the top right corner, so it is refused for what is there,
    // while the next check takes a point one unit beyond the right edge.
    EXPECT_FALSE(
        survey.field.Clear({c.x + Playfield::kHalfWidth - 0.5f, c.y + Playfield::kHalfHeight - 0.5f}));
    EXPECT_FALSE(survey.field.Clear({c.x + Playfield::kHalfWidth + 1, c.y}));
}

TEST(PlayGradeTest, WinsRankByStarsAndLossesByProgressBeforeFill) {
    struct Case {
        PlayGrade lower, higher;
    };
    // Sets all five values by position: won, stars, score, fill, progress. In each case below, a
    // value that ranks lower often points the other way, as in the first, where the loss has
    // progress 500 against the win's 20.
    const auto grade = [](bool won, int stars, int score, float fill, float progress) {
        PlayGrade g;
        g.won = won;
        g.stars = stars;
        g.score = score;
        g.fill = fill;
        g.progress = progress;
        return g;
    };
    const Case cases[] = {
        {grade(false, 0, 0, 0.9f, 500), grade(true, 1, 10, 1, 20)}, // any win beats any loss
        {grade(true, 1, 10, 1, 900), grade(true, 2, 5, 1, 20)},     // more stars beat more balls
        {grade(false, 0, 0, 0.2f, 12),
         grade(false, 0, 0, 0.0f, 30)}, // a gate reached beats a few balls caught
        {grade(false, 0, 0, 0.1f, 12), grade(false, 0, 0, 0.3f, 12)}, // fill breaks a tie in progress
    };
    // Both directions are checked, since a comparison that answered true either way would pass the
    // first check alone.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.lower < c.higher) << c.lower.Json() << " < " << c.higher.Json();
        EXPECT_FALSE(c.higher < c.lower) << c.higher.Json() << " < " << c.lower.Json();
        const PlayGrade back = PlayGrade::FromJson(c.higher.Json());
        // Neither grade being less than the other is how equality is tested here, so the text must
        // keep whatever the order depends on.
        EXPECT_FALSE(back < c.higher || c.higher < back) << c.higher.Json();
    }
}

// A level whose cup fills only from balls made by gates: a line into the first gate gets further
// than no line at all, and further than a ramp that takes the cannon's few balls straight to the cup.
TEST(PlayGradeTest, ALostPlayThroughAGateOutranksOneStraightToTheCup) {
    // Builds a script from a single drawn line and a press at (0, -2). The press and the script's
    // numbers are the same as for the script without lines, so only the line can explain a
    // different grade.
    const auto oneLine = [](Vec2 from, Vec2 to) {
        Placement p;
        p.lines = {{from, to}};
        p.press = {0, -2};
        return p.ToScript(19, 4, "");
    };
    PlayPool pool(kContent, 1, 3);
    std::ostringstream err;
    ASSERT_TRUE(pool.Open(err)) << err.str();
    const InputScript none = Placement{{}, {0, -2}}.ToScript(19, 4, "");
    const auto grades = ScriptJudge::Play(
        pool, 19, {none, oneLine({-4.4f, 3.44f}, {0.07f, 2.08f}), oneLine({-4.4f, 3.5f}, {3.0f, -4.5f})},
        err);
    // Grades come in the order of the scripts: no line, line into the gate, ramp to the cup.
    const PlayGrade &idle = grades[0], &gate = grades[1], &straight = grades[2];
    EXPECT_FALSE(gate.won);
    EXPECT_FALSE(straight.won);
    // Both catch the cannon's own balls, so the cups alone cannot tell them apart.
    EXPECT_GE(straight.fill, gate.fill) << straight.Json() << " " << gate.Json();
    // Both grades are losses, so this order has to come from something other than winning.
    EXPECT_TRUE(idle < gate) << idle.Json() << " " << gate.Json();
    EXPECT_TRUE(straight < gate) << straight.Json() << " " << gate.Json();
}

TEST(PlayfieldTest, KeepsItsGridThroughText) {
    PlayPool pool(kContent, 1, 1);
    std::ostringstream err;
    ASSERT_TRUE(pool.Open(err));
    // Only the field is kept from the survey, copied out of the temporary before it goes.
    const Playfield field = LevelSurvey::Of(pool, 2, err).field;
    const Playfield back = Playfield::Decode(field.Encode());
    Random random(3);
    int clear = 0;
    for (int i = 0; i < 500; ++i) {
        // Samples reach from -5 to 5 across and -9 to 9 up, and the fixed seed gives the same 500
        // points on each run.
        const Vec2 p{random.Range(-5.0f, 5.0f), random.Range(-9.0f, 9.0f)};
        EXPECT_EQ(field.Clear(p), back.Clear(p));
        clear += field.Clear(p) ? 1 : 0;
    }
    // Guards the comparison above: if the points were all clear or all blocked, a decoder that
    // gave one answer everywhere could still agree with the field.
    EXPECT_GT(clear, 100);
    EXPECT_LT(clear, 500);
}

// Uses one stroke and one press so that both rules show: stroke points may move up to the limit,
// and the press must stay exactly where it was.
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
            // The small margin absorbs float rounding in a shift that reaches the full limit.
            EXPECT_LE(d, Grader::kFingertip + 1e-5f);
            // One of the 400 distances above 0.2 is enough; without this, returning the script
            // unchanged would pass.
            moved = moved || d > 0.2f;
        }
        EXPECT_EQ(shifted.steps[1].points[0].x, 0);
        EXPECT_EQ(shifted.steps[1].points[0].y, -2);
    }
    EXPECT_TRUE(moved);
}

// The first four cases change one measure at a time from the easiest level, which scores 0. Losing
// all shifted plays adds 5, losing all random plays adds 2.5, and needing three lines instead of
// one adds 2.5. The last case takes half of each: 2.5 + 1.25 + 1.25 = 5. Zero lines cost as much
// as three.
TEST(GraderTest, DifficultyRisesWithEachMeasure) {
    struct Case {
        double shifted, random;
        int lines;
        double want;
    };
    const Case cases[] = {
        {1.0, 1.0, 1, 0.0}, {0.0, 1.0, 1, 5.0},  {1.0, 0.0, 1, 2.5}, {1.0, 1.0, 3, 2.5},
        {1.0, 1.0, 0, 2.5}, {0.0, 0.0, 3, 10.0}, {0.5, 0.5, 2, 5.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LevelGrade::Difficulty(c.shifted, c.random, c.lines), c.want, 1e-9)
            << c.shifted << " " << c.random << " " << c.lines;
}

TEST(GraderTest, AGoodSolutionOutgradesNoSolution) {
    PlayPool pool(kContent, 1, 3);
    std::ostringstream err;
    ASSERT_TRUE(pool.Open(err));
    Grader::Options options;
    options.shiftedPlays = 12;
    options.randomPlays = 12;
    options.solveSeconds = 3;
    const Grader grader(pool, options);
    InputScript solution;
    ASSERT_TRUE(ScriptFile::Load(kContent + "/solutions/level-03.json", solution, err)) << err.str();
    // The same grader and level are used twice, and only the solution differs. Null means that no
    // solution is given, and the shifted win rate is then 0.
    const LevelGrade with = grader.Grade(3, &solution, err), without = grader.Grade(3, nullptr, err);
    // With 12 shifted plays, a rate above 0.8 takes at least 10 wins: 10 / 12 is 0.83, while 9 /
    // 12 is 0.75.
    EXPECT_GT(with.shiftedWin, 0.8);
    EXPECT_EQ(with.shiftedPlays, 12);
    EXPECT_EQ(without.shiftedWin, 0);
    EXPECT_GE(with.fewestLines, 1);
    EXPECT_LT(with.difficulty, without.difficulty);
    const LevelGrade back = LevelGrade::FromJson(with.Json());
    EXPECT_EQ(back.level, 3);
    // The tolerance leaves room for a rate such as 10 / 12 to be rounded in the text.
    EXPECT_NEAR(back.shiftedWin, with.shiftedWin, 1e-3);
}

} // namespace
} // namespace brimful

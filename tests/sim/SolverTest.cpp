#include <gtest/gtest.h>

#include <chrono>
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
    EXPECT_LE(result.playsToWin, result.plays);
    // Written and read back, rounded as scripts are kept, it still wins.
    const std::string file = ::testing::TempDir() + "solver-level-01.json";
    ASSERT_TRUE(ScriptFile::Save(file, {1, result.script}));
    InputScript back;
    std::ostringstream err;
    ASSERT_TRUE(ScriptFile::Load(file, back, err)) << err.str();
    PlayPool pool(kContent, 1, 1);
    ASSERT_TRUE(pool.Open(err));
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

TEST(SolverTest, ReturnsTheFewestLinesAmongItsBestWins) {
    // Level 2 is won with three stars by a single line; the search once returned three.
    PlayPool pool(kContent, 1, 3);
    std::ostringstream err;
    ASSERT_TRUE(pool.Open(err)) << err.str();
    const LevelSurvey survey = LevelSurvey::Of(pool, 2, err);
    for (const std::uint64_t seed : {1, 2, 3, 4}) {
        Solver::Options options;
        options.level = 2;
        options.seed = seed;
        options.seconds = Solver::kNoClock;
        options.maxBatches = 40;
        const Solver::Result result = Solver(pool, survey).Solve(options, err);
        ASSERT_TRUE(result.won) << seed;
        EXPECT_EQ(result.grade.stars, 3) << seed;
        EXPECT_EQ(result.best.lines.size(), 1u) << seed << " " << result.Json(2);
        EXPECT_EQ(result.grade.lines, 1) << seed;
    }
}

TEST(SolverTest, SettlesOnlyOnAWinThatStarsAndLinesCannotBetter) {
    struct Case {
        bool won;
        int stars, lines;
        long stale;
        bool settled;
    };
    const Case cases[] = {
        {true, 3, 1, 0, true},    // nothing beats it
        {true, 3, 2, 0, false},   // one line fewer may still win
        {true, 3, 2, 4, true},    // not bettered for a while
        {true, 1, 1, 3, false},   // still young
        {true, 1, 1, 4, true},    // a win of a star, not bettered for a while
        {true, 0, 1, 500, false}, // a win of no stars: searched on while time remains
        {false, 0, 1, 500, false},
    };
    for (const Case& c : cases) {
        PlayGrade best;
        best.won = c.won;
        best.stars = c.stars;
        best.lines = c.lines;
        EXPECT_EQ(Solver::Settled(best, c.stale), c.settled) << best.Json() << " stale " << c.stale;
    }
}

TEST(SolverTest, TheClockCutsTheBatchInPlayShort) {
    // A play of the crowd level takes seconds, so a batch of them takes far longer than the clock.
    PlayPool pool(kContent, 1, 2);
    std::ostringstream err;
    ASSERT_TRUE(pool.Open(err)) << err.str();
    const LevelSurvey survey = LevelSurvey::Of(pool, 21, err);
    ASSERT_TRUE(survey.ok);
    Solver::Options options;
    options.level = 21;
    options.seconds = 2;
    const auto start = std::chrono::steady_clock::now();
    const Solver::Result result = Solver(pool, survey).Solve(options, err);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, options.seconds + 2) << result.Json(21);
    EXPECT_TRUE(result.cutShort);
    EXPECT_LT(result.plays, options.batch);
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
    const auto grade = [](bool won, int stars, int score, float fill, float progress, int lines = 1) {
        PlayGrade g;
        g.won = won;
        g.stars = stars;
        g.score = score;
        g.fill = fill;
        g.progress = progress;
        g.lines = lines;
        return g;
    };
    const Case cases[] = {
        {grade(false, 0, 0, 0.9f, 500), grade(true, 1, 10, 1, 20)}, // any win beats any loss
        {grade(true, 1, 10, 1, 900), grade(true, 2, 5, 1, 20)},     // more stars beat more balls
        {grade(false, 0, 0, 0.2f, 12),
         grade(false, 0, 0, 0.0f, 30)}, // a gate reached beats a few balls caught
        {grade(false, 0, 0, 0.1f, 12), grade(false, 0, 0, 0.3f, 12)},       // fill breaks a tie in progress
        {grade(true, 3, 40, 1, 90, 3), grade(true, 3, 20, 1, 20, 1)},       // fewer lines beat more score
        {grade(true, 2, 10, 1, 20, 1), grade(true, 3, 5, 1, 20, 3)},        // but not more stars
        {grade(true, 3, 20, 1, 20, 2), grade(true, 3, 30, 1, 20, 2)},       // score breaks a tie in lines
        {grade(false, 0, 0, 0.1f, 12, 1), grade(false, 0, 0, 0.1f, 14, 3)}, // a loss ranks by progress
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.lower < c.higher) << c.lower.Json() << " < " << c.higher.Json();
        EXPECT_FALSE(c.higher < c.lower) << c.higher.Json() << " < " << c.lower.Json();
        const PlayGrade back = PlayGrade::FromJson(c.higher.Json());
        EXPECT_FALSE(back < c.higher || c.higher < back) << c.higher.Json();
    }
}

// A level whose cup fills only from balls made by gates: a line into the first gate gets further
// than no line at all, and further than a ramp that takes the cannon's few balls straight to the cup.
TEST(PlayGradeTest, ALostPlayThroughAGateOutranksOneStraightToTheCup) {
    const auto oneLine = [](Vec2 from, Vec2 to) {
        Placement p;
        p.lines = {{from, to}};
        p.press = {0, -2};
        return p.ToScript(4, "");
    };
    PlayPool pool(kContent, 1, 3);
    std::ostringstream err;
    ASSERT_TRUE(pool.Open(err)) << err.str();
    const InputScript none = Placement{{}, {0, -2}}.ToScript(4, "");
    const auto grades = ScriptJudge::Play(
        pool, 44, {none, oneLine({-4.4f, 3.44f}, {0.07f, 2.08f}), oneLine({-4.4f, 3.5f}, {3.0f, -4.5f})},
        err);
    const PlayGrade &idle = grades[0], &gate = grades[1], &straight = grades[2];
    EXPECT_FALSE(gate.won);
    EXPECT_FALSE(straight.won);
    // Both catch the cannon's own balls, so the cups alone cannot tell them apart.
    EXPECT_GE(straight.fill, gate.fill) << straight.Json() << " " << gate.Json();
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

} // namespace
} // namespace brimful

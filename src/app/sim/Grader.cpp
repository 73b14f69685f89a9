/*
 * Grades a level by playing it many times and folding the results into one difficulty figure.
 * Grade surveys the level, plays shifted copies of a known solution and then random strokes to get
 * two win rates, and lastly asks the solver for the fewest lines. One random generator feeds both
 * sets of scripts, so changing the order or number of draws changes the later plays. LevelGrade
 * also turns a grade into JSON and back.
 */
#include "app/sim/Grader.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/sim/PlayPool.h"
#include "platform/Random.h"

namespace brimful {

namespace {
constexpr float kMinStroke = 1.0f;
double Round3(double v) {
    return std::round(v * 1000) / 1000;
}
} // namespace

// Win rates from 0 to 1 give a result from 0 to 10. One line adds nothing, two add 1.25, and three
// or more, or no solution found (0), add 2.5. Rates of 0.8 and 0.2 with two lines give 10 * (0.1 +
// 0.2 + 0.125) = 4.25.
double LevelGrade::Difficulty(double shiftedWin, double randomWin, int fewestLines) {
    const double lines = fewestLines <= 0 ? 1.0 : std::min(1.0, (fewestLines - 1) / 2.0);
    return 10.0 * (0.5 * (1 - shiftedWin) + 0.25 * (1 - randomWin) + 0.25 * lines);
}

std::string LevelGrade::Json() const {
    return nlohmann::json({{"level", level},
                           {"shiftedWin", Round3(shiftedWin)},
                           {"shiftedPlays", shiftedPlays},
                           {"randomWin", Round3(randomWin)},
                           {"randomPlays", randomPlays},
                           {"fewestLines", fewestLines},
                           {"difficulty", std::round(difficulty * 100) / 100}})
        .dump();
}

LevelGrade LevelGrade::FromJson(const std::string& line) {
    // With exceptions turned off, broken text gives a discarded value that is not an object, so
    // the caller gets a default grade.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    LevelGrade g;
    if (!j.is_object()) return g;
    g.level = j.value("level", 0);
    g.shiftedWin = j.value("shiftedWin", 0.0);
    g.shiftedPlays = j.value("shiftedPlays", 0);
    g.randomWin = j.value("randomWin", 0.0);
    g.randomPlays = j.value("randomPlays", 0);
    g.fewestLines = j.value("fewestLines", 0);
    g.difficulty = j.value("difficulty", 0.0);
    return g;
}

// Each point of a stroke gets an offset of its own, so a line can turn and stretch as well as
// move. Other steps and the timing stay as they were.
InputScript Grader::Shifted(const InputScript& script, Random& random, float reach) {
    InputScript shifted = script;
    for (InputScript::Step& step : shifted.steps) {
        if (step.kind != InputScript::Step::Kind::Stroke) continue;
        for (Vec2& p : step.points) {
            const Vec2 offset = random.InsideUnitCircle();
            p = {p.x + offset.x * reach, p.y + offset.y * reach};
        }
    }
    return shifted;
}

InputScript Grader::RandomStrokes(const Playfield& field, float holdSeconds, Random& random) {
    InputScript script;
    const int strokes = random.Range(1, 4);
    for (int s = 0; s < strokes; ++s) {
        InputScript::Step stroke;
        stroke.kind = InputScript::Step::Kind::Stroke;
        const Vec2 from = field.RandomClearPoint(random);
        Vec2 to = field.RandomClearPoint(random);
        // The tries are capped so that a cramped field cannot hang the loop; after 200 the short
        // stroke is used as it is.
        for (int i = 0; i < 200 && Vec2::Distance(from, to) < kMinStroke; ++i)
            to = field.RandomClearPoint(random);
        stroke.points = {from, to};
        stroke.seconds = random.Range(0.15f, 0.6f);
        script.steps.push_back(stroke);
        InputScript::Step pause;
        pause.seconds = random.Range(0.1f, 0.5f);
        script.steps.push_back(pause);
    }
    InputScript::Step press;
    press.kind = InputScript::Step::Kind::Press;
    press.points = {field.RandomClearPoint(random)};
    press.seconds = holdSeconds;
    script.steps.push_back(press);
    return script;
}

double Grader::WinRate(int level, const std::vector<InputScript>& scripts, std::ostream& err) const {
    // Avoids dividing by zero. A level without a solution therefore has a shifted rate of 0, which
    // adds the full 5 points to its difficulty.
    if (scripts.empty()) return 0;
    const auto grades = ScriptJudge::Play(m_Pool, level, scripts, err);
    const auto won = std::count_if(grades.begin(), grades.end(), [](const PlayGrade& g) { return g.won; });
    return static_cast<double>(won) / static_cast<double>(grades.size());
}

LevelGrade Grader::Grade(int level, const InputScript* solution, std::ostream& err) const {
    LevelGrade grade;
    grade.level = level;
    const LevelSurvey survey = LevelSurvey::Of(m_Pool, level, err);
    // The level is part of the seed, so its draws do not depend on which levels were graded before
    // it.
    Random random(m_Options.seed * 7919ULL + static_cast<std::uint64_t>(level));
    std::vector<InputScript> scripts;
    if (solution != nullptr)
        for (int i = 0; i < m_Options.shiftedPlays; ++i)
            scripts.push_back(Shifted(*solution, random, kFingertip));
    grade.shiftedPlays = static_cast<int>(scripts.size());
    grade.shiftedWin = WinRate(level, scripts, err);
    scripts.clear();
    for (int i = 0; i < m_Options.randomPlays; ++i)
        scripts.push_back(RandomStrokes(survey.field, survey.holdSeconds, random));
    grade.randomPlays = static_cast<int>(scripts.size());
    grade.randomWin = WinRate(level, scripts, err);
    // The fewest lines: a search allowed one line, then two, then three.
    for (int lines = 1; lines <= 3 && grade.fewestLines == 0; ++lines) {
        Solver::Options search;
        search.level = level;
        search.lines = lines;
        search.seconds = m_Options.solveSeconds;
        search.maxBatches = m_Options.solveBatches;
        search.seed = m_Options.seed;
        grade.fewestLines = Solver(m_Pool, survey).Solve(search, err).fewestLines;
    }
    grade.difficulty = LevelGrade::Difficulty(grade.shiftedWin, grade.randomWin, grade.fewestLines);
    return grade;
}

} // namespace brimful

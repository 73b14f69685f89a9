/*
 * Finds a winning script for a level by random search over real plays. The level is first surveyed
 * in a play of its own, which tells where lines may go and how long to press. Solve then turns
 * each batch of placements into scripts, has the pool play them, reads the grades back as JSON
 * text and keeps the best few, from which half of the next batch is made. Every candidate draws
 * from its own generator, seeded by its index, so which worker plays it does not matter. The
 * solver holds references to the pool and the survey, so both must outlive it.
 */
#include "app/sim/Solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <tuple>

#include <nlohmann/json.hpp>

#include "app/common/PlaySession.h"
#include "app/sim/PlayPool.h"
#include "cannons/Ball.h"
#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "levels/Level.h"
#include "pieces/BreakableWall.h"
#include "pieces/Cup.h"
#include "platform/Random.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {

constexpr float kStrokeSeconds = 0.3f, kPauseSeconds = 0.2f;
constexpr float kShootInterval = 0.25f, kHoldMargin = 1.5f;
constexpr long kSurveyFrames = 10;
constexpr int kStaleBatches = 4; // batches without a better win before a search with a win ends
constexpr float kNudge = 0.5f;   // how far a nudged line end moves, at most
// In a batch of 48, the 24 refinements spread over six kept placements give each of them four.
constexpr int kElite = 6;
constexpr int kMostStars = 3;
constexpr long kRestartBatches = 30; // batches without one ball more of progress before a search starts over

float Round(float v) {
    return std::round(v * 100.0f) / 100.0f;
}

// Watches the balls of one play for signs of progress short of a win: balls made by gates, balls
// spent on walls, and how near a lost ball came to a cup still wanting balls.
class BallWatch {
public:
    // The handlers are bound to this address in a manager shared by all, so balls count from
    // construction on and the destructor must take both handlers out again.
    explicit BallWatch(PlaySession& session) : m_Session(session) {
        EventsManager::Instance->BallSpawned().Subscribe(this, &BallWatch::OnSpawned);
        EventsManager::Instance->BallDespawned().Subscribe(this, &BallWatch::OnDespawned);
    }
    ~BallWatch() {
        EventsManager::Instance->BallSpawned().Unsubscribe(this, &BallWatch::OnSpawned);
        EventsManager::Instance->BallDespawned().Unsubscribe(this, &BallWatch::OnDespawned);
    }
    // A copy would have an address that was never subscribed, yet its destructor would unsubscribe
    // it.
    BallWatch(const BallWatch&) = delete;
    BallWatch& operator=(const BallWatch&) = delete;

    // Spawns and wall hits count one each; the nearest miss adds under one, so it only breaks ties.
    float Progress() const {
        // Walls are read from the scene as it stands at the call, so this belongs after the play.
        // With 2 balls spawned, a wall of 10 with 4 remaining and a nearest miss of 3 units, the
        // sum is 2 + 6 + 0.25 = 8.25.
        int spent = 0;
        std::vector<BreakableWall*> walls;
        m_Session.Runtime().GetEngine().CurrentScene()->FindComponents(walls);
        for (const BreakableWall* wall : walls) spent += wall->m_BallsToDestroy - wall->BallsRemaining();
        return static_cast<float>(m_Spawned + spent) + 1.0f / (1.0f + m_NearestMiss);
    }

private:
    void OnSpawned(Ball&) { ++m_Spawned; }
    void OnDespawned(SceneNode& node) {
        const Level* level = m_Session.CurrentLevel();
        if (level == nullptr) return;
        const Vec3 at = node.WorldPosition();
        for (const Cup* cup : level->Cups()) {
            // A full cup is passed over, so a ball lost beside it does not look like a near miss.
            if (cup->BallsInBasket() >= cup->BallsToWin()) continue;
            const Vec3 c = cup->Node().WorldPosition();
            // Depth is left out: only the distance in x and y counts.
            m_NearestMiss = std::min(m_NearestMiss, Vec2::Distance({at.x, at.y}, {c.x, c.y}));
        }
    }

    PlaySession& m_Session;
    int m_Spawned = 0;
    // Starting far away makes a play without any miss add just 1 / 101, about 0.01.
    float m_NearestMiss = 100.0f;
};

} // namespace

// The survey runs as a single play in the pool and comes back as text: the ball count, a space,
// then the encoded field. If the play yields no text, the default survey is returned with ok still
// false, so callers must look at ok first.
LevelSurvey LevelSurvey::Of(const PlayPool& pool, int level, std::ostream& err) {
    const auto results = pool.Run(
        1,
        [level](long, PlaySession& session) {
            session.ChooseLevel(level);
            for (long i = 0; i < kSurveyFrames; ++i) session.Frame();
            int balls = 0;
            // The fullest cannon sets the count, not the sum of them all; with no level shown it
            // stays 0.
            if (const Level* shown = session.CurrentLevel())
                for (const Cannon* c : shown->Cannons()) balls = std::max(balls, c->m_BallToShoot);
            Playfield before = Playfield::Survey(session);
            // A line drawn across the middle brings up what drawing brings up.
            InputScript stroke;
            InputScript::Step step;
            step.kind = InputScript::Step::Kind::Stroke;
            step.points = {{before.Centre().x - 1.5f, before.Centre().y},
                           {before.Centre().x + 1.5f, before.Centre().y}};
            step.seconds = kStrokeSeconds;
            stroke.steps.push_back(step);
            ScriptPlayer player(stroke, session.Runtime().Touches(),
                                session.Runtime().GetEngine().CurrentScene()->Get<Camera>());
            // Touches are fed before the frame that is to see them. The cap of 120 frames ends the
            // wait even if the player never finishes.
            for (int i = 0; i < 120 && !player.Finished(); ++i) {
                player.BeforeFrame(PlaySession::kFrameSeconds);
                session.Frame();
            }
            for (long i = 0; i < kSurveyFrames; ++i) session.Frame();
            // The field from before the stroke is intersected with the one after it, so a spot has
            // to pass both surveys.
            before.Intersect(Playfield::Survey(session));
            return std::to_string(balls) + " " + before.Encode();
        },
        err);
    LevelSurvey survey;
    if (!results[0]) return survey;
    const std::string& text = *results[0];
    // Splitting at the first space is enough, as the count holds none; the encoded field may
    // contain more of them.
    const std::size_t space = text.find(' ');
    survey.holdSeconds = std::ceil(std::stoi(text.substr(0, space)) * kShootInterval + kHoldMargin);
    survey.field = Playfield::Decode(text.substr(space + 1));
    survey.ok = true;
    return survey;
}

// The press comes last, so all lines are drawn before it begins. Three lines make seven steps, and
// the press starts after 3 * (0.3 + 0.2) = 1.5 seconds.
InputScript Placement::ToScript(float holdSeconds, const std::string& note) const {
    InputScript script;
    script.note = note;
    for (const Line& line : lines) {
        InputScript::Step stroke;
        stroke.kind = InputScript::Step::Kind::Stroke;
        stroke.points = {line.from, line.to};
        stroke.seconds = kStrokeSeconds;
        script.steps.push_back(stroke);
        InputScript::Step pause;
        pause.seconds = kPauseSeconds;
        script.steps.push_back(pause);
    }
    InputScript::Step hold;
    hold.kind = InputScript::Step::Kind::Press;
    hold.points = {press};
    hold.seconds = holdSeconds;
    script.steps.push_back(hold);
    return script;
}

// The grade crosses from the play to the judge in this form, so the keys must match those FromJson
// reads.
std::string PlayGrade::Json() const {
    return nlohmann::json({{"won", won},
                           {"stars", stars},
                           {"score", score},
                           {"lines", lines},
                           {"fill", fill},
                           {"progress", progress}})
        .dump();
}

PlayGrade PlayGrade::FromJson(const std::string& line) {
    // With exceptions turned off, bad text parses to a discarded value, which is no object; the
    // caller then gets the default grade, a loss with nothing to its credit.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    PlayGrade g;
    if (!j.is_object()) return g;
    g.won = j.value("won", false);
    g.stars = j.value("stars", 0);
    g.score = j.value("score", 0);
    g.lines = j.value("lines", 0);
    g.fill = j.value("fill", 0.0f);
    g.progress = j.value("progress", 0.0f);
    return g;
}

// Any win ranks above any loss. Losses compare by stars, score, progress and fill, in that order.
// For wins the line counts are swapped between the two sides: at equal stars, a win with 2 lines
// is less than one with 1, because 1 < 2 is what gets compared.
bool PlayGrade::operator<(const PlayGrade& o) const {
    if (won != o.won) return o.won;
    if (!won) return std::tie(stars, score, progress, fill) < std::tie(o.stars, o.score, o.progress, o.fill);
    // Among wins of equal stars the one with fewer lines is the better.
    return std::tie(stars, o.lines, score, progress, fill) <
           std::tie(o.stars, lines, o.score, o.progress, o.fill);
}

namespace {

// The play of script i, graded, as one line of text.
PlayPool::Play JudgedPlay(int level, const std::vector<InputScript>& scripts) {
    // The scripts are captured by reference, so the vector has to live until the pool has
    // finished; both callers wait for the results before returning.
    return [level, &scripts](long i, PlaySession& session) {
        const InputScript& script = scripts[static_cast<std::size_t>(i)];
        session.ChooseLevel(level);
        // Made once the level is chosen and before the script plays, so the balls it counts are
        // this play's.
        BallWatch watch(session);
        session.Play(script);
        PlayGrade grade;
        // Only strokes count as lines; pauses and the press are steps too.
        grade.lines = static_cast<int>(
            std::count_if(script.steps.begin(), script.steps.end(), [](const InputScript::Step& step) {
                return step.kind == InputScript::Step::Kind::Stroke;
            }));
        grade.won = session.Won();
        const PlayOutcome outcome = session.GetOutcome();
        grade.stars = outcome.stars;
        grade.score = outcome.score;
        int caught = 0, wanted = 0;
        if (const Level* shown = session.CurrentLevel())
            for (const Cup* cup : shown->Cups()) {
                // Balls beyond a cup's target are not counted, so one cup cannot make up for
                // another: two cups wanting 10 each and holding 15 and 5 give 15 of 20, a fill of
                // 0.75.
                caught += std::min(cup->BallsInBasket(), cup->BallsToWin());
                wanted += cup->BallsToWin();
            }
        grade.fill = wanted > 0 ? static_cast<float>(caught) / static_cast<float>(wanted) : 0.0f;
        grade.progress = static_cast<float>(caught) + watch.Progress();
        return grade.Json();
    };
}

} // namespace

// Grades come back in the order of the scripts. A play without a result gets the default grade, so
// it ranks as a loss with no progress.
std::vector<PlayGrade> ScriptJudge::Play(const PlayPool& pool, int level,
                                         const std::vector<InputScript>& scripts, std::ostream& err) {
    const auto results = pool.Run(static_cast<long>(scripts.size()), JudgedPlay(level, scripts), err);
    std::vector<PlayGrade> grades;
    for (const auto& r : results) grades.push_back(r ? PlayGrade::FromJson(*r) : PlayGrade{});
    return grades;
}

// Unlike Play, a missing result stays empty here, so that Solve can leave it out of its count and
// its ranking.
std::vector<std::optional<PlayGrade>> ScriptJudge::PlayUntil(const PlayPool& pool, int level,
                                                             const std::vector<InputScript>& scripts,
                                                             std::chrono::steady_clock::time_point deadline,
                                                             std::ostream& err) {
    const auto results =
        pool.RunUntil(static_cast<long>(scripts.size()), JudgedPlay(level, scripts), deadline, err);
    std::vector<std::optional<PlayGrade>> grades;
    for (const auto& r : results) grades.push_back(r ? std::optional(PlayGrade::FromJson(*r)) : std::nullopt);
    return grades;
}

// The lines are those of the best placement, while fewestLines covers all wins found; they differ
// when a win with more stars needed more lines. Times are rounded to tenths.
std::string Solver::Result::Json(int level) const {
    return nlohmann::json({{"level", level},
                           {"result", won ? "solved" : "unsolved"},
                           {"stars", grade.stars},
                           {"score", grade.score},
                           {"lines", best.lines.size()},
                           {"fewestLines", fewestLines},
                           {"plays", plays},
                           {"seconds", std::round(seconds * 10) / 10},
                           {"playsToWin", playsToWin},
                           {"secondsToWin", std::round(secondsToWin * 10) / 10},
                           {"cutShort", cutShort}})
        .dump();
}

// Rounding comes after the pull into the field, so coordinates in a script have at most two
// decimals.
Vec2 Solver::Snap(Vec2 p) const {
    const Vec2 inside = m_Survey.field.Inside(p);
    return {Round(inside.x), Round(inside.y)};
}

Placement::Line Solver::RandomLine(Random& random) const {
    // Mostly ramps: a line within 50 degrees of level, 1.5 to 8 units long.
    for (int tries = 0; tries < 50; ++tries) {
        const Vec2 from = m_Survey.field.RandomClearPoint(random);
        // The upper bound of an integer range is left out, so one line in three may point any way
        // and the others stay within 0.87 radians, about 50 degrees.
        const float angle =
            random.Range(0, 3) == 0 ? random.Range(-3.1416f, 3.1416f) : random.Range(-0.87f, 0.87f);
        const float length = random.Range(1.5f, 8.0f);
        const float side = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
        // An end that falls outside is pulled back in, which can shorten the line, hence the test
        // for a length of at least 1 afterwards.
        const Vec2 to = Snap({from.x + side * length * std::cos(angle), from.y + length * std::sin(angle)});
        if (m_Survey.field.Clear(to) && Vec2::Distance(from, to) >= 1.0f) return {Snap(from), to};
    }
    // After 50 failed tries a level line two units long through the centre is used, so a crowded
    // field cannot hold the search up.
    const Vec2 c = m_Survey.field.Centre();
    return {Snap({c.x - 1, c.y}), Snap({c.x + 1, c.y})};
}

// With maxLines at 3, a single line comes up with a chance of 1/2 + 1/2 * 1/3 = 2/3, and two or
// three lines with 1/6 each. maxLines must be at least 1.
Placement Solver::Fresh(Random& random, int maxLines) const {
    Placement p;
    // Often a single line, for refinements to build on one line at a time.
    const int count = random.Range(0, 2) == 0 ? 1 : random.Range(1, maxLines + 1);
    for (int i = 0; i < count; ++i) p.lines.push_back(RandomLine(random));
    p.press = Snap(m_Survey.field.RandomClearPoint(random));
    return p;
}

// Of ten equally likely kinds, three add a line, one drops one, one replaces one and five move
// line ends. A kind whose condition fails moves ends instead, so a placement already at maxLines
// is moved eight times in ten. The press is kept as it was; only Fresh picks a new one.
Placement Solver::Nudge(const Placement& from, Random& random, int maxLines) const {
    Placement p = from;
    const int kind = random.Range(0, 10);
    // Lines are built up one at a time: a placement that got somewhere is often given one more.
    if (kind <= 2 && static_cast<int>(p.lines.size()) < maxLines) {
        p.lines.push_back(RandomLine(random));
    } else if (kind == 3 && p.lines.size() > 1) {
        p.lines.erase(p.lines.begin() + random.Range(0, static_cast<int>(p.lines.size())));
    } else if (kind == 4 && !p.lines.empty()) {
        p.lines[static_cast<std::size_t>(random.Range(0, static_cast<int>(p.lines.size())))] =
            RandomLine(random);
    } else {
        const float reach = random.Range(0.05f, kNudge);
        for (Placement::Line& line : p.lines)
            for (Vec2* end : {&line.from, &line.to}) {
                if (random.Range(0, 2) == 0) continue;
                const Vec2 moved = Snap(
                    {end->x + reach * random.Range(-1.0f, 1.0f), end->y + reach * random.Range(-1.0f, 1.0f)});
                // An end whose new spot is not clear stays where it was.
                if (m_Survey.field.Clear(moved)) *end = moved;
            }
    }
    return p;
}

bool Solver::Settled(const PlayGrade& best, long batchesWithoutBetter) {
    // Nothing beats three stars with one line; a win short of that is improved while it improves,
    // and a win of no stars for as long as the search may go on.
    if (!best.won) return false;
    // A three-star win with two lines does not stop here: it ends the search only after four
    // batches without a better one.
    if (best.stars >= kMostStars && best.lines <= 1) return true;
    return best.stars >= 1 && batchesWithoutBetter >= kStaleBatches;
}

// A placement of one line comes back unchanged, so at least one line is left.
Placement Solver::Trim(const Placement& from, Random& random) {
    Placement p = from;
    if (p.lines.size() > 1)
        p.lines.erase(p.lines.begin() + random.Range(0, static_cast<int>(p.lines.size())));
    return p;
}

Solver::Result Solver::Solve(const Options& options, std::ostream& err) const {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // An infinite limit cannot be converted to clock ticks, so it maps to the latest time point; a
    // negative one counts as zero.
    const auto deadline = std::isfinite(options.seconds)
                              ? start + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(std::max(0.0, options.seconds)))
                              : Clock::time_point::max();
    Result result;
    // The best few placements so far, best first; refinements start from each in turn, so one
    // promising dead end does not hold the whole search.
    std::vector<std::pair<PlayGrade, Placement>> elite;
    // The best from searches abandoned at a dead end, and when the current one last gained a ball.
    std::optional<std::pair<PlayGrade, Placement>> abandoned;
    float gainedProgress = 0;
    long gainedAt = 0;
    long stale = 0;
    for (long b = 0; b < options.maxBatches; ++b) {
        std::vector<Placement> batch;
        for (int j = 0; j < options.batch; ++j) {
            // The candidate's number over the whole search is added to the scaled seed: seed 1,
            // batch 2 of 48 and j = 5 give 1000003 + 101. Neighbouring seeds share no generator
            // until a search has made over a million candidates.
            Random random(options.seed * 1000003ULL + static_cast<std::uint64_t>(b * options.batch + j));
            // Half the batch explores afresh, half refines the best so far; a win of several lines
            // is often tried without one of them.
            if (elite.empty() || j % 2 == 0) {
                batch.push_back(Fresh(random, options.lines));
                continue;
            }
            // Only odd j get here, so j / 2 runs 0, 1, 2 and on through the kept placements from
            // the best down, then wraps round.
            const auto& [grade, from] = elite[static_cast<std::size_t>(j / 2) % elite.size()];
            const bool trim = grade.won && from.lines.size() > 1 && random.Range(0, 2) == 0;
            batch.push_back(trim ? Trim(from, random) : Nudge(from, random, options.lines));
        }
        std::vector<InputScript> scripts;
        for (const Placement& p : batch) scripts.push_back(p.ToScript(m_Survey.holdSeconds, ""));
        const auto grades = ScriptJudge::PlayUntil(m_Pool, options.level, scripts, deadline, err);
        // Copied before the grades are merged, as the front of the list may change below.
        const PlayGrade before = elite.empty() ? PlayGrade{} : elite.front().first;
        bool cut = false;
        for (std::size_t j = 0; j < grades.size(); ++j) {
            if (!grades[j]) {
                // A missing grade past the deadline means the batch was cut; before it, the play
                // just gave no result and is skipped.
                cut = cut || Clock::now() >= deadline;
                continue;
            }
            const PlayGrade& grade = *grades[j];
            ++result.plays;
            if (grade.won) {
                result.fewestLines =
                    result.fewestLines == 0 ? grade.lines : std::min(result.fewestLines, grade.lines);
                if (result.playsToWin == 0) {
                    // Counted in candidate order, not in the order plays finished; the seconds are
                    // taken once the whole batch is back.
                    result.playsToWin = result.plays;
                    result.secondsToWin = std::chrono::duration<double>(Clock::now() - start).count();
                }
            }
            // Kept in order of grade, earlier candidates first among equals.
            auto at =
                std::find_if(elite.begin(), elite.end(), [&](const auto& e) { return e.first < grade; });
            // A grade no better than six kept ones lands at position 6 and is dropped; otherwise
            // it goes in and the last one falls out.
            if (at - elite.begin() < kElite) elite.insert(at, {grade, batch[j]});
            if (static_cast<int>(elite.size()) > kElite) elite.pop_back();
        }
        if (cut || Clock::now() >= deadline) {
            result.cutShort = true;
            break;
        }
        if (elite.empty()) continue;
        const PlayGrade& top = elite.front().first;
        // The first win resets the count, because a loss is less than any win; batches spent
        // losing are therefore not held against it.
        stale = (top.won && before < top) ? 0 : stale + 1;
        if (Settled(top, stale)) break;
        // Progress is compared with the last recorded gain, so small steps add up: from 4.3, a
        // rise to 4.8 does not count but a later 5.4 does.
        if (!top.won && top.progress >= gainedProgress + 1) {
            gainedProgress = top.progress;
            gainedAt = b;
        } else if (!top.won && b - gainedAt >= kRestartBatches) {
            // Stuck short of a win: start over from fresh placements, keeping the best loss.
            if (!abandoned || abandoned->first < top) abandoned = elite.front();
            // An empty list makes the next batch all fresh. The batch number runs on, so the
            // candidates differ from those of the first start.
            elite.clear();
            gainedProgress = 0;
            gainedAt = b;
        }
    }
    // Only losses are ever set aside, so this never displaces a win.
    if (abandoned && (elite.empty() || elite.front().first < abandoned->first))
        elite.insert(elite.begin(), *abandoned);
    const PlayGrade bestGrade = elite.empty() ? PlayGrade{} : elite.front().first;
    const Placement* best = elite.empty() ? nullptr : &elite.front().second;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.won = bestGrade.won;
    result.grade = bestGrade;
    // If no play was graded at all, the placement and the script stay empty.
    if (best) {
        result.best = *best;
        result.script = best->ToScript(m_Survey.holdSeconds,
                                       "Found by brimful-sim solve (seed " + std::to_string(options.seed) +
                                           "): " + std::to_string(best->lines.size()) + " lines, " +
                                           std::to_string(bestGrade.stars) + " stars.");
    }
    return result;
}

} // namespace brimful

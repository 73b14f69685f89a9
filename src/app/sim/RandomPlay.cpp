/*
 * Plays one level with random strokes followed by one long press, and reports how it ended as a
 * line of JSON. Play boots its own runtime, lets the screen settle, draws the strokes, holds the
 * press until the cannons are empty, and then waits for a decision. One seeded Random supplies the
 * level, points and timings, so changing the order of the draws changes what a seed plays.
 */
#include "app/sim/RandomPlay.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "app/sim/Playfield.h"
#include "cannons/Cannon.h"
#include "levels/Level.h"
#include "platform/Random.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {

constexpr float kHalfWidth = 4.5f, kHalfHeight = 8.0f; // the 9 x 16 playfield around the camera
// Leaves points up to 4.2 sideways and 7.7 up or down from the centre.
constexpr float kEdgeMargin = 0.3f;
constexpr float kMinStroke = 1.0f; // comfortably longer than the drawing threshold
constexpr long kSettleFrames = 10; // frames for the game scene to show its level and lay out its screen
constexpr float kMaxStrokeSeconds = 10.0f;
constexpr int kPointTries = 200;
constexpr int kFinger = 0;

// A missing level counts as not empty, so it is never taken for one that has fired; a level
// without cannons counts as empty at once.
bool CannonsEmpty(const Level* level) {
    if (level == nullptr) return false;
    for (const Cannon* cannon : level->Cannons())
        if (cannon->BallsRemaining() > 0) return false;
    return true;
}

} // namespace

std::string RandomPlay::Result::Json() const {
    nlohmann::json j;
    j["seed"] = seed;
    j["level"] = level;
    j["result"] = result;
    j["ballsShot"] = ballsShot;
    // Rounded to milliseconds: 12.34567 is written as 12.346.
    j["gameSeconds"] = std::round(gameSeconds * 1000) / 1000;
    return j.dump();
}

// Absent keys take defaults, but a line without a result is refused; `out` has already been
// changed by then.
bool RandomPlay::Result::FromJson(const std::string& line, Result& out) {
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return false;
    out.seed = j.value("seed", std::uint64_t{0});
    out.level = j.value("level", 0);
    out.result = j.value("result", std::string());
    out.ballsShot = j.value("ballsShot", 0);
    out.gameSeconds = j.value("gameSeconds", 0.0);
    return !out.result.empty();
}

RandomPlay::RandomPlay(std::string contentRoot, int levelCount)
    : m_Root(std::move(contentRoot)), m_LevelCount(levelCount) {}

// Tests the screen as it is now rather than a stored grid, which matters once the undo button
// appears. After 200 misses the last point tried is returned, though it is not clear.
Vec2 RandomPlay::ClearPoint(Random& random, PlaySession& session) const {
    const Vec3 centre = session.Runtime().GetEngine().CurrentScene()->Get<Camera>().Position();
    Vec2 point{centre.x, centre.y};
    for (int i = 0; i < kPointTries; ++i) {
        point = {centre.x + random.Range(-kHalfWidth + kEdgeMargin, kHalfWidth - kEdgeMargin),
                 centre.y + random.Range(-kHalfHeight + kEdgeMargin, kHalfHeight - kEdgeMargin)};
        if (Playfield::IsClear(point, session)) return point;
    }
    return point;
}

RandomPlay::Result RandomPlay::Play(std::uint64_t seed, int level) const {
    Random random(seed);
    Result out;
    out.seed = seed;
    // Drawn first, so a play keeps its strokes when its level is given.
    const int drawnLevel = random.Range(1, m_LevelCount + 1);
    // A level of 0 or less means the drawn one.
    out.level = level > 0 ? level : drawnLevel;

    GameRuntime::Options options;
    options.contentRoot = m_Root;
    options.memoryStore = true;
    options.seed = seed;
    GameRuntime runtime(options, nullptr, nullptr);
    ContentReport report;
    if (!runtime.Open(report)) {
        out.result = "no game";
        return out;
    }
    PlaySession session(runtime);
    session.SetLevelNumber(out.level);
    if (!session.Boot(out.level)) {
        out.result = "no game";
        return out;
    }
    for (long i = 0; i < kSettleFrames; ++i) session.Frame();

    // One to three strokes, a short pause after each; each is placed where the screen is when it
    // begins (a drawn line brings the undo button up).
    Engine& engine = runtime.GetEngine();
    Scene& scene = *engine.CurrentScene();
    // Taken after the settling frames, so gameSeconds leaves them out.
    const float start = engine.Time().Time();
    const int strokes = random.Range(1, 4);
    for (int s = 0; s < strokes && !session.Decided(); ++s) {
        InputScript script;
        InputScript::Step stroke;
        stroke.kind = InputScript::Step::Kind::Stroke;
        const Vec2 from = ClearPoint(random, session);
        Vec2 to = ClearPoint(random, session);
        // Only the end point is drawn again; if 200 more draws all fall within one unit, the short
        // stroke is played as it is.
        for (int i = 0; i < kPointTries && Vec2::Distance(from, to) < kMinStroke; ++i)
            to = ClearPoint(random, session);
        stroke.points = {from, to};
        stroke.seconds = random.Range(0.15f, 0.6f);
        script.steps.push_back(stroke);
        InputScript::Step pause;
        pause.kind = InputScript::Step::Kind::Wait;
        pause.seconds = random.Range(0.1f, 0.5f);
        script.steps.push_back(pause);
        ScriptPlayer player(script, runtime.Touches(), scene.Get<Camera>());
        const float strokeStart = engine.Time().Time();
        // The time cap ends a stroke whose player does not finish, and a decided level ends it
        // early.
        while (!player.Finished() && !session.Decided() &&
               engine.Time().Time() - strokeStart < kMaxStrokeSeconds) {
            // The touches for a frame have to be in place before the frame runs.
            player.BeforeFrame(PlaySession::kFrameSeconds);
            session.Frame();
        }
    }

    // The press, held until every cannon is empty.
    const Vec2 press = ClearPoint(random, session);
    // Touches take screen coordinates, while the point was drawn in world units.
    const Vec3 pressAt = scene.Get<Camera>().WorldToScreen({press.x, press.y, 0});
    const float pressStart = engine.Time().Time();
    runtime.Touches().FingerDown(kFinger, {pressAt.x, pressAt.y});
    while (!session.Decided() && !CannonsEmpty(session.CurrentLevel()) &&
           engine.Time().Time() - pressStart < kMaxHoldSeconds)
        session.Frame();
    runtime.Touches().FingerUp(kFinger, {pressAt.x, pressAt.y});
    // False when the hold timed out or the level was decided with balls left; the wait below is
    // then skipped.
    const bool fired = CannonsEmpty(session.CurrentLevel());

    // Then nothing but waiting for the level to decide.
    const float lastBall = engine.Time().Time();
    while (!session.Decided() && fired && engine.Time().Time() - lastBall < kDecideSeconds) session.Frame();

    const PlaySession::Outcome outcome = session.GetOutcome();
    out.ballsShot = outcome.ballsShot;
    out.gameSeconds = engine.Time().Time() - start;
    // A decision comes before all else. Without one, emptied cannons give "undecided", and a hold
    // that ended with balls left gives "unfired".
    out.result = session.Decided() ? (session.Won() ? "won" : "lost") : (fired ? "undecided" : "unfired");
    return out;
}

} // namespace brimful

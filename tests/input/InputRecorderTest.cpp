/*
 * Feeds finger events into an InputRecorder, either as timed calls or by letting it observe
 * simulated frames, and checks the script that comes out. Each recording is turned into JSON and
 * parsed again before it is inspected, so the checks hold for what a reader of the file gets, not
 * only for what the recorder has in memory. One test goes further and plays the parsed script into
 * a second TouchSource, then compares the frames and places of the touches with the ones it fed
 * in.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/input/TouchSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

using Kind = InputScript::Step::Kind;
constexpr float kFrame = 1.0f / 60.0f;

// A failed parse or a reported fault marks the test as failed but does not stop it, and whatever
// was parsed is still returned. Callers therefore assert the number of steps before they index
// into them.
InputScript Parsed(const nlohmann::json& j) {
    InputScript script;
    ContentReport report;
    EXPECT_TRUE(InputScript::Parse(j, "recorded.json", script, report)) << j.dump();
    for (const auto& fault : report.Faults()) ADD_FAILURE() << report.Format(fault);
    return script;
}

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 0.002f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(InputRecorderTest, StrokeAndPressBecomeAScriptTheGameReads) {
    InputRecorder recorder;
    recorder.Down(0.5, {-3, 3});
    // The tenth move is at 0.8 s and (2, -1), exactly where and when the finger lifts, so the lift
    // adds no travel of its own.
    for (int i = 1; i <= 10; ++i) recorder.Move(0.5 + 0.03 * i, {-3 + 0.5f * i, 3 - 0.4f * i});
    recorder.Up(0.8, {2, -1});
    recorder.Down(1.3, {0.5f, -2});
    recorder.Move(1.5, {0.6f, -2.1f}); // a hold may wobble a little
    recorder.Up(3.3, {0.6f, -2.1f});
    recorder.Stop();

    const InputScript script = Parsed(recorder.Script().ToJson());
    ASSERT_EQ(script.steps.size(), 4u);
    EXPECT_EQ(script.steps[0].kind, Kind::Wait);
    EXPECT_NEAR(script.steps[0].seconds, 0.5f, 0.001f);
    const auto& stroke = script.steps[1];
    ASSERT_EQ(stroke.kind, Kind::Stroke);
    // How many of the moves survive as points is left open; only the two ends are pinned.
    ASSERT_GE(stroke.points.size(), 3u);
    ExpectNear(stroke.points.front(), {-3, 3});
    ExpectNear(stroke.points.back(), {2, -1});
    // A recorded length is one frame shorter than the time between its events: 0.8 - 0.5 = 0.3 s
    // becomes about 0.283 s. The pause and the press below lose a frame in the same way, while the
    // first wait, which starts with the recording, keeps its full 0.5 s.
    EXPECT_NEAR(stroke.seconds, 0.3f - kFrame, 0.001f);
    EXPECT_EQ(script.steps[2].kind, Kind::Wait);
    EXPECT_NEAR(script.steps[2].seconds, 0.5f - kFrame, 0.001f);
    const auto& press = script.steps[3];
    ASSERT_EQ(press.kind, Kind::Press);
    ASSERT_EQ(press.points.size(), 1u);
    // The press keeps the point where the finger came down, not the (0.6, -2.1) it had wobbled to.
    ExpectNear(press.points[0], {0.5f, -2});
    EXPECT_NEAR(press.seconds, 2.0f - kFrame, 0.001f);
}

// The farthest distance from the first point decides, not the distance at the lift. A wobble of
// 0.3 is still a press and 0.41 is a stroke, so the limit lies between the two; the last case ends
// where it began but had been 0.8 away.
TEST(InputRecorderTest, FingerThatWentFartherThanTheLimitDrewAStroke) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves; // from (1, 1), the last one is where it lifts
        Kind expected;
    };
    const Case cases[] = {
        {"tap in place", {{1, 1}}, Kind::Press},
        {"wobble inside the limit", {{1.2f, 1.1f}, {1.3f, 1.0f}, {1.1f, 0.8f}}, Kind::Press},
        {"just past the limit", {{1.2f, 1}, {1.41f, 1}}, Kind::Stroke},
        {"out and back to where it came down", {{1.8f, 1}, {1.4f, 1}, {1, 1}}, Kind::Stroke},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputRecorder recorder;
        recorder.Down(0, {1, 1});
        double t = 0;
        // The time advances inside the argument, so the first move comes at 0.05 s and the lift
        // 0.05 s after the last move.
        for (Vec2 p : c.moves) recorder.Move(t += 0.05, p);
        recorder.Up(t + 0.05, c.moves.back());
        const InputScript script = Parsed(recorder.Script().ToJson());
        // The finger came down at time 0, so no wait precedes the gesture.
        ASSERT_EQ(script.steps.size(), 1u);
        EXPECT_EQ(script.steps[0].kind, c.expected);
        ExpectNear(script.steps[0].points.front(), {1, 1});
        if (c.expected == Kind::Stroke) ExpectNear(script.steps[0].points.back(), c.moves.back());
    }
}

// What the game saw, frame by frame: the frames a finger came down and lifted, and where.
struct Timeline {
    // Entry i of downs belongs to entry i of downAt, and likewise for ups and upAt.
    std::vector<long> downs, ups;
    std::vector<Vec2> downAt, upAt;
    // Does not look at which finger a touch belongs to, so a second finger in the replay would
    // show up as an extra entry.
    void See(long frame, const TouchSource& touches, const Camera& camera) {
        for (int i = 0; i < touches.TouchCount(); ++i) {
            const Touch& t = touches.GetTouch(i);
            const Vec3 w = camera.ScreenToWorld({t.position.x, t.position.y, 0});
            if (t.phase == TouchPhase::Began) {
                downs.push_back(frame);
                downAt.push_back({w.x, w.y});
            }
            if (t.phase == TouchPhase::Ended) {
                ups.push_back(frame);
                upAt.push_back({w.x, w.y});
            }
        }
    }
};

TEST(InputRecorderTest, ReplayedScriptTouchesInTheFramesThePlayerDid) {
    Engine engine;
    Scene scene(engine, "record");
    Camera& camera = scene.Get<Camera>();
    camera.SetScreenSize({540, 960});
    auto screen = [&camera](Vec2 w) {
        const Vec3 s = camera.WorldToScreen({w.x, w.y, 0});
        return Vec2{s.x, s.y};
    };
    // A stroke drawn over frames 12 to 31, a hold from 50 to 110, a tap at once after it, and a
    // second finger that must not count.
    const Vec2 from{-2, 3}, to{2, -1}, hold{0.5f, -2}, tap{-1, -4};
    std::map<long, std::function<void(TouchSource&)>> played;
    played[12] = [&](TouchSource& t) { t.FingerDown(0, screen(from)); };
    // The frame number is captured by value because the lambda runs after this loop has ended.
    // Frame 21 gives (21 - 12) / 18 = 0.5 and so the midpoint (0, 1); frame 30 already reaches the
    // end, one frame before the lift.
    for (long f = 13; f <= 30; ++f)
        played[f] = [&, f](TouchSource& t) {
            t.FingerMove(0, screen(from + (to - from) * ((f - 12) / 18.0f)));
        };
    played[31] = [&](TouchSource& t) { t.FingerUp(0, screen(to)); };
    played[50] = [&](TouchSource& t) { t.FingerDown(0, screen(hold)); };
    // This finger lands and crosses the screen while the first one holds still. If its travel
    // counted, the hold would turn into a stroke.
    played[60] = [&](TouchSource& t) { t.FingerDown(1, screen({3, 3})); };
    played[70] = [&](TouchSource& t) { t.FingerMove(1, screen({-3, -3})); };
    played[110] = [&](TouchSource& t) { t.FingerUp(0, screen(hold)); };
    // No idle frame lies between the lift at 110 and this touch, so a replay that slips by one
    // frame here is noticed.
    played[111] = [&](TouchSource& t) { t.FingerDown(0, screen(tap)); };
    played[114] = [&](TouchSource& t) { t.FingerUp(0, screen(tap)); };

    TouchSource live;
    InputRecorder recorder;
    Timeline seen;
    for (long frame = 0; frame < 130; ++frame) {
        // Events go in before BeginFrame so that they belong to this frame; the replay below keeps
        // the same order, with the player in place of the finger.
        if (played.count(frame)) played[frame](live);
        live.BeginFrame();
        seen.See(frame, live, camera);
        recorder.Observe(kFrame, live, camera);
    }
    recorder.Stop();
    const InputScript script = Parsed(recorder.Script().ToJson());

    TouchSource replayed;
    ScriptPlayer player(script, replayed, camera);
    Timeline again;
    // Runs well past the last lift at frame 114, so that surplus touches at the end would be seen
    // too.
    for (long frame = 0; frame < 200; ++frame) {
        player.BeforeFrame(kFrame);
        replayed.BeginFrame();
        again.See(frame, replayed, camera);
    }
    const std::vector<long> firstFingerDowns{12, 50, 111};
    const std::vector<long> ups{31, 110, 114};
    EXPECT_EQ(again.downs, firstFingerDowns);
    EXPECT_EQ(again.ups, ups);
    ASSERT_EQ(again.upAt.size(), 3u);
    ExpectNear(again.downAt[0], from, 0.01f);
    ExpectNear(again.upAt[0], to, 0.01f);
    ExpectNear(again.downAt[1], hold, 0.01f);
    ExpectNear(again.downAt[2], tap, 0.01f);
}

TEST(InputRecorderTest, StoppingLiftsTheFingerAndEndsTheRecording) {
    InputRecorder recorder;
    recorder.Down(0, {0, 0});
    recorder.Move(0.2, {1, 1});
    EXPECT_TRUE(recorder.IsFingerDown());
    recorder.Stop();
    EXPECT_FALSE(recorder.IsRecording());
    // These calls come after Stop and must leave no trace. The single step is the stroke that Stop
    // closed at the last known point, (1, 1).
    recorder.Down(1, {2, 2});
    recorder.Up(2, {2, 2});
    const InputScript script = Parsed(recorder.Script().ToJson());
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(script.steps[0].kind, Kind::Stroke);
    ExpectNear(script.steps[0].points.back(), {1, 1});
}

TEST(InputRecorderTest, LongPauseBecomesWaitsAScriptAccepts) {
    InputRecorder recorder;
    recorder.Down(1300, {0, 0});
    recorder.Up(1301, {0, 0});
    const InputScript script = Parsed(recorder.Script().ToJson());
    ASSERT_EQ(script.steps.size(), 4u);
    // Only the sum of the three waits is checked, not how the 1300 s are divided among them.
    float waited = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(script.steps[i].kind, Kind::Wait);
        waited += script.steps[i].seconds;
    }
    EXPECT_NEAR(waited, 1300, 0.01f);
    EXPECT_EQ(script.steps[3].kind, Kind::Press);
}

} // namespace
} // namespace brimful

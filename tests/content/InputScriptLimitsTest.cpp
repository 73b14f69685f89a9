/*
 * Pins the limits on input scripts and the way a script turns into touches. The reading half
 * writes script text to a temporary file, loads it with the strict JSON reader and then parses it,
 * so that syntax faults and limit faults gather in one report. The playing half runs a
 * ScriptPlayer against a TouchSource: in each frame the player acts first, then the source begins
 * its frame, and after that the touches are read. Its scripts are parsed from text, or built in
 * code to get past the parser's bounds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/input/TouchSource.h"
#include "platform/json/StrictJson.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Kind = InputScript::Step::Kind;

std::vector<std::string> Lines(const ContentReport& report) {
    std::vector<std::string> lines;
    for (const auto& f : report.Faults()) lines.push_back(report.Format(f));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// Both stages add to the same report. The && matters: when the strict reader gives nothing, Parse
// is not reached and the empty result is not dereferenced.
bool LoadScript(const fs::path& path, const std::string& file, ContentReport& report) {
    InputScript script;
    const auto j = StrictJson::Load(path, file, report);
    return j && InputScript::Parse(*j, file, script, report);
}

// A script's text read strictly, as files are, then checked.
struct ReadResult {
    bool ok;
    std::string faults;
};
// Goes through a real file because the strict reader takes a path. Binary mode keeps the bytes
// exactly as given, and faults carry the name s.json instead of the temporary one. The file name
// differs by process but not by call, so calls must not overlap within one process.
ReadResult ReadText(const std::string& text) {
    const fs::path file =
        fs::temp_directory_path() / ("brimful-script-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file, std::ios::binary) << text;
    ContentReport report;
    const bool ok = LoadScript(file, "s.json", report);
    fs::remove(file);
    return {ok, Joined(Lines(report))};
}

// Waits(2, 600) gives {"steps": [{"wait": 600}, {"wait": 600}]}, a script of 1200 seconds.
std::string Waits(int count, int seconds) {
    std::string steps;
    for (int i = 0; i < count; ++i)
        steps += std::string(i ? ", " : "") + "{\"wait\": " + std::to_string(seconds) + "}";
    return "{\"steps\": [" + steps + "]}";
}

TEST(InputScriptLimitsTest, HostileScriptsAreRefusedWithTheirPath) {
    std::string manySteps = "{\"steps\": [";
    // One step over the limit of 2000; the waits are 0 so that the total time cannot be what is
    // refused.
    for (int i = 0; i < 2001; ++i) manySteps += std::string(i ? ", " : "") + "{\"wait\": 0}";
    manySteps += "]}";
    std::string manyPoints = "{\"steps\": [{\"stroke\": [";
    for (int i = 0; i < 1001; ++i) manyPoints += std::string(i ? ", " : "") + "[0, 0]";
    manyPoints += "]}]}";
    // The NUL case needs its explicit length of 9, one NUL and eight characters, because a literal
    // taken as a C string would end at once. The valid text before it is 13 bytes long, hence
    // offset 13. Waits(1000, 600) breaks just the total, 1000 * 600 = 600000 s, while each step is
    // at its own bound and the count is under 2000.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {R"({"steps": [{"wait": 1e400}]})", "s.json: /steps/0/wait: the number is out of range"},
        {R"({"steps": [{"stroke": [[1e19, 0], [0, 0]]}]})",
         "s.json: /steps/0/stroke/0: expected a point [x, y] within 100 world units"},
        {R"({"steps": [{"press": [0, -1e19]}]})",
         "s.json: /steps/0/press: expected a point [x, y] within 100"},
        {R"({"steps": [{"press": [0, 0], "seconds": 1e300}]})",
         "s.json: /steps/0/seconds: expected seconds from 0 to 600"},
        {R"({"steps": [{"wait": 1, "wait": 2}]})",
         "s.json: /steps/0/wait: the key appears twice in one object"},
        {std::string(R"({"steps": []})") + std::string("\0{\"x\": 1}", 9),
         "s.json: /: a NUL byte at offset 13"},
        {std::string(3000, '[') + std::string(3000, ']'), "nested more than 64 levels deep"},
        {Waits(1000, 600), "s.json: /steps: the steps last 600000 s, more than the 3600 s a script may last"},
        {manySteps, "s.json: /steps: more than 2000 steps"},
        {manyPoints, "s.json: /steps/0/stroke: more than 1000 points"},
        {R"({"steps": [{"press": [0, 0]}, {"cancel": false}]})", "s.json: /steps/1/cancel: expected true"},
        {R"({"steps": [{"cancel": true}]})", "s.json: /steps/0: a cancel follows a stroke or a press"},
        {R"({"steps": [{"press": [0, 0]}, {"wait": 1}, {"cancel": true}]})",
         "s.json: /steps/2: a cancel follows"},
        {R"({"steps": [{"press": [0, 0]}, {"cancel": true, "seconds": 1}]})",
         "s.json: /steps/1/seconds: unknown step key"},
    };
    for (const auto& c : cases) {
        const ReadResult r = ReadText(c.text);
        EXPECT_FALSE(r.ok) << c.text.substr(0, 80);
        EXPECT_NE(r.faults.find(c.expected), std::string::npos) << c.text.substr(0, 80) << "\n" << r.faults;
    }
}

// Inputs the fuzzer found, kept as they were found.
TEST(InputScriptLimitsTest, FuzzFoundScriptsAreRefusedForWhatTheyAre) {
    const fs::path dir = fs::path(BRIMFUL_TEST_CONTENT_DIR).parent_path() / "tests/content/fuzz-found";
    const struct {
        const char* file;
        const char* expected;
        const char* absent; // a fault that would be a consequence, not a cause
    } cases[] = {
        // Times beyond a step's bound once counted into the total, whose message overflowed a long.
        {"script-huge-seconds.json", "/steps/1/seconds: expected seconds from 0 to 600", "the steps last"},
    };
    for (const auto& c : cases) {
        ContentReport report;
        EXPECT_FALSE(LoadScript(dir / c.file, c.file, report)) << c.file;
        const std::string faults = Joined(Lines(report));
        EXPECT_NE(faults.find(c.expected), std::string::npos) << faults;
        EXPECT_EQ(faults.find(c.absent), std::string::npos) << faults;
    }
}

TEST(InputScriptLimitsTest, ScriptsAtTheLimitsAreAccepted) {
    // 6 * 600 = 3600 seconds, so the limit itself is allowed; the stroke below shows the same for
    // coordinates of exactly 100 and -100.
    EXPECT_TRUE(ReadText(Waits(6, 600)).ok) << ReadText(Waits(6, 600)).faults; // exactly an hour
    EXPECT_TRUE(ReadText(R"({"steps": [{"stroke": [[-100, 100], [100, -100]]}]})").ok);
}

TEST(InputScriptLimitsTest, ACancelStepRoundTripsThroughItsJson) {
    const json j = json::parse(R"({"steps": [{"press": [1, 2], "seconds": 0.5}, {"cancel": true},
                                             {"stroke": [[0, 0], [1, 1]]}, {"cancel": true}]})");
    InputScript script;
    ContentReport report;
    ASSERT_TRUE(InputScript::Parse(j, "s.json", script, report)) << Joined(Lines(report));
    ASSERT_EQ(script.steps.size(), 4u);
    EXPECT_EQ(script.steps[1].kind, Kind::Cancel);
    EXPECT_EQ(script.steps[3].kind, Kind::Cancel);
    const json written = script.ToJson();
    // Equality with a one-key object means that no seconds are written; the reader refuses that
    // key on a cancel step, so writing it would break the round trip.
    EXPECT_EQ(written["steps"][1], json({{"cancel", true}}));
    InputScript again;
    ASSERT_TRUE(InputScript::Parse(written, "s.json", again, report)) << Joined(Lines(report));
    ASSERT_EQ(again.steps.size(), 4u);
    EXPECT_EQ(again.steps[1].kind, Kind::Cancel);
    EXPECT_EQ(again.steps[3].kind, Kind::Cancel);
}

// Plays a script into a touch source frame by frame and keeps what each frame showed.
struct Seen {
    TouchPhase phase;
    Vec2 position;
};

class PlayerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    // Every touch of every frame until the script has finished and its touch has ended.
    std::vector<Seen> Play(const InputScript& script, long* frames = nullptr) {
        ScriptPlayer player(script, m_Touches, View());
        std::vector<Seen> seen;
        long count = 0;
        // The guard ends the loop if a script never finishes. Otherwise it runs on after the
        // player is done until the touch source is empty, so that the final Ended or Cancelled is
        // recorded.
        for (int guard = 0; guard < 100000 && (!player.Finished() || m_Touches.TouchCount() > 0); ++guard) {
            // Tested before BeforeFrame, so the frame in which the player finishes is counted and
            // later frames that just drain the last touch are not.
            if (!player.Finished()) ++count;
            player.BeforeFrame(kFrame);
            m_Touches.BeginFrame();
            for (int i = 0; i < m_Touches.TouchCount(); ++i)
                seen.push_back({m_Touches.GetTouch(i).phase, m_Touches.GetTouch(i).position});
            if (player.Finished() && m_Touches.TouchCount() > 0 &&
                (seen.back().phase == TouchPhase::Ended || seen.back().phase == TouchPhase::Cancelled))
                m_Touches.BeginFrame(); // drops the ended touch
        }
        if (frames) *frames = count;
        return seen;
    }
    const brimful::Camera& View() { return m_Scene.Get<brimful::Camera>(); }

    Engine m_Engine;
    Scene m_Scene{m_Engine, "player"};
    TouchSource m_Touches;
};

InputScript Script(const char* text) {
    InputScript script;
    ContentReport report;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(InputScript::Parse(json::parse(text), "s.json", script, report)) << Joined(Lines(report));
    return script;
}

int Count(const std::vector<Seen>& seen, TouchPhase phase) {
    int n = 0;
    for (const auto& s : seen) n += s.phase == phase;
    return n;
}

TEST_F(PlayerTest, ACancelStepCancelsThePressInsteadOfLiftingIt) {
    const auto seen = Play(Script(R"({"steps": [{"press": [0, 0], "seconds": 0.5}, {"cancel": true}]})"));
    EXPECT_EQ(Count(seen, TouchPhase::Began), 1);
    EXPECT_EQ(Count(seen, TouchPhase::Cancelled), 1);
    EXPECT_EQ(Count(seen, TouchPhase::Ended), 0);
    EXPECT_EQ(seen.back().phase, TouchPhase::Cancelled);
}

TEST_F(PlayerTest, TheTouchAfterACancelStartsAfresh) {
    const auto seen = Play(Script(
        R"({"steps": [{"stroke": [[0, 0], [1, 1]], "seconds": 0.2}, {"cancel": true}, {"press": [2, 2], "seconds": 0.2}]})"));
    // The cancel ends the stroke's touch, so the press begins a second one, and that one is lifted
    // as usual when the script ends.
    EXPECT_EQ(Count(seen, TouchPhase::Began), 2);
    EXPECT_EQ(Count(seen, TouchPhase::Cancelled), 1);
    EXPECT_EQ(Count(seen, TouchPhase::Ended), 1);
}

TEST_F(PlayerTest, PointsBeyondTheScreenAreHeldAtItsEdge) {
    // Built in code (as random plays are), so the reader's bound never saw it.
    InputScript script;
    script.steps.push_back({Kind::Stroke, {{-1e19f, 1e19f}, {1e19f, -1e19f}}, 0.2f});
    // 3e38 is close to the largest float, about 3.4e38, so scaling it can overflow to infinity. A
    // NaN position would fail the checks below too, as its comparisons are false.
    script.steps.push_back({Kind::Press, {{3e38f, 0}}, 0.1f});
    const auto seen = Play(script);
    ASSERT_FALSE(seen.empty());
    const Vec2Int screen = View().ScreenSize();
    for (const auto& s : seen) {
        EXPECT_GE(s.position.x, 0.0f);
        EXPECT_LE(s.position.x, static_cast<float>(screen.x));
        EXPECT_GE(s.position.y, 0.0f);
        EXPECT_LE(s.position.y, static_cast<float>(screen.y));
    }
}

TEST_F(PlayerTest, FramesToPlayCountsTheFramesEachTouchTakesBesidesItsSeconds) {
    const InputScript script =
        Script(R"({"steps": [{"stroke": [[0, 0], [1, 1]], "seconds": 0.3}, {"wait": 0.5},
                                                    {"press": [0, 0], "seconds": 1}, {"cancel": true}, {"wait": 0.25}]})");
    long played = 0;
    Play(script, &played);
    // The seconds add up to 0.3 + 0.5 + 1 + 0.25 = 2.05, about 123 frames of 1/60 s. The stroke
    // and the press each add two more, so the prediction must reach about 127.
    const long predicted = ScriptPlayer::FramesToPlay(script, View(), kFrame);
    EXPECT_EQ(predicted, played);
    // Two frames per touch more than the seconds alone: a limit from the seconds would cut the last step.
    EXPECT_GE(predicted, static_cast<long>(script.TotalSeconds() / kFrame) + 4);
}

TEST_F(PlayerTest, StepsLeftCountsDownToZero) {
    const InputScript script =
        Script(R"({"steps": [{"wait": 0.1}, {"press": [0, 0], "seconds": 0.1}, {"wait": 0.1}]})");
    ScriptPlayer player(script, m_Touches, View());
    EXPECT_EQ(player.StepsLeft(), 3u);
    std::size_t last = 3;
    for (int i = 0; i < 1000 && !player.Finished(); ++i) {
        player.BeforeFrame(kFrame);
        m_Touches.BeginFrame();
        // The count may stay the same between frames, since a step can last several, but must not
        // rise. The script's 0.3 seconds take some 18 frames, far under the 1000 allowed.
        EXPECT_LE(player.StepsLeft(), last);
        last = player.StepsLeft();
    }
    EXPECT_TRUE(player.Finished());
    EXPECT_EQ(player.StepsLeft(), 0u);
}

} // namespace
} // namespace brimful

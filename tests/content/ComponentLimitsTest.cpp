/*
 * Checks the limits that components declare on their fields while they describe themselves to a
 * visitor. The first tests run a small struct's Describe against a recording visitor and compare
 * the complaints, including their order. The later ones write a scene with an out-of-bounds value,
 * load it through the content fixture and look for a fault that names the JSON path, the limit and
 * usually the value found. Values lying exactly on a bound are tested both ways and must pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixture.h"
#include "platform/scene/FieldVisitor.h"

namespace brimful {
namespace {

// Hears every value outside its limits, as "field: expected ...".
class LimitsRecorder : public FieldVisitor {
public:
    // The flag decides what ChecksLimits answers, so one class serves for both the checking and
    // the silent visitor.
    explicit LimitsRecorder(bool checks) : m_Checks(checks) {}
    bool ChecksLimits() const override { return m_Checks; }
    // Appends in the order of the calls, which lets the tests pin the order in which limits are
    // checked.
    void OutsideLimits(std::string_view field, const std::string& expected) override {
        heard.push_back(std::string(field) + ": expected " + expected);
    }
    std::vector<std::string> heard;

private:
    bool m_Checks;
};

// Has no constructor of its own, so a test can fill it with a braced list in the order count,
// speed, seconds, pair.
struct Limited {
    int count = 0;
    float speed = 0;
    float seconds = 0;
    Vec2 pair{0, 0};
    void Describe(FieldVisitor& v) {
        v.Field("count", count).AtLeast(1);
        // Chained limits are checked independently: a speed of 0 breaks both and is heard twice,
        // while 0.5 breaks just the range.
        v.Field("speed", speed).Above(0).Range(0.01f, 0.1f);
        // The last argument replaces "a number" in the message, giving "expected seconds from 0 to
        // 600".
        v.Field("seconds", seconds).Range(0, 600, "seconds");
        // The comparison is strict, so a pair with equal ends is refused as well. The text is what
        // the message says after "expected".
        v.Field("pair", pair).Require([](Vec2 p) { return p.x < p.y; }, "a range [low, high]");
        // A rule across two fields, reported under count. It stands last, so its complaint follows
        // those of the single fields. The cast drops the fraction towards zero: -0.5 seconds
        // becomes 0, and a count of 1 is then too many.
        v.Require("count", count <= static_cast<int>(seconds), "no more than the seconds");
    }
};

TEST(FieldLimitsTest, ValuesOutsideTheirLimitsAreHeardWithTheFieldAndWhatItShouldHold) {
    // Each field breaks one limit. The count of 0 is below 1 but not above 601 seconds, so the
    // rule across fields stays quiet and count is heard once.
    Limited limited{0, 0.5f, 601, {2, 1}};
    LimitsRecorder recorder(true);
    limited.Describe(recorder);
    const std::vector<std::string> expected{
        "count: expected an integer >= 1",
        "speed: expected a number from 0.01 to 0.1",
        "seconds: expected seconds from 0 to 600",
        "pair: expected a range [low, high]",
    };
    // Compares whole lists, so an extra, missing or reordered complaint fails the test.
    EXPECT_EQ(recorder.heard, expected);
}

TEST(FieldLimitsTest, BoundsAreIncludedAndEveryLimitOfAFieldIsChecked) {
    // The first two rows sit on the bounds: speed 0.01 and 0.1, seconds 600, and a count equal to
    // the seconds. The others break the limits named beside them; 5 against 4 seconds, for
    // example, fails only the rule across fields.
    struct Case {
        Limited limited;
        std::vector<std::string> heard;
    } cases[] = {
        {{1, 0.01f, 1, {0, 1}}, {}},
        {{1, 0.1f, 600, {0, 1}}, {}},
        {{1, 0, 1, {0, 1}}, {"speed: expected a number > 0", "speed: expected a number from 0.01 to 0.1"}},
        {{5, 0.05f, 4, {0, 1}}, {"count: expected no more than the seconds"}},
        {{1, 0.05f, -0.5f, {0, 1}},
         {"seconds: expected seconds from 0 to 600", "count: expected no more than the seconds"}},
    };
    // Taken by non-const reference because Describe is not a const method.
    for (Case& c : cases) {
        // A new recorder for each row, or the complaints of earlier rows would still be in the
        // list.
        LimitsRecorder recorder(true);
        c.limited.Describe(recorder);
        EXPECT_EQ(recorder.heard, c.heard)
            << c.limited.count << " " << c.limited.speed << " " << c.limited.seconds;
    }
}

TEST(FieldLimitsTest, AVisitorThatDoesNotCheckLimitsHearsNothing) {
    // The same values that give four complaints to a checking visitor, so silence here comes from
    // the visitor's answer and not from the values.
    Limited limited{0, 0.5f, 601, {2, 1}};
    LimitsRecorder recorder(false);
    limited.Describe(recorder);
    EXPECT_TRUE(recorder.heard.empty());
}

// One component of the game, on a node of its own in the small scene, with one value out of bounds.
struct LimitCase {
    // Used as the test's name suffix, so it must be unique and hold letters and digits only.
    const char* name;
    // Lists just the fields the case needs; the others are left out of the JSON. A limit that
    // depends on a second field brings that field along, as a multiplier of 4 does with its three
    // colours.
    const char* component; // JSON of the component
    const char* expected;  // the fault, after "scenes/game.json: /nodes/1/components/0/"
};

// Most rows go just past one bound, and the expected text then ends with the value as it was
// written. WinFadeTooFast, for example, gives 0.5 to the range of 0.01 to 0.1 that
// WinUIPanel::Describe declares. Changing a limit or its wording in a component means changing its
// row here. Rows about lists and states break a rule between values instead, such as a ball colour
// that is also a wall colour.
const LimitCase kLimitCases[] = {
    {"WinFadeTooFast", R"({"type": "WinUIPanel", "m_FadeSpeed": 0.5})",
     "m_FadeSpeed: expected a number from 0.01 to 0.1, got 0.5"},
    {"LostFadeStill", R"({"type": "LostUIPanel", "m_FadeSpeed": 0})",
     "m_FadeSpeed: expected a number from 0.01 to 0.1, got 0"},
    {"NegativePanelDelay", R"({"type": "LostUIPanel", "m_PanelDelay": -1})",
     "m_PanelDelay: expected seconds >= 0, got -1"},
    {"SoundTimerTooLong", R"({"type": "AudioPlayer", "m_AudioTimer": 2})",
     "m_AudioTimer: expected seconds from 0 to 1, got 2"},
    {"CannonPastUpright", R"({"type": "Cannon", "m_ShootingCannonRot": 91})",
     "m_ShootingCannonRot: expected an angle from -90 to 90, got 91"},
    {"ClampPastUpright", R"({"type": "Cannon", "m_RotationClamping": [-100, 0]})",
     "m_RotationClamping: expected angles from -90 to 90, got [-100,0]"},
    {"RotatingWithoutSpeed", R"({"type": "Cannon", "m_IsRotating": true, "m_RotatingSpeed": 0})",
     "m_RotatingSpeed: expected a number > 0, got 0"},
    {"NegativeLaunchForce", R"({"type": "Cannon", "m_LaunchForce": -1})",
     "m_LaunchForce: expected a number >= 0, got -1"},
    {"NegativeBallCount", R"({"type": "Cannon", "m_BallToShoot": -3})",
     "m_BallToShoot: expected an integer >= 0, got -3"},
    {"MultiplierPastItsColours",
     R"({"type": "Multiplier", "m_Value": 4, "m_Colors": ["#ff0000", "#00ff00", "#0000ff"]})",
     "m_Value: expected an integer from 1 to the number of colours in m_Colors (at most 10), got 4"},
    {"WallThatNeverBreaks", R"({"type": "BreakableWall", "m_BallsToDestroy": 0})",
     "m_BallsToDestroy: expected an integer >= 1, got 0"},
    {"SawStandingStill", R"({"type": "MovingSaw", "m_Speed": 0})", "m_Speed: expected a number > 0, got 0"},
    {"GateGoingBack", R"({"type": "MovingMultiplier", "m_Speed": -1})",
     "m_Speed: expected a number > 0, got -1"},
    {"LeaderboardStill", R"({"type": "Leaderboard", "m_ScrollSpeed": 0})",
     "m_ScrollSpeed: expected an integer > 0, got 0"},
    {"RankGainTooSmall", R"({"type": "Leaderboard", "m_RangePositionsToGain": [1, 5]})",
     "m_RangePositionsToGain: expected both bounds from 2 to 100, got [1,5]"},
    {"RankWithoutFlags", R"({"type": "LeaderboardRank", "m_PossibleFlags": []})",
     "m_PossibleFlags: expected at least one flag, got []"},
    {"NoLevels", R"({"type": "LevelsManager", "m_Levels": []})",
     "m_Levels: expected at least one level, got []"},
    {"DropsEveryLevel", R"({"type": "LevelsManager", "m_Levels": ["Levels/Level01"], "m_LevelToRestart": 1})",
     "m_LevelToRestart: expected fewer levels dropped than there are levels, got 1"},
    {"OneWallColour", R"({"type": "RandomColorChanger", "m_PossibleColorsWalls": ["#ff0000", "#ff0000"]})",
     "m_PossibleColorsWalls: expected at least two different colours, got [\"#ff0000\",\"#ff0000\"]"},
    {"BallLikeAWall",
     R"({"type": "RandomColorChanger", "m_PossibleColorsWalls": ["#ff0000", "#0000ff"],
         "m_PossibleColorsBalls": ["#ff0000"]})",
     "m_PossibleColorsBalls: expected a colour that differs from every wall colour, got [\"#ff0000\"]"},
    {"PadTooSoft", R"({"type": "BouncePad", "m_LaunchSpeed": 1})",
     "m_LaunchSpeed: expected a number from 2 to 30, got 1"},
    {"PadTooHard", R"({"type": "BouncePad", "m_LaunchSpeed": 31})",
     "m_LaunchSpeed: expected a number from 2 to 30, got 31"},
    {"PadGainingAlongItsFace", R"({"type": "BouncePad", "m_KeepAlong": 1.5})",
     "m_KeepAlong: expected a number from 0 to 1, got 1.5"},
    {"OneWayGateGainingSpeed", R"({"type": "OneWayGate", "m_Bounce": 1.2})",
     "m_Bounce: expected a number from 0 to 1, got 1.2"},
    {"PortalExitFarAway", R"({"type": "Portal", "m_ExitGap": 5})",
     "m_ExitGap: expected a number from 0.05 to 3, got 5"},
    {"PortalExitOnItsCentre", R"({"type": "Portal", "m_ExitGap": 0})",
     "m_ExitGap: expected a number from 0.05 to 3, got 0"},
    {"PortalSpeedBackwards", R"({"type": "Portal", "m_LeastExitSpeed": -1})",
     "m_LeastExitSpeed: expected a number from 0 to 30, got -1"},
    {"FanTooWeak", R"({"type": "Fan", "m_Push": 0.5})", "m_Push: expected a number from 1 to 80, got 0.5"},
    {"FanTooFast", R"({"type": "Fan", "m_MostSpeed": 40})",
     "m_MostSpeed: expected a number from 0.5 to 30, got 40"},
    {"FanStreamPastThePlayfield", R"({"type": "Fan", "m_Stream": [1, 20]})",
     "m_Stream: expected a width from 0.2 to 9 and a length from 0.2 to 16, got [1,20]"},
    {"FanStreamOfNoWidth", R"({"type": "Fan", "m_Stream": [0, 4]})",
     "m_Stream: expected a width from 0.2 to 9 and a length from 0.2 to 16, got [0,4]"},
    {"UnknownDefaultState",
     R"({"type": "StateAnimator", "m_DefaultState": "Hiden", "m_States": [{"name": "Hidden"}]})",
     "m_DefaultState: expected the name of a state in m_States, got \"Hiden\""},
    {"TransitionToNoState",
     R"({"type": "StateAnimator", "m_States": [{"name": "Shown"}], "m_Transitions": [{"trigger": "Show", "to": "Shwon"}]})",
     "m_Transitions: expected transitions [{\"trigger\": name, \"to\": the name of a state in m_States}]"},
    {"KeyOfNoNode",
     R"({"type": "StateAnimator", "m_States": [{"name": "Shown", "keys": [{"node": "Bra", "position": [0, 0]}]}]})",
     "m_States: expected states whose keys name nodes below the animator (\"node\": path)"},
};

// Adds the parameter to the content fixture and nothing else; the scene is built in the test body.
class ComponentLimitTest : public ContentLoaderTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ComponentLimitTest, AValueOutsideItsLimitsIsRefusedWhereItIsWritten) {
    json scene = Scene();
    // The probe must become the second node of the scene, and the braces around the parsed
    // component make a list of one: together they give the path /nodes/1/components/0/.
    scene["nodes"].push_back({{"name", "Probe"}, {"components", {json::parse(GetParam().component)}}});
    Write("scenes/game.json", scene);
    Write("levels/level-01.json", Level());
    const auto faults = Faults();
    EXPECT_TRUE(
        HasLine(faults, std::string("scenes/game.json: /nodes/1/components/0/") + GetParam().expected))
        << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Limits, ComponentLimitTest, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentLoaderTest, ALimitBrokenInATemplateIsNamedInTheTemplateToo) {
    json scene = Scene();
    // The bad value is written into the template itself, not into a node made from it, so the
    // fault has to carry a path that starts at /templates/0.
    scene["templates"][0]["node"]["components"][1]["m_BallsToWin"] = 0;
    Write("scenes/game.json", scene);
    Write("levels/level-01.json", Level());
    const auto faults = Faults();
    EXPECT_TRUE(HasLine(faults, "scenes/game.json: /templates/0/node/components/1/m_BallsToWin: expected an "
                                "integer >= 1, got 0"))
        << Joined(faults);
}

TEST_F(ContentLoaderTest, ValuesOnTheirBoundsAreAccepted) {
    json scene = Scene();
    // Both ends of the sound timer's range, 0 and 1, and a multiplier of 2 with exactly two
    // colours, the highest value its colour list allows.
    scene["nodes"].push_back(
        {{"name", "Probe"}, {"components", json::parse(R"([{"type": "AudioPlayer", "m_AudioTimer": 1},
                                        {"type": "AudioPlayer", "m_AudioTimer": 0},
                                        {"type": "Multiplier", "m_Value": 2, "m_Colors": ["#ff0000", "#00ff00"]}])")}});
    Write("scenes/game.json", scene);
    Write("levels/level-01.json", Level());
    // Searches for the two field names alone, because the sparse probe components may draw faults
    // about other fields that do not matter here.
    for (const std::string& fault : Faults()) {
        EXPECT_EQ(fault.find("m_AudioTimer"), std::string::npos) << fault;
        EXPECT_EQ(fault.find("m_Value"), std::string::npos) << fault;
    }
}

} // namespace
} // namespace brimful

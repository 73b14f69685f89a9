/*
 * Loads small scene and level files with something wrong in them and checks the fault lines, which
 * name a file, a JSON path and what was expected. The fixture hands out a scene and a level as
 * JSON values; a test changes its own copies, writes them to disk and collects the faults of one
 * load. The fuzz test instead damages a copy of the real content again and again, and the script
 * tests at the end parse JSON held in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "content/GameComponents.h"
#include "content/GameContentRules.h"
#include "platform/Engine.h"
#include "platform/content/ContentLoader.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST_F(ContentLoaderTest, ALevelWithoutACannonIsItsOnlyFaultAndIsNamedWhereItIs) {
    json level = Level();
    Write("scenes/game.json", Scene());
    Write("levels/level-01.json", level);
    const auto faults = Faults();
    // The only thing missing is the cannon, and the message says so where it is.
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0], "levels/level-01.json: /components/0/m_Cannons: expected at least one cannon");
}

// Break edits both documents in place before they are written; lambdas without captures convert to
// this plain function pointer. The expected text can be just a part of a fault line:
// TargetBelowOne leaves out the file and the start of the path.
struct BadCase {
    const char* name;
    void (*Break)(json& scene, json& level);
    const char* expected;
};

const BadCase kBadCases[] = {
    {"UnknownComponentType",
     [](json&, json& l) {
         // The inner braces are a key and its value, so this appends the object {"type":
         // "Wizard"}. The node already has components 0 and 1, which is why the fault names
         // components/2.
         l["children"][0]["components"].push_back({{"type", "Wizard"}});
     },
     "levels/level-01.json: /children/0/components/2/type: unknown component type \"Wizard\""},
    {"UnknownField", [](json&, json& l) { l["components"][0]["m_Colour"] = 3; },
     "levels/level-01.json: /components/0/m_Colour: Level has no field \"m_Colour\""},
    {"WrongJsonType",
     [](json& s, json&) { s["templates"][0]["node"]["components"][1]["m_BallsToWin"] = "ten"; },
     "scenes/game.json: /templates/0/node/components/1/m_BallsToWin: expected an integer, got \"ten\""},
    {"ReferenceToNothing", [](json&, json& l) { l["components"][0]["m_LevelObjectsParent"] = "Stuff"; },
     "levels/level-01.json: /components/0/m_LevelObjectsParent: no node at path \"Stuff\""},
    {"UnknownOperation",
     [](json&, json& l) { l["children"][1]["components"][0]["OnReset"][0]["call"] = "Cup.Explode"; },
     "levels/level-01.json: /children/1/components/0/OnReset/0/call: Cup has no operation \"Explode\""},
    {"TargetBelowOne", [](json& s, json&) { s["templates"][0]["node"]["components"][1]["m_BallsToWin"] = 0; },
     "m_BallsToWin: expected an integer >= 1"},
    {"TooFewStars",
     [](json& s, json&) { s["templates"][0]["node"]["components"][1]["m_StarsExplosions"] = {"Fx"}; },
     "m_StarsExplosions: expected three star effects"},
    {"MissingInclude", [](json& s, json&) { s["nodes"][0]["children"][0]["include"] = "levels/none.json"; },
     "levels/none.json: /: cannot read the file"},
    {"UnknownTemplate", [](json&, json& l) { l["children"][2]["children"][0]["template"] = "Cupp"; },
     "levels/level-01.json: /children/2/children/0/template: no template named \"Cupp\""},
    {"BadColour", [](json& s, json&) { s["assets"]["materials"][0]["color"] = "#12"; },
     "scenes/game.json: /assets/materials/0/color: expected a colour"},
    {"NoLevelCup", [](json&, json& l) { l["components"][0]["m_Cups"] = json::array(); },
     "levels/level-01.json: /components/0/m_Cups: expected at least one cup"},
};

// The fixture is already a googletest Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadContentTest : public ContentLoaderTest, public ::testing::WithParamInterface<BadCase> {};

// None of the cases gives the level a cannon, so a load can report more than the fault the case
// causes. The test therefore looks for the expected line among the faults and does not count them.
TEST_P(BadContentTest, IsRefusedWholeWithAMessageNamingFilePathAndExpectation) {
    json scene = Scene(), level = Level();
    GetParam().Break(scene, level);
    Write("scenes/game.json", scene);
    Write("levels/level-01.json", level);
    const auto faults = Faults();
    EXPECT_TRUE(HasLine(faults, GetParam().expected)) << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Faults, BadContentTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A scene or level file may say its format version; the fixture's only fault, the level's missing
// cannon, shows a file that was read.
struct VersionCase {
    const char* name;
    const char* sceneVersion; // JSON text, or null for no field
    const char* levelVersion;
    const char* expected; // the one fault the load gives
};

constexpr const char* kReadLevel =
    "levels/level-01.json: /components/0/m_Cannons: expected at least one cannon";
constexpr const char* kNewer = ": /version: the content file is of format version ";

// 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit value. Narrowed to a signed
// integer it would become -1 and look like a version below 1, so the case pins that it is named in
// full as a newer one. ANewerScene expects no cannon fault beside its own: once the scene is
// refused, its level's faults are not reported.
const VersionCase kVersionCases[] = {
    {"NoneIsTheFirst", nullptr, nullptr, kReadLevel},
    {"TheFirst", "1", "1", kReadLevel},
    {"ANewerLevel", nullptr, "2",
     "levels/level-01.json: /version: the content file is of format version 2, written by a newer build; "
     "this one "
     "reads up to version 1"},
    {"ANewerScene", "3", "1",
     "scenes/game.json: /version: the content file is of format version 3, written by a newer build; this "
     "one "
     "reads up to version 1"},
    {"AFarNewerLevel", nullptr, "18446744073709551615", "format version 18446744073709551615, written by"},
    {"AVersionAsText", "\"1\"", nullptr, "scenes/game.json: /version: expected a format version number >= 1"},
    {"AFractionalVersion", nullptr, "1.5",
     "levels/level-01.json: /version: expected a format version number >= 1"},
    {"VersionZero", nullptr, "0", "levels/level-01.json: /version: expected a format version number >= 1"},
    {"ANegativeVersion", "-1", nullptr, "scenes/game.json: /version: expected a format version number >= 1"},
};

class ContentVersionTest : public ContentLoaderTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ContentVersionTest, AFileOfAVersionThisBuildReadsIsReadAndAnyOtherIsRefusedWithItsPath) {
    json scene = Scene(), level = Level();
    // Parsing the text keeps its JSON type: a quoted "1" becomes a string, 1.5 a floating-point
    // number and 1 an integer. With a null pointer the key is left out altogether, which differs
    // from a key holding null.
    if (GetParam().sceneVersion) scene["version"] = json::parse(GetParam().sceneVersion);
    if (GetParam().levelVersion) level["version"] = json::parse(GetParam().levelVersion);
    Write("scenes/game.json", scene);
    Write("levels/level-01.json", level);
    const auto faults = Faults();
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_NE(faults[0].find(GetParam().expected), std::string::npos) << faults[0];
}

INSTANTIATE_TEST_SUITE_P(Versions, ContentVersionTest, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentLoaderTest, OnlyAFilesRootSaysItsVersion) {
    json level = Level();
    // 1 is a version that is accepted at the root, so the refusal can come only from where the key
    // stands.
    level["children"][0]["version"] = 1;
    Write("scenes/game.json", Scene());
    Write("levels/level-01.json", level);
    EXPECT_TRUE(HasLine(Faults(), "levels/level-01.json: /children/0/version: unknown node key"));
}

TEST_F(ContentLoaderTest, BrokenJsonIsRefusedWithItsPosition) {
    Write("scenes/game.json", std::string("{\"name\": \"game\", \"nodes\": [}"));
    const auto faults = Faults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("scenes/game.json: /: not valid JSON"), std::string::npos) << faults[0];
}

// The real game files, cut short and mutated at random: the loader refuses or accepts, never crashes.
TEST(ContentFuzzTest, TruncatedAndMutatedRealFilesNeverCrashTheLoader) {
    const fs::path real = fs::path(BRIMFUL_TEST_CONTENT_DIR);
    // The process id keeps test processes that run side by side out of each other's folder. A
    // leftover folder is removed first, since fs::copy without an overwrite option fails on a file
    // that exists.
    const fs::path root = fs::temp_directory_path() / ("brimful-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(real, root, fs::copy_options::recursive);
    std::ifstream in(real / "scenes/game.json");
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty text would also make the remainders by text.size() below divide by zero.
    ASSERT_FALSE(original.empty());
    Engine engine;
    ContentLoader loader(GameComponents(), root.string());
    loader.SetRules(&GameContentRules::Check);
    // The fixed seed gives the same damaged files on each run, so a failure can be repeated.
    std::mt19937 random(7);
    int refused = 0;
    // Even runs cut and odd runs mutate, so 30 of the 60 are cuts, the number the final check asks
    // for as a minimum.
    const int kRuns = 60;
    for (int run = 0; run < kRuns; ++run) {
        std::string text = original;
        if (run % 2 == 0) {
            text.resize(random() % text.size());
        } else {
            for (int k = 0; k < 8; ++k) {
                const std::size_t at = random() % text.size();
                const char kBytes[] = "{}[]\",:0-9aZ \n";
                // The - 1 leaves out the literal's closing NUL. A position may be drawn twice or
                // get the byte it already had, so a mutated text can still be valid.
                text[at] = kBytes[random() % (sizeof kBytes - 1)];
            }
        }
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(root / "scenes/game.json") << text;
        ContentReport report;
        auto scene = loader.LoadScene(engine, "scenes/game.json", report);
        EXPECT_EQ(scene == nullptr, !report.Ok());
        if (!scene) ++refused;
    }
    fs::remove_all(root);
    // Cutting a file short always breaks it; mutations mostly do.
    EXPECT_GE(refused, kRuns / 2);
}

TEST(InputScriptTest, BadScriptsAreRefusedWithTheirPath) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"steps": [{"stroke": [[0, 0]]}]})", "/steps/0/stroke: expected two or more [x, y] points"},
        {R"({"steps": [{"press": [0]}]})", "/steps/0/press: expected a point [x, y]"},
        {R"({"steps": [{"wait": -1}]})", "/steps/0/wait: expected seconds from 0 to 600"},
        {R"({"steps": [{"jump": 1}]})",
         "/steps/0: expected a \"stroke\", \"press\", \"wait\" or \"cancel\" step"},
        // The level a script plays is the game's to say, in its script files.
        {R"({"level": 3, "steps": []})", "/level: unknown script key"},
        {R"({"moves": []})", "/steps: expected an array of steps"},
    };
    for (const Case& c : cases) {
        InputScript script;
        ContentReport report;
        EXPECT_FALSE(InputScript::Parse(json::parse(c.text), "s.json", script, report)) << c.text;
        std::vector<std::string> lines;
        for (const auto& f : report.Faults()) lines.push_back(report.Format(f));
        EXPECT_TRUE(HasLine(lines, c.expected)) << c.text << "\n" << Joined(lines);
    }
}

TEST(InputScriptTest, AGoodScriptRoundTripsThroughItsJson) {
    const json j = json::parse(
        R"({"note": "n", "steps": [{"stroke": [[0, 1], [2, 3]], "seconds": 0.4}, {"wait": 0.5}, {"press": [1, 1], "seconds": 2}]})");
    InputScript script;
    ContentReport report;
    ASSERT_TRUE(InputScript::Parse(j, "s.json", script, report));
    InputScript again;
    ASSERT_TRUE(InputScript::Parse(script.ToJson(), "s.json", again, report));
    ASSERT_EQ(again.steps.size(), 3u);
    EXPECT_EQ(again.note, "n");
    EXPECT_EQ(again.steps[0].points.size(), 2u);
    // 0.4 for the stroke, 0.5 for the wait and 2 for the press add up to 2.9.
    EXPECT_FLOAT_EQ(again.TotalSeconds(), 2.9f);
}

} // namespace
} // namespace brimful

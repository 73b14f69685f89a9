/*
 * Tests how a script file is read and written: its version, its optional level and the rule of one
 * action a step. A table of JSON texts goes through ScriptFile::Parse and then, from a file in a
 * temporary directory, through ScriptFile::Load, and both must agree. Further tests write a script
 * with Text or Save and read it back, do the same for the stored solutions, and run the simulator
 * as its own process to check its exit status and message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/ScriptFile.h"
#include "services/TempDirectory.h"
#include "sim/SimProgram.h"

namespace brimful {
namespace {

using nlohmann::json;
using testing::RunSim;
using testing::TempDirectory;

struct ScriptCase {
    const char* name;
    const char* text;
    const char* fault; // "path: message" part the refusal holds; empty when the script is read
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}

// The order matters in one place: the simulator test below takes kScripts[2], the version 2 text,
// by its index. The large numbers guard against narrowing: 4294967297 is 2^32 + 1, which cut to 32
// bits would be level 1 and pass.
const ScriptCase kScripts[] = {
    {"no version: the first format", R"({"steps": [{"press": [0, -2], "seconds": 6}]})", ""},
    {"version 1", R"({"version": 1, "steps": [{"press": [0, -2], "seconds": 6}]})", ""},
    {"a newer version", R"({"version": 2, "steps": [{"press": [0, -2], "seconds": 6}]})",
     "s.json: /version: the script is of format version 2, written by a newer build; this one reads up to "
     "version 1"},
    {"a far newer version", R"({"version": 18446744073709551615, "steps": []})", "written by a newer build"},
    {"a version that is no number", R"({"version": "1", "steps": []})",
     "s.json: /version: expected a format"},
    {"version 0", R"({"version": 0, "steps": []})", "s.json: /version: expected a format"},
    {"a level", R"({"level": 3, "steps": [{"press": [0, -2], "seconds": 6}]})", ""},
    {"a level that is no number", R"({"level": "one", "steps": []})",
     "s.json: /level: expected a level number >= 1"},
    {"level 0", R"({"level": 0, "steps": []})", "s.json: /level: expected a level number >= 1"},
    {"a level beyond an int", R"({"level": 4294967297, "steps": []})",
     "s.json: /level: expected a level number"},
    {"a level of 2^64 - 1, which is not -1", R"({"level": 18446744073709551615, "steps": []})",
     "s.json: /level: expected a level number"},
    {"a key neither the file nor the script knows", R"({"lvel": 3, "steps": []})",
     "s.json: /lvel: unknown script key"},
    {"a stroke and a press in one step",
     R"({"steps": [{"wait": 1}, {"stroke": [[-3, 3], [2, -3]], "press": [0, -2], "seconds": 1}]})",
     "s.json: /steps/1: a step is one stroke, press, wait or cancel; this one holds \"stroke\" and "
     "\"press\""},
    {"a wait and a cancel in one step", R"({"steps": [{"press": [0, -2]}, {"wait": 1, "cancel": true}]})",
     "s.json: /steps/1: a step is one stroke, press, wait or cancel; this one holds \"wait\" and \"cancel\""},
};

class ScriptFileTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptFileTest, ReadsItsVersionAndOneActionAStep) {
    TempDirectory dir;
    TempDirectory::WriteBytes(dir.Path() / "s.json", GetParam().text);
    ContentReport report;
    InputScript script;
    const bool read = ScriptFile::Parse(json::parse(GetParam().text), "s.json", script, report);
    // The formatted faults are joined, so the expected text may match any of them and a failed
    // check prints them all.
    std::string faults;
    for (const auto& f : report.Faults()) faults += report.Format(f) + "\n";
    const std::string expected = GetParam().fault;
    EXPECT_EQ(read, expected.empty()) << faults;
    if (!expected.empty()) {
        EXPECT_NE(faults.find(expected), std::string::npos) << faults;
    }
    // The loader says the same, for every entry point that reads a file.
    std::ostringstream err;
    EXPECT_EQ(ScriptFile::Load((dir.Path() / "s.json").string(), script, err), expected.empty()) << err.str();
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptFileTest, ::testing::ValuesIn(kScripts));

// Level 0 stands for no level in particular: the written text then has no "level" key.
LevelScript APress(int level) {
    LevelScript kept;
    kept.level = level;
    kept.script.note = "a press";
    InputScript::Step press;
    press.kind = InputScript::Step::Kind::Press;
    // 0.5 and -2 have exact binary values, so rounding cannot come between the script and the copy
    // read back from its text.
    press.points.push_back({0.5f, -2});
    press.seconds = 6;
    kept.script.steps.push_back(press);
    return kept;
}

TEST(ScriptFileTest, AWrittenScriptSaysItsLevelAndVersionAndReadsBackTheSame) {
    const LevelScript kept = APress(4);
    const json written = json::parse(ScriptFile::Text(kept));
    EXPECT_EQ(written["version"], ScriptFile::kVersion);
    EXPECT_EQ(written["level"], 4);
    ContentReport report;
    LevelScript back;
    ASSERT_TRUE(ScriptFile::Parse(written, "s.json", back, report));
    EXPECT_EQ(back.level, 4);
    // Comparing the JSON forms checks the two scripts as wholes, without going through their
    // fields here.
    EXPECT_EQ(back.script.ToJson(), kept.script.ToJson());
    // A script for no level in particular says none.
    EXPECT_FALSE(json::parse(ScriptFile::Text(APress(0))).contains("level"));
}

TEST(ScriptFileTest, SavesAFileOrSaysItCouldNot) {
    TempDirectory dir;
    const std::string file = (dir.Path() / "play.json").string();
    ASSERT_TRUE(ScriptFile::Save(file, APress(2)));
    LevelScript back;
    std::ostringstream err;
    ASSERT_TRUE(ScriptFile::Load(file, back, err)) << err.str();
    EXPECT_EQ(back.level, 2);
    EXPECT_EQ(back.script.steps.size(), 1u);
    // The temporary directory has no such folder, and Save must return false for it.
    EXPECT_FALSE(ScriptFile::Save((dir.Path() / "no-such-folder" / "play.json").string(), APress(2)));
}

// Every solution in the game is read as a script file, names the level of its file name, and
// reads the same after it is written out again.
TEST(ScriptFileTest, EverySolutionIsReadStrictlyAndRoundTrips) {
    int read = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(BRIMFUL_TEST_CONTENT_DIR) + "/solutions")) {
        const std::string name = entry.path().filename().string();
        // Adds the file name to any failure below; the checks themselves do not say which file
        // they were on.
        SCOPED_TRACE(name);
        LevelScript kept;
        std::ostringstream err;
        ASSERT_TRUE(ScriptFile::Load(entry.path().string(), kept, err)) << err.str();
        // The number follows "level-", and stoi stops at the first character that is no digit:
        // "level-03.json" leaves "03.json", which gives 3.
        EXPECT_EQ(kept.level, std::stoi(name.substr(std::string("level-").size())));
        ContentReport report;
        LevelScript again;
        ASSERT_TRUE(ScriptFile::Parse(json::parse(ScriptFile::Text(kept)), "again", again, report));
        EXPECT_EQ(again.level, kept.level);
        EXPECT_EQ(again.script.ToJson(), kept.script.ToJson());
        ++read;
    }
    // Without this the test would pass on an empty folder, where the loop body never runs.
    EXPECT_GT(read, 20);
}

TEST(ScriptFileTest, TheSimulatorRefusesANewerScriptAndSaysSo) {
    TempDirectory dir;
    // Index 2 is the version 2 case, whose one press would otherwise be a script the reader
    // accepts.
    TempDirectory::WriteBytes(dir.Path() / "s.json", kScripts[2].text);
    const std::string file = (dir.Path() / "s.json").string();
    const auto replay = RunSim({"replay", "--level", "1", "--script", file});
    EXPECT_EQ(replay.status, 2);
    EXPECT_NE(replay.err.find("written by a newer build"), std::string::npos) << replay.err;
    const auto check = RunSim({"check", file});
    // Both commands exit with 2, but the reason is looked for in different places: replay puts it
    // on standard error, check on standard output.
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.out.find("written by a newer build"), std::string::npos) << check.out;
}

} // namespace
} // namespace brimful

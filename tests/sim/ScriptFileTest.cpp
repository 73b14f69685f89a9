#include <gtest/gtest.h>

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

TEST(ScriptFileTest, AWrittenScriptSaysItsVersionAndReadsBackTheSame) {
    InputScript script;
    script.level = 4;
    InputScript::Step press;
    press.kind = InputScript::Step::Kind::Press;
    press.points.push_back({0.5f, -2});
    press.seconds = 6;
    script.steps.push_back(press);
    const json written = json::parse(ScriptFile::Text(script));
    EXPECT_EQ(written["version"], ScriptFile::kVersion);
    ContentReport report;
    InputScript back;
    ASSERT_TRUE(ScriptFile::Parse(written, "s.json", back, report));
    EXPECT_EQ(back.ToJson(), script.ToJson());
}

TEST(ScriptFileTest, TheSimulatorRefusesANewerScriptAndSaysSo) {
    TempDirectory dir;
    TempDirectory::WriteBytes(dir.Path() / "s.json", kScripts[2].text);
    const std::string file = (dir.Path() / "s.json").string();
    const auto replay = RunSim({"replay", "--level", "1", "--script", file});
    EXPECT_EQ(replay.status, 2);
    EXPECT_NE(replay.err.find("written by a newer build"), std::string::npos) << replay.err;
    const auto check = RunSim({"check", file});
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.out.find("written by a newer build"), std::string::npos) << check.out;
}

} // namespace
} // namespace brimful

/*
 * Runs the simulator as a separate program and checks how it treats the places it is told to write
 * to, the scripts it is given, and its own leftovers and memory. The parameterised tests make a
 * bad target or script in a fresh folder, run one command with a time limit, and expect status 2,
 * a fitting message and empty standard output. Other tests stop a running program from outside, to
 * see what it leaves behind or how much memory it has taken.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "app/common/ScriptFile.h"
#include "services/TempDirectory.h"
#include "sim/SimProgram.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;
using testing::RunSim;
using testing::SimProgram;
using testing::TempDirectory;

// Written to files before a command runs and compared afterwards, so an overwrite or a truncation
// shows.
const std::string kKept = "a file the command must leave as it is\n";

// A place a command is told to write to, made in a fresh folder, and what the refusal says.
struct Target {
    const char* name;
    // A function rather than a path, because the folder exists only once the test body runs.
    std::function<std::string(const fs::path& dir)> make; // returns the path to give
    std::string says;
};

// GoogleTest finds this by its argument's type and prints the case's name when a test fails,
// instead of the raw bytes of the struct.
void PrintTo(const Target& t, std::ostream* os) {
    *os << t.name;
}

const Target kUnwritableFiles[] = {
    {"a pipe with no reader",
     [](const fs::path& dir) {
         // Opening a pipe for writing normally blocks until somebody opens it for reading, so a
         // command that simply opened its output would hang here until the time limit.
         mkfifo((dir / "pipe").c_str(), 0600);
         return (dir / "pipe").string();
     },
     "is not a regular file"},
    {"a folder", [](const fs::path& dir) { return dir.string(); }, "is a folder"},
    {"a missing folder", [](const fs::path& dir) { return (dir / "missing" / "s.json").string(); },
     "no folder"},
    {"a place under /proc", [](const fs::path&) { return std::string("/proc/self/brimful.json"); },
     "cannot write in /proc/self"},
    {"a file already there",
     [](const fs::path& dir) {
         TempDirectory::WriteBytes(dir / "s.json", kKept);
         return (dir / "s.json").string();
     },
     "already exists; nothing was searched (--force replaces it)"},
};

class SolveOutTest : public ::testing::TestWithParam<Target> {};

TEST_P(SolveOutTest, IsRefusedBeforeTheSearchAndNeverBlocks) {
    TempDirectory dir;
    const std::string out = GetParam().make(dir.Path());
    const auto ended = RunSim({"solve", "--level", "1", "--jobs", "1", "--out", out}, 60);
    EXPECT_FALSE(ended.timedOut) << "a pipe with no reader is never opened";
    EXPECT_EQ(ended.status, 2);
    EXPECT_NE(ended.err.find(GetParam().says), std::string::npos) << ended.err;
    EXPECT_EQ(ended.out, "") << "nothing searched, nothing printed";
    // True only for the case that wrote s.json beforehand. The pipe is no regular file, and the
    // other cases put nothing at this path.
    if (fs::is_regular_file(dir.Path() / "s.json")) {
        EXPECT_EQ(TempDirectory::ReadBytes(dir.Path() / "s.json"), kKept);
    }
}

// The prefix makes the suite run as Places/SolveOutTest, which keeps it apart from the plain TEST
// of the same suite name below.
INSTANTIATE_TEST_SUITE_P(Places, SolveOutTest, ::testing::ValuesIn(kUnwritableFiles));

TEST(SolveOutTest, ForceReplacesAFileWithAScriptThatWins) {
    TempDirectory dir;
    const fs::path file = dir.Path() / "s.json";
    TempDirectory::WriteBytes(file, kKept);
    // This run really searches, hence the longer limit of 300 seconds against 60 for the refusals.
    const auto ended =
        RunSim({"solve", "--level", "1", "--jobs", "2", "--out", file.string(), "--force"}, 300);
    ASSERT_EQ(ended.status, 0) << ended.out << ended.err;
    EXPECT_NE(ended.out.find("\"won\":true"), std::string::npos) << ended.out;
    InputScript script;
    std::ostringstream faults;
    // Loading the file with the program's own reader shows that the kept text was replaced by a
    // complete script, not only that the file changed.
    EXPECT_TRUE(ScriptFile::Load(file.string(), script, faults)) << faults.str();
    EXPECT_NE(TempDirectory::ReadBytes(file).find("\"version\": 1"), std::string::npos);
    EXPECT_EQ(dir.NamesStartingWith("."), std::vector<std::string>{}) << "no temporary file left beside it";
}

const Target kUnwritableFolders[] = {
    {"a file",
     [](const fs::path& dir) {
         // The name is taken by a regular file, so no folder can be made there.
         TempDirectory::WriteBytes(dir / "levels", kKept);
         return (dir / "levels").string();
     },
     "cannot make the folder"},
    {"a place under /proc", [](const fs::path&) { return std::string("/proc/self/generated"); },
     "cannot make the folder /proc/self/generated"},
};

class GenerateOutTest : public ::testing::TestWithParam<Target> {};

TEST_P(GenerateOutTest, IsRefusedBeforeAnyLevelIsComposed) {
    TempDirectory dir;
    const std::string out = GetParam().make(dir.Path());
    const auto ended = RunSim({"generate", "--count", "1", "--jobs", "1", "--out", out}, 60);
    EXPECT_EQ(ended.status, 2) << ended.out;
    EXPECT_NE(ended.err.find(GetParam().says), std::string::npos) << ended.err;
    EXPECT_EQ(ended.out, "") << "nothing composed, nothing said to be kept";
    // Holds only for the case that put a file at `levels`; for the /proc case there is nothing to
    // compare.
    if (fs::is_regular_file(dir.Path() / "levels")) {
        EXPECT_EQ(TempDirectory::ReadBytes(dir.Path() / "levels"), kKept);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, GenerateOutTest, ::testing::ValuesIn(kUnwritableFolders));

// The names in `dir` of the content copies generate works in.
std::vector<std::string> Copies(const TempDirectory& dir) {
    return dir.NamesStartingWith("brimful-generate");
}

TEST(GenerateTest, AKilledGenerateLeavesNoContentCopyBehind) {
    // Two folders, so that the search for working copies in TMPDIR does not meet the command's
    // output.
    TempDirectory temporary, out;
    SimProgram generate(
        {"generate", "--count", "1", "--jobs", "1", "--solve-seconds", "20", "--out", out.Path().string()},
        {"TMPDIR=" + temporary.Path().string()});
    // Killed once its copy of the content is there, as a user's ^C or a timeout would.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool copied = false;
    while (!copied && std::chrono::steady_clock::now() < deadline) {
        // Looks for a level file inside the copy and not just for its folder: the folder exists
        // before the content is in it, and killing the program that early would test less.
        for (const std::string& name : Copies(temporary))
            copied = copied || fs::exists(temporary.Path() / name / "content" / "levels" / "level-01.json");
        if (!copied) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(copied) << "generate made no copy of the content in TMPDIR";
    generate.Stop(); // SIGKILL: nothing of the program's own runs
    // SIGKILL cannot be caught, so the removal has to be done from outside the killed process and
    // may come a little later. The loop waits up to 30 seconds for it.
    const auto cleaned = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Copies(temporary).empty() && std::chrono::steady_clock::now() < cleaned)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Copies(temporary), std::vector<std::string>{});
}

// A script the grader is given, written in a fresh folder, and what its refusal says.
struct GivenScript {
    const char* name;
    std::string text;
    std::string says;
};

void PrintTo(const GivenScript& s, std::ostream* os) {
    *os << s.name;
}

// The second case expects the path of the faulty step, /steps/0, counted from zero. The third is a
// well-formed step whose version, 2, is the only reason to refuse it.
const GivenScript kRefusedScripts[] = {
    {"not JSON", "{\"steps\": [", "s.json"},
    {"a step that both strokes and presses",
     R"({"steps": [{"stroke": [[-3, 3], [2, -3]], "press": [0, -2]}]})", "s.json: /steps/0"},
    {"a newer format", R"({"version": 2, "steps": [{"press": [0, -2], "seconds": 6}]})", "newer"},
};

class GradeScriptTest : public ::testing::TestWithParam<GivenScript> {};

TEST_P(GradeScriptTest, IsRefusedAndNothingIsGraded) {
    TempDirectory dir;
    TempDirectory::WriteBytes(dir.Path() / "s.json", GetParam().text);
    const auto ended =
        RunSim({"grade", "--level", "1", "--script", (dir.Path() / "s.json").string(), "--jobs", "1"}, 120);
    EXPECT_EQ(ended.status, 2);
    EXPECT_NE(ended.err.find(GetParam().says), std::string::npos) << ended.err;
    EXPECT_NE(ended.err.find("nothing was graded"), std::string::npos) << ended.err;
    EXPECT_EQ(ended.out, "") << "no grade printed";
}

INSTANTIATE_TEST_SUITE_P(Scripts, GradeScriptTest, ::testing::ValuesIn(kRefusedScripts));

TEST(GradeTest, AnUnwritablePlotOrTableIsFoundBeforeTheGrading) {
    TempDirectory dir;
    // The plot is pointed at a folder, the table at a file whose parent folder does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {"--plot", dir.Path().string()},
        {"--markdown", (dir.Path() / "missing" / "levels.md").string()},
    };
    for (const auto& option : cases) {
        // With --all, a check made only after the grading would have cost the grading of every
        // level first.
        std::vector<std::string> args = {"grade", "--all", "--jobs", "1"};
        args.insert(args.end(), option.begin(), option.end());
        const auto ended = RunSim(args, 60);
        EXPECT_FALSE(ended.timedOut) << option[0];
        EXPECT_EQ(ended.status, 2) << option[0];
        EXPECT_EQ(ended.out, "") << option[0] << ": nothing graded";
        EXPECT_NE(ended.err.find("cannot write"), std::string::npos) << ended.err;
    }
}

// Peak resident memory of a running process, in kB; 0 when it cannot be read.
long PeakKilobytes(pid_t pid) {
    // Such a line reads "VmHWM:    12345 kB". Dropping the 6 characters of the label leaves the
    // number, as stol skips leading blanks and stops at the unit. If the file cannot be opened the
    // loop does not run and the result is 0.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

TEST(RandomPlaysMemoryTest, AHundredMillionPlaysStartPlayingInTheMemoryOfOne) {
    SimProgram random({"random", "--plays", "100000000", "--seed", "7", "--jobs", "1", "--each"});
    const std::string first = random.FirstLine(120);
    ASSERT_NE(first.find("\"seed\":7"), std::string::npos)
        << "the first play is printed as it comes: " << first;
    // Read before Stop(), while the process still has its entry in /proc.
    const long peak = PeakKilobytes(random.Pid());
    // Keeps a failed reading, which gives 0, from passing the upper bound below.
    EXPECT_GT(peak, 0);
    // 512 * 1024 kB is 536,870,912 bytes, about 5 bytes for each of the 100,000,000 plays, so even
    // one small record per play set aside in advance would exceed it.
    EXPECT_LT(peak, 512 * 1024) << "kB, before a hundred million plays are played";
    random.Stop();
}

} // namespace
} // namespace brimful

/*
 * Checks the par command, which writes a level's fewest known lines into a par table. Each test
 * gives the command a table path or a bad set of options, then looks at its status, its output and
 * the table left on disk. The first test also repeats the command's search in this process,
 * through a PlayPool, a LevelSurvey and a Solver, and uses that result as the expected par.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/PlayPool.h"
#include "app/sim/Solver.h"
#include "levels/ParTable.h"
#include "services/TempDirectory.h"
#include "sim/SimProgram.h"

namespace brimful {
namespace {

using testing::RunSim;
using testing::TempDirectory;

const std::string kContent = BRIMFUL_TEST_CONTENT_DIR;

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ParTable ReadTable(const std::filesystem::path& file) {
    ContentReport report;
    ParTable table = ParTable::Read(Read(file), file.string(), report);
    // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(report.Ok());
    return table;
}

// Level 4's stored solution draws two lines; a search finds it won with one.
TEST(ParCommandTest, ParIsTheSolversCountWhereItDrawsFewerLinesThanTheStoredSolution) {
    TempDirectory dir;
    const auto table = dir.Path() / "par.json";
    const auto ended = RunSim({"par", "--level", "4", "--searches", "1", "--search-plays", "480", "--jobs",
                               "2", "--out", table.string()},
                              300);
    ASSERT_EQ(ended.status, 0) << ended.err;
    // Only the first line of the output is parsed, up to the newline.
    const auto line = nlohmann::json::parse(ended.out.substr(0, ended.out.find('\n')));
    EXPECT_EQ(line["storedLines"], 2);

    // The same search run here: the command's seed and its budget of plays, no clock.
    PlayPool pool(kContent, 1, 2);
    std::ostringstream err;
    ASSERT_TRUE(pool.Open(err)) << err.str();
    const LevelSurvey survey = LevelSurvey::Of(pool, 4, err);
    ASSERT_TRUE(survey.ok);
    Solver::Options search;
    search.level = 4;
    search.lines = 2;
    // Without a clock the search is bounded by its number of plays alone, so the speed of the
    // machine cannot make it differ from the command's.
    search.seconds = Solver::kNoClock;
    search.batch = 48;
    // 10 batches of 48 are the 480 plays given to the command as --search-plays.
    search.maxBatches = 10;
    search.seed = 1 * 7919ULL;
    const Solver::Result solved = Solver(pool, survey).Solve(search, err);
    ASSERT_TRUE(solved.won);
    // One line against the stored two: were they equal, the par could not show which of the two it
    // came from.
    ASSERT_EQ(solved.fewestLines, 1);

    EXPECT_EQ(line["par"], solved.fewestLines);
    EXPECT_EQ(ReadTable(table).ParOf(4), solved.fewestLines);
}

TEST(ParCommandTest, ALevelsParIsWrittenBesideTheEntriesAlreadyThere) {
    TempDirectory dir;
    const auto table = dir.Path() / "par.json";
    // Level 1 starts at 5, above its true par, so the entry has to be replaced; level 40 is not
    // asked for and must keep its 2.
    std::ofstream(table) << R"({"version": 1, "levels": {"level-40.json": 2, "level-01.json": 5}})";
    // Level 1's solution draws one line: no search goes below that.
    const auto ended = RunSim({"par", "--level", "1", "--out", table.string()}, 120);
    ASSERT_EQ(ended.status, 0) << ended.err;
    const ParTable written = ReadTable(table);
    EXPECT_EQ(written.ParOf(1), 1);
    EXPECT_EQ(written.ParOf(40), 2);
    // Still two entries: level 1's was replaced, not added a second time.
    EXPECT_EQ(written.Entries().size(), 2u);
}

TEST(ParCommandTest, ADamagedTableIsRefusedBeforeAnySearchAndLeftAsItIs) {
    TempDirectory dir;
    const auto table = dir.Path() / "par.json";
    // The value is a string where a number belongs, and in the entry of the very level asked for.
    const std::string damaged = R"({"version": 1, "levels": {"level-02.json": "two"}})";
    std::ofstream(table) << damaged;
    const auto ended = RunSim({"par", "--level", "2", "--out", table.string()}, 60);
    EXPECT_EQ(ended.status, 2);
    EXPECT_NE(ended.err.find("/levels/level-02.json"), std::string::npos) << ended.err;
    EXPECT_EQ(ended.out, ""); // no level was searched
    EXPECT_EQ(Read(table), damaged);
}

TEST(ParCommandTest, ItTakesOneOfALevelAndAll) {
    // Neither option and both together are refused with the same message.
    for (const auto& args : {std::vector<std::string>{"par"}, {"par", "--all", "--level", "2"}}) {
        const auto ended = RunSim(args, 30);
        EXPECT_EQ(ended.status, 2);
        EXPECT_NE(ended.err.find("needs one of --level N and --all"), std::string::npos) << ended.err;
    }
}

} // namespace
} // namespace brimful

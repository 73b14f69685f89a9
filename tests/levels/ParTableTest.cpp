/*
 * Reads par tables from JSON text and checks the lookups, the round trip through text and the
 * handling of damaged input. Entries are keyed by level file name, and a level number is turned
 * into such a name before the lookup. Reading is all or nothing: one fault leaves the table empty,
 * and the report tells the file and, where there is one, the place inside it.
 */
#include <gtest/gtest.h>

#include <string>

#include "levels/ParTable.h"

namespace brimful {
namespace {

TEST(ParTableTest, ALevelIsFoundByItsFileNameAndALevelWithoutAnEntryHasNoPar) {
    ContentReport report;
    const ParTable table = ParTable::Read(
        R"({"version": 1, "levels": {"level-03.json": 2, "level-12.json": 1}})", "par.json", report);
    ASSERT_TRUE(report.Ok());
    EXPECT_EQ(table.ParOf(3), 2);
    EXPECT_EQ(table.ParOf(12), 1);
    // The number and the file name lead to the same entry.
    EXPECT_EQ(table.ParOf("level-12.json"), 1);
    EXPECT_EQ(table.ParOf(4), 0);   // a level added later, before the table has its entry
    EXPECT_EQ(table.ParOf(120), 0); // beyond two digits the file name grows
    // Numbers are padded with a zero to two digits, and longer ones keep all their digits.
    EXPECT_EQ(ParTable::FileOf(7), "level-07.json");
    EXPECT_EQ(ParTable::FileOf(120), "level-120.json");
}

TEST(ParTableTest, ATableWrittenOutReadsBackTheSame) {
    ParTable table;
    table.Set("level-02.json", 1);
    table.Set("level-10.json", 3);
    ContentReport report;
    const ParTable read = ParTable::Read(table.Text(), "par.json", report);
    ASSERT_TRUE(report.Ok());
    EXPECT_EQ(read.Entries(), table.Entries());
}

// A damaged table gives no par at all rather than a wrong one, and says where it is damaged.
TEST(ParTableTest, AnyFaultLeavesTheTableEmptyWithItsPlace) {
    // An empty path means that the case pins only the file, not a place within it.
    struct Case {
        const char* name;
        const char* text;
        const char* path;
    };
    // Some cases hold a valid entry beside the bad one, such as level-01 with par 1 next to a par
    // of 0, and that entry must not survive either. The duplicate needs a check of its own, since
    // JSON parsers commonly keep one of two equal keys without complaint.
    const Case cases[] = {
        {"not JSON", R"({"version": 1, "levels": {)", ""},
        {"not an object", R"([1, 2])", ""},
        {"no version", R"({"levels": {"level-01.json": 1}})", "/version"},
        {"a newer format", R"({"version": 2, "levels": {"level-01.json": 1}})", "/version"},
        {"no levels", R"({"version": 1})", "/levels"},
        {"a par of no lines", R"({"version": 1, "levels": {"level-01.json": 1, "level-02.json": 0}})",
         "/levels/level-02.json"},
        {"a par beyond a search", R"({"version": 1, "levels": {"level-02.json": 9}})",
         "/levels/level-02.json"},
        {"a par as text", R"({"version": 1, "levels": {"level-02.json": "2"}})", "/levels/level-02.json"},
        {"an unknown key", R"({"version": 1, "levels": {}, "pars": {}})", "/pars"},
        {"a duplicate level", R"({"version": 1, "levels": {"level-02.json": 2, "level-02.json": 1}})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh report for each case, so that the first fault in it belongs to this text.
        ContentReport report;
        const ParTable table = ParTable::Read(c.text, "par.json", report);
        EXPECT_TRUE(table.Entries().empty());
        ASSERT_FALSE(report.Ok());
        EXPECT_EQ(report.Faults().front().file, "par.json");
        if (c.path[0] != '\0') {
            EXPECT_EQ(report.Faults().front().path, c.path);
        }
    }
}

TEST(ParTableTest, TheShippedTableGivesEveryEntryAParWithinASearchsLines) {
    const ParTable& shipped = ParTable::Shipped();
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(shipped.Entries().empty());
    for (const auto& [file, par] : shipped.Entries()) {
        EXPECT_GE(par, 1) << file;
        EXPECT_LE(par, ParTable::kMostPar) << file;
    }
}

} // namespace
} // namespace brimful

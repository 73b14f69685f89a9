/*
 * Runs the simulator's command line through RunSim and checks how it answers. The refused command
 * lines sit in a table, and one parameterized test runs each row, expecting exit status 2, an
 * empty standard output and a message on the error stream that holds the row's text. Two plain
 * tests cover the help output and the number readers of CommandTable, which are called directly
 * without running a command. No state passes between cases, so a new refusal needs just one more
 * row.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/sim/CommandLine.h"
#include "services/TempDirectory.h"
#include "sim/SimProgram.h"

namespace brimful {
namespace {

using testing::RunSim;

struct BadArguments {
    std::vector<std::string> args;
    std::string says; // what the message must name
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter
// when a case fails. The quotes make an empty argument or a stray blank visible, as in "3 "
// against "3".
void PrintTo(const BadArguments& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << "\"" << a << "\" ";
}

// Each would start a search, a grading or plays if it were taken; none may.
const BadArguments kBadArguments[] = {
    {{}, "no command"},
    {{"bogus"}, "unknown command \"bogus\""},
    {{"solve"}, "needs --level"},
    {{"solve", "--level", "0x3"}, "--level \"0x3\""},
    {{"solve", "--level", "010x"}, "--level \"010x\""},
    {{"solve", "--level", " 3"}, "--level \" 3\""},
    {{"solve", "--level", "3 "}, "--level \"3 \""},
    {{"solve", "--level", "+3"}, "--level \"+3\""},
    {{"solve", "--level", "0"}, "1 to 100000"},
    {{"solve", "--level", "100000"}, "the content has"},
    {{"solve", "--level", "3", "--level", "4"}, "--level given twice"},
    {{"solve", "--level", "3", "--seconds", "86401"}, "--seconds \"86401\""},
    {{"solve", "--level", "3", "--out", ""}, "--out \"\""},
    {{"solve", "--level", "3", "--force"}, "--force goes with --out"},
    {{"solve", "--level", "3", "--seed", "-1"}, "--seed \"-1\""},
    {{"solve", "--level", "3", "--seed", "99999999999999999999"}, "--seed \"99999999999999999999\""},
    {{"solve", "--level", "3", "--jobs"}, "--jobs needs a value"},
    {{"solve", "--level", "--jobs", "2"}, "--level needs a value"},
    {{"random", "--plays", "1e3"}, "--plays \"1e3\""},
    {{"random", "--plays", "100000001"}, "--plays \"100000001\""},
    {{"random", "--plays", "5", "--level", "100000"}, "the content has"},
    {{"random", "--each"}, "needs --plays"},
    {{"grade"}, "needs one of --level N and --all"},
    {{"grade", "--level", "3", "--all"}, "needs one of --level N and --all"},
    {{"grade", "--all", "--script", "content/solutions/level-01.json"}, "--script goes with --level"},
    {{"grade", "--level", "3", "--shifted", "0"}, "--shifted \"0\""},
    {{"generate", "--difficulty", "NaN..NaN"}, "--difficulty \"NaN..NaN\""},
    {{"generate", "--difficulty", "5..1"}, "--difficulty \"5..1\""},
    {{"generate", "--difficulty", "inf..inf"}, "--difficulty \"inf..inf\""},
    {{"generate", "--difficulty", "-1..3"}, "--difficulty \"-1..3\""},
    {{"generate", "--difficulty", "1..11"}, "--difficulty \"1..11\""},
    {{"generate", "--difficulty", "1.5"}, "--difficulty \"1.5\""},
    {{"generate", "--count", "0"}, "--count \"0\""},
    {{"replay", "--level", "1"}, "needs --script"},
    {{"replay", "--all", "--level", "1"}, "no --level"},
    {{"check", "--plays", "3"}, "unknown option --plays"},
    {{"play-through", "extra"}, "unexpected argument \"extra\""},
    {{"save", "--show"}, "needs --save"},
};

class BadArgumentsTest : public ::testing::TestWithParam<BadArguments> {};

TEST_P(BadArgumentsTest, AreRefusedWithAMessageAndExitTwoBeforeAnyWork) {
    // The steady clock cannot be set back or forward while the program runs, so the measured time
    // is real elapsed time. It spans the whole RunSim call, not just the reading of the arguments.
    const auto start = std::chrono::steady_clock::now();
    const auto ended = RunSim(GetParam().args, 30);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(ended.timedOut);
    EXPECT_EQ(ended.status, 2) << ended.err;
    // A substring is enough, so the wording around the named option may change without touching
    // the table. The status must be exactly 2: a row that fails in another way, with another
    // status, does not pass as a refusal.
    EXPECT_NE(ended.err.find(GetParam().says), std::string::npos) << ended.err;
    EXPECT_EQ(ended.out, "") << "no work was done";
    EXPECT_LT(seconds, 10) << "refused at once";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadArgumentsTest, ::testing::ValuesIn(kBadArguments));

TEST(CommandLineTest, HelpGoesToStandardOutputAndSucceeds) {
    const auto all = RunSim({"--help"});
    EXPECT_EQ(all.status, 0);
    // The name is searched with the program's name before it and a space after it, so a command
    // merely mentioned in running text, or one that is just the beginning of a longer name, does
    // not count as listed.
    for (const char* command :
         {"check", "replay", "play-through", "random", "save", "solve", "grade", "generate"})
        EXPECT_NE(all.out.find(std::string("brimful-sim ") + command + " "), std::string::npos) << command;
    const auto solve = RunSim({"solve", "--help"});
    EXPECT_EQ(solve.status, 0);
    EXPECT_NE(solve.out.find("--force"), std::string::npos) << solve.out;
    EXPECT_NE(solve.out.find("1 to 8"), std::string::npos) << "each range is shown: " << solve.out;
}

TEST(CommandLineTest, ReadsOnlyPlainDecimalNumbers) {
    struct Case {
        const char* text;
        bool integer, decimal;
    };
    // Each text states what both readers make of it: "2.5" is the one row where they differ. A
    // minus sign is taken but a plus is not, and blanks on either side, hexadecimal, exponents,
    // "nan" and "inf" are refused by both.
    const Case cases[] = {{"12", true, true},   {"-4", true, true},     {"007", true, true},
                          {"2.5", false, true}, {"", false, false},     {" 1", false, false},
                          {"1 ", false, false}, {"0x10", false, false}, {"1e3", false, false},
                          {"+1", false, false}, {"nan", false, false},  {"inf", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CommandTable::ReadInteger(c.text).has_value(), c.integer) << "\"" << c.text << "\"";
        EXPECT_EQ(CommandTable::ReadDecimal(c.text).has_value(), c.decimal) << "\"" << c.text << "\"";
    }
    // An octal reading would also give 7 here, so what this line pins is that leading zeros are
    // accepted and leave the value unchanged.
    EXPECT_EQ(CommandTable::ReadInteger("007"), 7) << "leading zeros are decimal, not octal";
}

} // namespace
} // namespace brimful

/*
 * Checks what happens when a BRIMFUL_EXPECT rule is broken, in builds that check contracts and in
 * builds that do not. With checks on, tests swap the process-wide handler through
 * SetContractHandler, which returns the one it replaced, and the fixture puts the default back.
 * Without checks, the one remaining test shows that the condition is not even evaluated.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Contract.h"

namespace brimful {
namespace {

#if BRIMFUL_CHECKS_CONTRACTS
// What a replaced handler heard, thrown so the broken rule does not abort the test.
struct Heard {
    std::string condition, message, file;
    int line;
};

// Throwing is how control leaves the broken rule without ending the process. The strings in Heard
// are copies, so they stay valid after the breach is gone.
void ThrowBreach(const ContractBreach& breach) {
    throw Heard{breach.condition, breach.message, breach.file, breach.line};
}

void ReturnQuietly(const ContractBreach&) {}

// Restores the default handler however the test ends.
class ContractTest : public ::testing::Test {
protected:
    void TearDown() override { SetContractHandler(nullptr); }
};

TEST_F(ContractTest, AReplacedHandlerHearsTheConditionTheRuleAndWhere) {
    EXPECT_EQ(SetContractHandler(&ThrowBreach), nullptr);
    const int count = 3;
    // Must equal the line of the broken rule two lines down; inserting a line between them makes
    // the line check fail.
    const int line = __LINE__ + 2;
    try {
        BRIMFUL_EXPECT(count < 2, "a count below two");
        ADD_FAILURE() << "a broken rule went on";
    } catch (const Heard& heard) {
        EXPECT_EQ(heard.condition, "count < 2");
        EXPECT_EQ(heard.message, "a count below two");
        EXPECT_NE(heard.file.find("ContractTest.cpp"), std::string::npos) << heard.file;
        EXPECT_EQ(heard.line, line);
    }
    // A kept rule calls nothing.
    EXPECT_NO_THROW(BRIMFUL_EXPECT(count == 3, "a count of three"));
    EXPECT_EQ(SetContractHandler(nullptr), &ThrowBreach);
}

TEST_F(ContractTest, TheDefaultHandlerNamesTheRuleAndStops) {
    // The death runs in a child process, and the pattern is matched against its error output;
    // brackets and plus are escaped because it is a regular expression.
    EXPECT_DEATH(BRIMFUL_EXPECT(1 + 1 == 3, "arithmetic holds"),
                 "ContractTest.cpp:[0-9]+: arithmetic holds \\(1 \\+ 1 == 3\\)");
}

TEST_F(ContractTest, AHandlerThatReturnsDoesNotLetTheProgramGoOn) {
    SetContractHandler(&ReturnQuietly);
    // The empty pattern accepts any output, so only the ending of the process is checked.
    EXPECT_DEATH(BRIMFUL_EXPECT(false, "never"), "");
}
#else
TEST(ContractTest, ABuildWithoutChecksEvaluatesNothing) {
    int evaluated = 0;
    BRIMFUL_EXPECT(++evaluated > 0, "not evaluated");
    EXPECT_EQ(evaluated, 0);
}
#endif

} // namespace
} // namespace brimful

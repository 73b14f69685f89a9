/*
 * Draws names from NameGenerator with seeded Random objects and checks that they repeat per seed,
 * fit one shape, vary widely and are appended without allocation. Three of the tests collect their
 * names through Names(), while the last one works on a buffer directly so that it can count
 * allocations.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/services/NameGenerator.h"
#include "support/AllocationCounter.h"

namespace brimful {
namespace {

// Each name gets a fresh buffer because AppendRandomName adds to what the buffer already holds; a
// reused buffer would run the names together.
std::vector<std::string> Names(std::uint64_t seed, int count) {
    Random random(seed);
    NameGenerator names(random);
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) {
        TextBuffer buffer;
        names.AppendRandomName(buffer);
        result.emplace_back(buffer.View());
    }
    return result;
}

TEST(NameGeneratorTest, TheSameSeedGivesTheSameNamesAndAnotherSeedOthers) {
    EXPECT_EQ(Names(42, 50), Names(42, 50));
    EXPECT_NE(Names(42, 50), Names(43, 50));
}

TEST(NameGeneratorTest, NamesAreAGivenNameAndAFamilyName) {
    // The family part allows capitals after its first letter, so a form like "McCoy" passes, while
    // a hyphen or a second space fails.
    const std::regex shape(R"([A-Z][a-z]+ [A-Z][A-Za-z]+)");
    for (const std::string& name : Names(7, 500)) {
        EXPECT_TRUE(std::regex_match(name, shape)) << name;
        EXPECT_LE(name.size(), 24u) << name;
    }
}

TEST(NameGeneratorTest, DrawsFromManyGivenAndFamilyNames) {
    std::set<std::string> given, family, full;
    for (const std::string& name : Names(3, 3000)) {
        const std::size_t space = name.find(' ');
        // For "Ann Lee" the space is at 3, so the parts are substr(0, 3) and substr(4).
        given.insert(name.substr(0, space));
        family.insert(name.substr(space + 1));
        full.insert(name);
    }
    EXPECT_GE(given.size(), 150u);
    EXPECT_GE(family.size(), 150u);
    EXPECT_GE(full.size(), 1000u);
}

TEST(NameGeneratorTest, AppendsToWhatTheBufferHoldsWithoutAllocating) {
    Random random(1);
    NameGenerator names(random);
    TextBuffer buffer;
    buffer.Append("#").Append(12).Append(" ");
    {
        // The scope covers just the append, because building the string and the regex below may
        // allocate.
        brimful::testing::AllocationCounter counter;
        names.AppendRandomName(buffer);
        EXPECT_EQ(counter.Count(), 0u);
    }
    const std::string text(buffer.View());
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(#12 [A-Z][a-z]+ [A-Z][A-Za-z]+)"))) << text;
}

} // namespace
} // namespace brimful

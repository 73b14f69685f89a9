/*
 * Checks a text buffer of fixed room that is filled by chained Append calls. Each case builds a
 * text in a buffer that has been used and cleared, and the result must match exactly and stay
 * within the room.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/TextBuffer.h"

namespace brimful {
namespace {

struct TextCase {
    const char* name;
    std::function<void(TextBuffer&)> build;
    std::string expected;
};

class TextBufferTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextBufferTest, BuildsTheTextInPlace) {
    TextBuffer text;
    // Leaves old text behind on purpose: a Clear() that missed some of it would show up in every
    // case.
    text.Append("stale text").Clear();
    GetParam().build(text);
    EXPECT_EQ(std::string(text.View()), GetParam().expected);
    EXPECT_LE(text.View().size(), TextBuffer::kRoom);
}

// Fills the buffer exactly, so that even a single further character has no place.
const std::string kFull(TextBuffer::kRoom, 'x');

// The smallest signed values have no positive counterpart in their own type, so printing them by
// negating first would overflow. The cases near the end show the rule at the limit: text is cut to
// what fits, while a number goes in whole or not at all, since a cut number would read as a
// different one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBufferTest,
    ::testing::Values(
        TextCase{"Zero", [](TextBuffer& t) { t.Append(0); }, "0"},
        TextCase{"Negative", [](TextBuffer& t) { t.Append(-5); }, "-5"},
        TextCase{"IntMax", [](TextBuffer& t) { t.Append(INT_MAX); }, "2147483647"},
        TextCase{"IntMin", [](TextBuffer& t) { t.Append(INT_MIN); }, "-2147483648"},
        TextCase{"Int64Min", [](TextBuffer& t) { t.Append(INT64_MIN); }, "-9223372036854775808"},
        TextCase{"Unsigned", [](TextBuffer& t) { t.Append(4000000000u); }, "4000000000"},
        TextCase{"LargestUnsigned", [](TextBuffer& t) { t.Append(UINT64_MAX); }, "18446744073709551615"},
        TextCase{"LiteralsAndNumbers",
                 [](TextBuffer& t) { t.Append("Level ").Append(12).Append("/").Append(-3); }, "Level 12/-3"},
        TextCase{"Character", [](TextBuffer& t) { t.Append('x').Append(7); }, "x7"},
        TextCase{"Empty", [](TextBuffer& t) { t.Append(""); }, ""},
        TextCase{"ALiteralIsCutAtTheRoom", [](TextBuffer& t) { t.Append(kFull + "overflow"); }, kFull},
        TextCase{"ANumberThatDoesNotFitIsLeftOut",
                 [](TextBuffer& t) {
                     // Five places are left and INT_MIN needs eleven, so it is skipped whole. The
                     // buffer still takes the 7 after it, which fits.
                     t.Append(std::string(TextBuffer::kRoom - 5, 'x')).Append(INT_MIN).Append(7);
                 },
                 std::string(TextBuffer::kRoom - 5, 'x') + "7"},
        TextCase{"ANumberThatJustFits",
                 [](TextBuffer& t) { t.Append(std::string(TextBuffer::kRoom - 11, 'x')).Append(INT_MIN); },
                 std::string(TextBuffer::kRoom - 11, 'x') + "-2147483648"},
        TextCase{"NothingAfterFull", [](TextBuffer& t) { t.Append(kFull).Append(1).Append("a").Append('b'); },
                 kFull}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimful

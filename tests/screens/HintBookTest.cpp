#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/Chapters.h"
#include "screens/HintBook.h"
#include "screens/SkipAndHintRules.h"

namespace brimful {
namespace {

TEST(HintBookTest, EncodedLinesReadBackInTheirOrder) {
    const std::string text = "2:1.5 -2 3.25 4;-1 -1 0.5 0.75\n7:0 0 1 1\n";
    const std::vector<unsigned char> bytes = HintBook::Encode(text);
    const HintBook book = HintBook::Decode(bytes.data(), bytes.size());
    ASSERT_EQ(book.LevelCount(), 2u);
    const auto& two = book.LinesOf(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FLOAT_EQ(two[0].from.x, 1.5f);
    EXPECT_FLOAT_EQ(two[0].from.y, -2.0f);
    EXPECT_FLOAT_EQ(two[0].to.x, 3.25f);
    EXPECT_FLOAT_EQ(two[0].to.y, 4.0f);
    EXPECT_FLOAT_EQ(two[1].to.y, 0.75f);
    EXPECT_EQ(book.LinesOf(7).size(), 1u);
    EXPECT_TRUE(book.LinesOf(3).empty());
}

// The encoding hides the text: not one run of its digits survives in the bytes.
TEST(HintBookTest, TheEncodedBytesHoldNoneOfTheText) {
    const std::string text = "12:-3.4 3.0 2.2 -2.8;-3.4 3.0 2.2 -2.8\n";
    const std::vector<unsigned char> bytes = HintBook::Encode(text);
    const std::string encoded(bytes.begin(), bytes.end());
    for (const char* piece : {"-3.4", "3.0", "2.2", "12:"})
        EXPECT_EQ(encoded.find(piece), std::string::npos) << piece;
}

// A row that does not read gives its level no hints; the other rows still read.
TEST(HintBookTest, ARowThatDoesNotReadIsLeftOut) {
    struct Case {
        const char* name;
        const char* row;
    };
    const Case cases[] = {{"three numbers", "3:1 2 3\n"},
                          {"five numbers", "3:1 2 3 4 5\n"},
                          {"a word", "3:1 2 x 4\n"},
                          {"no level", ":1 2 3 4\n"},
                          {"level 0", "0:1 2 3 4\n"},
                          {"a level in words", "three:1 2 3 4\n"},
                          {"an empty line after one", "3:1 2 3 4;\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("1:0 0 1 1\n") + c.row + "5:1 1 2 2\n";
        const std::vector<unsigned char> bytes = HintBook::Encode(text);
        const HintBook book = HintBook::Decode(bytes.data(), bytes.size());
        EXPECT_TRUE(book.LinesOf(3).empty());
        EXPECT_EQ(book.LinesOf(1).size(), 1u);
        EXPECT_EQ(book.LinesOf(5).size(), 1u);
    }
}

// A win pays the level's number times 50 coins (50 at level 1, 3,050 at level 61): the first hint
// costs half of that, each further line half as much again; a skip costs one win's pay.
TEST(SkipAndHintRulesTest, PricesFollowWhatAWinPaysAtThatLevel) {
    struct Case {
        int level, hint, hintPrice;
    };
    const Case cases[] = {{1, 1, 30},   {1, 2, 50},   {1, 3, 80},    {2, 1, 50},    {2, 2, 100},
                          {10, 1, 250}, {10, 3, 750}, {61, 1, 1530}, {61, 2, 3050}, {61, 4, 6100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " hint " << c.hint);
        EXPECT_EQ(SkipAndHintRules::HintPrice(c.level, c.hint), c.hintPrice);
    }
    EXPECT_EQ(SkipAndHintRules::SkipPrice(1), 50);
    EXPECT_EQ(SkipAndHintRules::SkipPrice(61), 3050);
}

// The free hint and skip are one a chapter of the scene's table; without a table all is one chapter.
TEST(SkipAndHintRulesTest, ALevelsChapterIsTheTablesAndWithoutOneTheFirst) {
    Chapters chapters;
    chapters.SetChapters({{"A", 1, 4}, {"B", 5, 9}});
    struct Case {
        int level, chapter;
    };
    for (const Case c : {Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{9, 2}, Case{10, 1}, Case{0, 1}}) {
        EXPECT_EQ(SkipAndHintRules::ChapterOf(&chapters, c.level), c.chapter) << c.level;
        EXPECT_EQ(SkipAndHintRules::ChapterOf(nullptr, c.level), 1) << c.level;
    }
}

} // namespace
} // namespace brimful

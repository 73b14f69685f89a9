/*
 * Checks that the content loader accepts a chapter table only when its chapters cover the levels
 * without gap or overlap, and that it reports a broken one at the JSON path of the culprit.
 * LoadWithTable writes a scene and two levels through the content fixture and returns the loader's
 * faults, which the tests search for the expected line. A further test covers levels that share a
 * save number, and the last one queries a Chapters object directly, without content files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixture.h"
#include "levels/Chapters.h"

namespace brimful {
namespace {

struct TableCase {
    // Becomes part of the test's name in GoogleTest, so it must be unique and made of letters and
    // digits.
    const char* name;
    // Must be valid JSON even where the table is wrong, because it is parsed before the scene is
    // written.
    const char* table;
    // Some cases hold just the opening of the message, such as "m_Chapters/0/lastLevel: expected",
    // and leave the rest of its wording open.
    const char* expected; // after "scenes/game.json: /nodes/0/components/1/"
};

// Two levels; each case writes its own chapter table beside the levels manager.
const TableCase kTableCases[] = {
    {"NotAList", R"({"name": "ONE", "firstLevel": 1, "lastLevel": 2})",
     "m_Chapters: expected a list of chapters [{\"name\": text, \"firstLevel\": integer, \"lastLevel\": "
     "integer}]"},
    {"NoChapters", "[]", "m_Chapters: expected a list of chapters"},
    {"ChapterNotAnObject", R"([[1, 2]])", "m_Chapters/0: expected a chapter {\"name\": text"},
    {"Unnamed", R"([{"firstLevel": 1, "lastLevel": 2}])",
     "m_Chapters/0/name: expected the chapter's name, a text that is not empty"},
    {"EmptyName", R"([{"name": "", "firstLevel": 1, "lastLevel": 2}])", "m_Chapters/0/name: expected"},
    {"OpensLate", R"([{"name": "ONE", "firstLevel": 2, "lastLevel": 2}])",
     "m_Chapters/0/firstLevel: expected the integer 1: the first chapter opens at level 1"},
    {"Gap",
     R"([{"name": "ONE", "firstLevel": 1, "lastLevel": 1}, {"name": "TWO", "firstLevel": 3, "lastLevel": 3}])",
     "m_Chapters/1/firstLevel: expected the integer 2, the level after the previous chapter's last"},
    {"Overlap",
     R"([{"name": "ONE", "firstLevel": 1, "lastLevel": 2}, {"name": "TWO", "firstLevel": 2, "lastLevel": 2}])",
     "m_Chapters/1/firstLevel: expected the integer 3"},
    {"EndsBeforeItStarts", R"([{"name": "ONE", "firstLevel": 1, "lastLevel": 0}])",
     "m_Chapters/0/lastLevel: expected an integer not below the chapter's firstLevel"},
    {"LevelAsText", R"([{"name": "ONE", "firstLevel": 1, "lastLevel": "2"}])",
     "m_Chapters/0/lastLevel: expected"},
    {"UnknownKey", R"([{"name": "ONE", "firstLevel": 1, "lastLevel": 2, "colour": "#ff0000"}])",
     "m_Chapters/0/colour: expected only \"name\", \"firstLevel\" and \"lastLevel\" in a chapter"},
    {"ShortOfTheLastLevel", R"([{"name": "ONE", "firstLevel": 1, "lastLevel": 1}])",
     "m_Chapters: expected chapters that end at the last of the levels manager's 2 levels, got chapters up "
     "to "
     "level 1"},
    {"PastTheLastLevel",
     R"([{"name": "ONE", "firstLevel": 1, "lastLevel": 1}, {"name": "TWO", "firstLevel": 2, "lastLevel": 3}])",
     "m_Chapters: expected chapters that end at the last of the levels manager's 2 levels, got chapters up "
     "to "
     "level 3"},
};

class ChapterTableTest : public ContentLoaderTest, public ::testing::WithParamInterface<TableCase> {
protected:
    // A slot of 0 means that the second level gets no LevelSaveSlot component; a positive one is
    // written as its m_Slot.
    std::vector<std::string> LoadWithTable(const std::string& table, int secondLevelsSlot = 0) {
        json scene = Scene();
        json& levels = scene["nodes"][0];
        levels["children"].push_back({{"include", "levels/level-02.json"}});
        // Replaces the node's whole component list. The order counts: LevelsManager is component 0
        // and Chapters component 1, and the expected paths are built on those indexes.
        levels["components"] =
            json::array({{{"type", "LevelsManager"}, {"m_Levels", {"Levels/Level01", "Levels/Level02"}}},
                         {{"type", "Chapters"}, {"m_Chapters", json::parse(table)}}});
        Write("scenes/game.json", scene);
        Write("levels/level-01.json", Level());
        json second = Level();
        // The second level starts as a copy of the first one's JSON, so it needs the name under
        // which m_Levels lists it.
        second["name"] = "Level02";
        if (secondLevelsSlot > 0)
            second["components"].push_back({{"type", "LevelSaveSlot"}, {"m_Slot", secondLevelsSlot}});
        Write("levels/level-02.json", second);
        return Faults();
    }
};

TEST_P(ChapterTableTest, ABrokenTableIsRefusedAtTheChapterThatBreaksIt) {
    const auto faults = LoadWithTable(GetParam().table);
    EXPECT_TRUE(
        HasLine(faults, std::string("scenes/game.json: /nodes/0/components/1/") + GetParam().expected))
        << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Tables, ChapterTableTest, ::testing::ValuesIn(kTableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChapterTableTest, ATableThatCoversEveryLevelOnceIsAccepted) {
    const auto faults = LoadWithTable(
        R"([{"name": "ONE", "firstLevel": 1, "lastLevel": 1}, {"name": "TWO", "firstLevel": 2, "lastLevel": 2}])");
    // Looks just for complaints about the table, so faults from other parts of the small scene do
    // not fail this test.
    for (const std::string& fault : faults) EXPECT_EQ(fault.find("m_Chapters"), std::string::npos) << fault;
}

TEST_F(ChapterTableTest, TwoLevelsSavingTheirBestsUnderOneNumberAreRefused) {
    const char* table = R"([{"name": "ONE", "firstLevel": 1, "lastLevel": 2}])";
    // Slot 1 on the second level clashes with the first, which is given no slot here and is
    // expected to count under its level number, 1.
    EXPECT_TRUE(
        HasLine(LoadWithTable(table, 1),
                "scenes/game.json: /nodes/0/components/0/m_Levels: expected levels that save their bests "
                "under different numbers, got levels 1 and 2 both under 1 (LevelSaveSlot)"));
    // Slot 7 is used by neither level, so the same content must pass this check.
    for (const std::string& fault : LoadWithTable(table, 7))
        EXPECT_EQ(fault.find("m_Levels"), std::string::npos) << fault;
}

TEST(ChaptersTest, EveryLevelNumberHasTheChapterWhoseRangeHoldsIt) {
    Chapters chapters;
    // Each entry is a name, a first level and a last level, both bounds included; "TWO" holds the
    // single level 4.
    chapters.SetChapters({{"ONE", 1, 3}, {"TWO", 4, 4}, {"THREE", 5, 9}});
    struct Case {
        int level;
        int chapter;
    };
    // Chapters are numbered from 1, so 0 stands for no chapter: levels 0, -1 and 10 lie outside 1
    // to 9. Levels 3, 4 and 5 step across both borders.
    const Case cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {5, 3}, {9, 3}, {10, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(chapters.ChapterOf(c.level), c.chapter) << "level " << c.level;
    EXPECT_EQ(chapters.Count(), 3);
    EXPECT_EQ(chapters.LevelCount(), 9);
    // Takes the same numbering from 1 as ChapterOf returns: chapter 3 is "THREE", which opens at
    // level 5.
    EXPECT_EQ(chapters.FirstLevel(3), 5);
    EXPECT_EQ(chapters.LastLevel(2), 4);
    EXPECT_EQ(chapters.Name(2), "TWO");
}

} // namespace
} // namespace brimful

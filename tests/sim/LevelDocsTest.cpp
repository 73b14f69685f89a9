/*
 * Checks that the generated level documents match the content they were graded from, and that the
 * digest behind that check reacts to the right changes. The first test works on the real docs
 * folder: it compares the digest recorded in the table with a fresh one, then looks for each
 * level's row and picture. The fixture tests build a tiny content folder, change one thing at a
 * time and compare digests with the first one taken.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/sim/Grader.h"
#include "app/sim/Simulator.h"
#include "services/TempDirectory.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;

const std::string kContent = BRIMFUL_TEST_CONTENT_DIR;
// Relies on kContent being initialised first, which its place above ensures. The path must have no
// trailing slash: "a/content" gives "a/docs", but "a/content/" would give "a/content/docs".
const fs::path kDocs = fs::path(kContent).parent_path() / "docs";

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelDocsTest, TheTableOfLevelsWasWrittenFromTheContentAsItIs) {
    const std::string file = (kDocs / "levels.md").string();
    EXPECT_EQ(LevelTable::DigestOf(file), LevelTable::ContentDigest(kContent))
        << "docs/levels.md was graded from other content: run scripts/level-docs";
    const std::string table = Read(file);
    const int levels = Simulator(kContent).LevelCount();
    ASSERT_GT(levels, 0);
    for (int level = 1; level <= levels; ++level) {
        char name[32];
        // At least two digits: level 7 is level-07.png, level 100 would be level-100.png.
        std::snprintf(name, sizeof name, "level-%02d.png", level);
        // The newline and the bars tie the number to the start of a row, so level 1 is not found
        // in the row of level 11.
        EXPECT_NE(table.find("\n| " + std::to_string(level) + " | "), std::string::npos)
            << "no row for " << level;
        EXPECT_TRUE(fs::is_regular_file(kDocs / "levels" / name)) << name;
    }
    char after[32];
    std::snprintf(after, sizeof after, "level-%02d.png", levels + 1);
    EXPECT_FALSE(fs::exists(kDocs / "levels" / after)) << "a picture of a level that is gone";
    EXPECT_TRUE(fs::is_regular_file(kDocs / "difficulty.png"));
}

class ContentDigestTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "levels");
        fs::create_directories(root / "solutions");
        Write("levels/level-01.json", "{\"name\": \"Level01\"}\n");
        Write("solutions/level-01.json", "{\"level\": 1}\n");
    }
    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so a Digest() call right after
        // it reads the full text.
        std::ofstream(root / name, std::ios::trunc) << text;
    }
    std::string Digest() const { return LevelTable::ContentDigest(root.string()); }

    // A folder of the test's own: the suite's tests run side by side.
    testing::TempDirectory dir;
    // Declared after `dir`, since members are initialised in order and this one uses it.
    const fs::path root = dir.Path() / "content";
};

TEST_F(ContentDigestTest, ChangesWithAnyFileAndOnlyThen) {
    const std::string first = Digest();
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(Digest(), first);
    Write("levels/level-01.json", "{\"name\": \"Level02\"}\n"); // one character
    const std::string edited = Digest();
    EXPECT_NE(edited, first);
    Write("levels/level-01.json", "{\"name\": \"Level01\"}\n");
    // The file was rewritten with its first text, so its new modification time must not count.
    EXPECT_EQ(Digest(), first);
    Write("solutions/level-01-3stars.json", "{\"level\": 1}\n"); // a new file
    EXPECT_NE(Digest(), first);
    fs::remove(root / "solutions" / "level-01-3stars.json");
    // The added file is gone by now, so only the name differs from the first state: names are part
    // of the digest, not just bytes.
    fs::rename(root / "solutions" / "level-01.json", root / "solutions" / "level-02.json"); // same bytes
    EXPECT_NE(Digest(), first);
}

TEST_F(ContentDigestTest, FollowsWhatPlaysInASceneButNotItsScreens) {
    fs::create_directories(root / "scenes");
    // `screens` ends up inside the node named Screens and `restitution` in a template outside it,
    // so each can change alone.
    const auto scene = [](const std::string& screens, double restitution) {
        return "{\"templates\": [{\"name\": \"Ball\", \"restitution\": " + std::to_string(restitution) +
               "}], \"nodes\": [{\"name\": \"Systems\"}, {\"name\": \"Screens\", \"note\": \"" + screens +
               "\"}]}\n";
    };
    Write("scenes/game.json", scene("a map", 0.5));
    const std::string first = Digest();
    Write("scenes/game.json", scene("a map with chapters", 0.5));
    EXPECT_EQ(Digest(), first) << "a redrawn screen cannot change a grade";
    Write("scenes/game.json", scene("a map", 0.6));
    EXPECT_NE(Digest(), first) << "a ball that bounces differently can";
    Write("scenes/game.json", "{\"nodes\": [");
    EXPECT_NE(Digest(), first) << "a scene that does not parse is digested whole";
}

TEST_F(ContentDigestTest, AWrittenTableNamesItsDigestAndChapters) {
    LevelGrade grade;
    grade.level = 1;
    grade.searches = 3;
    grade.searchesWon = 3;
    grade.meanLines = 1;
    grade.difficulty = 2.5;
    // The table lies beside `root`, not in it, so writing it leaves the digested folder as it was.
    const std::string file = (dir.Path() / "levels.md").string();
    ASSERT_TRUE(LevelTable::Write(file, root.string(), {grade}, {{1, "The first steps"}}));
    EXPECT_EQ(LevelTable::DigestOf(file), Digest());
    const std::string table = Read(file);
    EXPECT_NE(table.find("The first steps"), std::string::npos);
    EXPECT_LT(table.find("The first steps"), table.find("| 1 | ![level 1]"));
}

} // namespace
} // namespace brimful

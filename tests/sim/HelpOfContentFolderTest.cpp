/*
 * Opens a GameRuntime on a changed copy of the build's content and checks which par table and
 * hints the game then uses. Both tests copy the content into a temporary folder, overwrite files
 * in the copy and open a runtime on it. ParTable::ForGame() and HintBook::ForGame() are reached
 * without the runtime, so what they return depends on whether one is alive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/common/GameRuntime.h"
#include "levels/ParTable.h"
#include "screens/HintBook.h"
#include "services/TempDirectory.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;

// A content folder other than the build's (a designer's, the simulator's scratch copy) brings its
// own par table and solutions: the game's par and hints follow it, not the baked ones.
TEST(HelpOfContentFolderTest, AnotherContentFoldersParAndHintsAreItsOwn) {
    testing::TempDirectory dir;
    const fs::path root = dir.Path() / "content";
    // The copy comes before the writes below: it makes `root`, and an ofstream does not create
    // missing folders.
    fs::copy(BRIMFUL_TEST_CONTENT_DIR, root, fs::copy_options::recursive);
    std::ofstream(root / "par.json") << R"({"version": 1, "levels": {"level-01.json": 4}})";
    std::ofstream(root / "solutions" / "level-02.json")
        << R"({"version": 1, "level": 2, "steps": [{"stroke": [[1, 2], [2, 2], [3, 4]], "seconds": 0.3}]})";
    ASSERT_EQ(ParTable::ForGame().ParOf(1), ParTable::Shipped().ParOf(1));
    {
        // The block ends the runtime's life before the two address checks after it.
        GameRuntime::Options options;
        options.contentRoot = root.string();
        options.memoryStore = true;
        GameRuntime runtime(options, nullptr, nullptr);
        ContentReport report;
        ASSERT_TRUE(runtime.Open(report));
        EXPECT_EQ(ParTable::ForGame().ParOf(1), 4);
        EXPECT_EQ(ParTable::ForGame().ParOf(2), 0); // the folder's table has no entry for it
        // The stroke has three points, (1,2), (2,2) and (3,4), but gives one line from the first
        // to the last.
        const auto& lines = HintBook::ForGame().LinesOf(2);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_FLOAT_EQ(lines[0].from.x, 1);
        EXPECT_FLOAT_EQ(lines[0].to.x, 3);
        EXPECT_FLOAT_EQ(lines[0].to.y, 4);
        EXPECT_EQ(HintBook::ForGame().LinesOf(3).size(), HintBook::Shipped().LinesOf(3).size());
    }
    // Gone with its runtime.
    EXPECT_EQ(&ParTable::ForGame(), &ParTable::Shipped());
    EXPECT_EQ(&HintBook::ForGame(), &HintBook::Shipped());
}

TEST(HelpOfContentFolderTest, ADamagedParTableIsAContentFault) {
    testing::TempDirectory dir;
    const fs::path root = dir.Path() / "content";
    fs::copy(BRIMFUL_TEST_CONTENT_DIR, root, fs::copy_options::recursive);
    std::ofstream(root / "par.json") << R"({"version": 1, "levels": {"level-01.json": 0}})";
    GameRuntime::Options options;
    options.contentRoot = root.string();
    options.memoryStore = true;
    GameRuntime runtime(options, nullptr, nullptr);
    ContentReport report;
    EXPECT_FALSE(runtime.Open(report));
    ASSERT_FALSE(report.Ok());
    // A par of 0 is refused in the file, while ParOf gives 0 for a level without an entry.
    EXPECT_EQ(report.Faults().front().file, "par.json");
    EXPECT_EQ(report.Faults().front().path, "/levels/level-01.json");
}

} // namespace
} // namespace brimful

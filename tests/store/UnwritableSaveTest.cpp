/*
 * Checks that a game whose save cannot be written plays on from memory, while the file keeps its
 * last committed state. WriteSave makes a good save first; then a test either limits SQLite's page
 * count or takes away write permission from the file, the folder or both. Values are read back
 * through the same store to see the memory copy, and through a new store or the raw bytes to see
 * the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/store/SqliteSettingsStore.h"
#include "services/TempDirectory.h"

namespace brimful {
namespace {

using testing::TempDirectory;

// A save file of the game with a few values.
void WriteSave(const std::filesystem::path& path) {
    auto store = SqliteSettingsStore::Open(path, nullptr);
    SettingsStore::Group group(store.get());
    store->SetString("HasEverPlayedBefore", "true");
    store->SetInt("CurrentLevel", 7);
    store->SetInt("Coins", 1060);
}

// The disk is full: SQLite may not grow the file by a single page more.
void FillTheDisk(SqliteSettingsStore& store) {
    // The limit belongs to this connection, so it must be set on the store's own handle and is
    // gone when the save is opened again.
    sqlite3* db = store.Database().Handle();
    // SQLite does not lower the limit below the file's present size, so asking for 1 means no page
    // beyond those already there.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr), SQLITE_OK);
}

class UnwritableSaveTest : public ::testing::Test {
protected:
    // Runs before m_Dir is destroyed, and also after a failed ASSERT, which only leaves the test
    // body.
    ~UnwritableSaveTest() override {
        // Writable again, so the folder can be removed.
        chmod(m_Dir.Path().c_str(), 0755);
        chmod(m_Path.c_str(), 0644);
    }

    TempDirectory m_Dir;
    std::filesystem::path m_Path = m_Dir.Path() / "save.db";
};

TEST_F(UnwritableSaveTest, AFullDiskKeepsTheGameGoingFromMemoryAndTheFileAsItWasBeforeTheGroup) {
    WriteSave(m_Path);
    {
        auto store = SqliteSettingsStore::Open(m_Path, nullptr);
        ASSERT_TRUE(store->KeepsProgress());
        FillTheDisk(*store);
        {
            SettingsStore::Group win(store.get());
            store->SetInt("Coins", 1410);
            // This write comes between two small ones, so the checks cover values set both before
            // and after the failure.
            store->SetString("Note", std::string(20000, 'n')); // needs pages the disk has not got
            store->SetInt("CurrentLevel", 8);
        }
        EXPECT_FALSE(store->KeepsProgress());
        EXPECT_NE(store->LastWriteError(), "");
        // The run goes on from memory with every value, those of the failed group too.
        EXPECT_EQ(store->GetInt("Coins"), 1410);
        EXPECT_EQ(store->GetInt("CurrentLevel"), 8);
        EXPECT_EQ(store->GetString("HasEverPlayedBefore"), "true");
        EXPECT_EQ(store->GetString("Note")->size(), 20000u);
        store->SetInt("Coins", 1860);
        EXPECT_EQ(store->GetInt("Coins"), 1860);
    }
    std::string notice;
    auto store = SqliteSettingsStore::Open(m_Path, &notice);
    EXPECT_EQ(notice, "");
    // The whole group is missing from the file, including Coins, which was set before the write
    // that failed.
    EXPECT_EQ(store->GetInt("Coins"), 1060);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 7);
    EXPECT_FALSE(store->HasKey("Note"));
}

TEST_F(UnwritableSaveTest, AWriteOutsideAGroupThatFailsIsKeptInMemory) {
    WriteSave(m_Path);
    auto store = SqliteSettingsStore::Open(m_Path, nullptr);
    FillTheDisk(*store);
    // The same failure with no group open: one write alone must also switch the store to memory,
    // keeping the earlier values readable.
    store->SetString("Note", std::string(20000, 'n'));
    EXPECT_FALSE(store->KeepsProgress());
    EXPECT_EQ(store->GetString("Note")->size(), 20000u);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 7);
}

// Which of the two lose their write permission; m_Name becomes part of the test name.
struct ReadOnlyCase {
    const char* m_Name;
    bool m_FileReadOnly;
    bool m_FolderReadOnly;
};

class ReadOnlySaveTest : public UnwritableSaveTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

// Read-only by its marks: the game respects them even where it could write anyway.
TEST_P(ReadOnlySaveTest, IsPlayedWithoutSavingAndNeverMovedOrChanged) {
    WriteSave(m_Path);
    if (GetParam().m_FileReadOnly) {
        ASSERT_EQ(chmod(m_Path.c_str(), 0444), 0);
    }
    if (GetParam().m_FolderReadOnly) {
        ASSERT_EQ(chmod(m_Dir.Path().c_str(), 0555), 0);
    }
    // Taken after the marks are set and before the store opens, so it shows the file exactly as
    // the game finds it.
    const std::string bytes = TempDirectory::ReadBytes(m_Path);

    std::string notice;
    {
        auto store = SqliteSettingsStore::Open(m_Path, &notice);
        EXPECT_NE(notice.find("may only be read"), std::string::npos) << notice;
        EXPECT_FALSE(store->KeepsProgress());
        EXPECT_TRUE(store->Database().IsReadOnly());
        EXPECT_EQ(store->GetInt("CurrentLevel"), 7);
        EXPECT_EQ(store->GetInt("Coins"), 1060);
        {
            SettingsStore::Group win(store.get());
            store->SetInt("Coins", 1410);
            store->SetInt("CurrentLevel", 8);
        }
        EXPECT_EQ(store->GetInt("CurrentLevel"), 8);
        EXPECT_EQ(store->GetInt("Coins"), 1410);
    }
    // The prefix would also match a journal or a copy moved aside, so neither may be there.
    EXPECT_EQ(m_Dir.NamesStartingWith("save.db"), std::vector<std::string>{"save.db"});
    EXPECT_EQ(TempDirectory::ReadBytes(m_Path), bytes);
}

// A read-only folder matters even with a writable file, because SQLite creates its journal next to
// the database.
INSTANTIATE_TEST_SUITE_P(Marks, ReadOnlySaveTest,
                         ::testing::Values(ReadOnlyCase{"File", true, false},
                                           ReadOnlyCase{"Folder", false, true},
                                           ReadOnlyCase{"Both", true, true}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
                             return info.param.m_Name;
                         });

TEST_F(UnwritableSaveTest, AReadOnlyFolderWithoutASaveGivesASaveInMemoryAndANotice) {
    // With neither a save to read nor permission to make one, the store must still open and hold
    // values.
    ASSERT_EQ(chmod(m_Dir.Path().c_str(), 0555), 0);
    std::string notice;
    auto store = SqliteSettingsStore::Open(m_Path, &notice);
    EXPECT_NE(notice, "");
    EXPECT_FALSE(store->KeepsProgress());
    store->SetInt("Coins", 10);
    EXPECT_EQ(store->GetInt("Coins"), 10);
    EXPECT_FALSE(std::filesystem::exists(m_Path));
}

} // namespace
} // namespace brimful

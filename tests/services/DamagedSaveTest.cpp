/*
 * Checks what happens when the save file cannot be used. A damaged or foreign file is moved aside
 * under a time stamp and a fresh save takes its place. A folder, a locked save or an impossible
 * path is left alone and the run plays from memory. In both situations the caller gets a notice.
 * The tests build the bad state on disk, open the store on it and compare the directory's names
 * and bytes before and after. The last group calls the mover directly with a fixed time to pin
 * down its naming.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <random>
#include <regex>
#include <string>

#include <sqlite3.h>

#include "TempDirectory.h"
#include "platform/store/DamagedFileMover.h"
#include "platform/store/SqliteSettingsStore.h"

namespace brimful {
namespace {

using testing::TempDirectory;

// A real save with enough rows to span many pages, returned as its bytes.
std::string RealSaveBytes(const std::filesystem::path& scratch) {
    {
        // The inner block closes the store before the bytes are read, so the copy is of a finished
        // file.
        auto store = SqliteSettingsStore::Open(scratch, nullptr);
        for (int i = 0; i < 60; ++i) store->SetString("key" + std::to_string(i), std::string(1000, 'x'));
    }
    return TempDirectory::ReadBytes(scratch);
}

// Works through plain SQLite, which creates the file if it is missing, so a test can shape a
// database without the store's help. It returns void because the ASSERT macros leave a function
// with a plain return.
void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// One way to spoil a save. m_Make must leave the bad file at the save path; the scratch path is
// for building a real save to cut pieces from, and the test deletes it afterwards.
struct Damage {
    std::string m_Name;
    std::function<void(const std::filesystem::path& save, const std::filesystem::path& scratch)> m_Make;
};

class DamagedSaveTest : public ::testing::TestWithParam<Damage> {
protected:
    TempDirectory m_Dir;
    std::filesystem::path m_Path = m_Dir.Path() / "save.db";
};

// The kept file as it was, to compare after the move: bytes of a file, or a directory's marker file.
std::string Contents(const std::filesystem::path& path) {
    if (std::filesystem::is_directory(path)) return "dir:" + TempDirectory::ReadBytes(path / "marker");
    return TempDirectory::ReadBytes(path);
}

// Reads a stamp such as 20240305-060708 as local time, the reverse of how the mover names files.
std::time_t LocalStampToTime(const std::string& stamp) {
    std::tm local{};
    strptime(stamp.c_str(), "%Y%m%d-%H%M%S", &local);
    // A negative value lets mktime work out whether daylight saving applies; the zero from the
    // initialiser would claim it does not and could shift the result by an hour.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST_P(DamagedSaveTest, IsKeptAsideUnderItsTimeAndTheGameStartsAsOnAFirstRun) {
    GetParam().m_Make(m_Path, m_Dir.Path() / "scratch.db");
    std::filesystem::remove(m_Dir.Path() / "scratch.db");
    // Taken before Open, because Open moves the file away from this path.
    const std::string original = Contents(m_Path);

    std::string notice;
    // The stamp cannot be predicted, so the clock is read on both sides of Open and the stamp must
    // fall between, with a second of slack at each end.
    const std::time_t before = std::time(nullptr);
    auto store = SqliteSettingsStore::Open(m_Path, &notice);
    const std::time_t after = std::time(nullptr);

    const std::vector<std::string> aside = m_Dir.NamesStartingWith("save.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    std::smatch match;
    // The pattern has no room for a counter such as -2: this directory holds no earlier file with
    // the same stamp, so the plain name is expected.
    ASSERT_TRUE(std::regex_match(aside[0], match, std::regex(R"(save\.db\.damaged-(\d{8}-\d{6}))")))
        << aside[0];
    const std::time_t stamped = LocalStampToTime(match[1]);
    EXPECT_GE(stamped, before - 1);
    EXPECT_LE(stamped, after + 1);
    EXPECT_EQ(Contents(m_Dir.Path() / aside[0]), original);

    EXPECT_NE(notice, "");
    // The notice must fit on one line and give the full path of the kept file, so the player can
    // find it.
    EXPECT_EQ(notice.find('\n'), std::string::npos);
    EXPECT_NE(notice.find((m_Dir.Path() / aside[0]).string()), std::string::npos) << notice;

    EXPECT_FALSE(store->Database().IsInMemory());
    // Several of the damaged files do hold key0, for example the cut database and the one with the
    // trigger. Its absence shows that nothing is carried over from the damaged file.
    EXPECT_FALSE(store->HasKey("key0"));
    EXPECT_FALSE(store->HasKey("HasEverPlayedBefore"));
    EXPECT_EQ(store->GetInt("CurrentLevel"), 0);

    // The fresh save is a real one: it keeps what is written and reopens without a notice.
    store->SetInt("CurrentLevel", 1);
    // Closes the first store before the second one opens the same file, so the value must come
    // from disk.
    store.reset();
    store = SqliteSettingsStore::Open(m_Path, &notice);
    // The string still held the first message, so being empty here shows that Open clears it when
    // all is well.
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->GetInt("CurrentLevel"), 1);
    // The second Open must not move anything again: same single name, same bytes.
    EXPECT_EQ(m_Dir.NamesStartingWith("save.db.damaged-"), aside);
    EXPECT_EQ(Contents(m_Dir.Path() / aside[0]), original);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedSaveTest,
    ::testing::
        Values(Damage{"GarbageBytes",
                      [](const std::filesystem::path& save, const std::filesystem::path&) {
                          // A fixed seed gives the same garbage on each run, so a failure can be
                          // repeated.
                          std::mt19937 random(7);
                          std::string bytes(4096, '\0');
                          for (char& c : bytes) c = static_cast<char>(random());
                          TempDirectory::WriteBytes(save, bytes);
                      }},
               Damage{"TruncatedDatabase",
                      [](const std::filesystem::path& save, const std::filesystem::path& scratch) {
                          const std::string bytes = RealSaveBytes(scratch);
                          // The first half keeps a valid header but lacks pages that the header
                          // and the tables refer to, so looking at the start of the file is not
                          // enough to detect this.
                          TempDirectory::WriteBytes(save, bytes.substr(0, bytes.size() / 2));
                      }},
               Damage{"HeaderCutShort",
                      [](const std::filesystem::path& save, const std::filesystem::path& scratch) {
                          // SQLite's header is 100 bytes long, so 50 bytes end in the middle of
                          // it.
                          TempDirectory::WriteBytes(save, RealSaveBytes(scratch).substr(0, 50));
                      }},
               Damage{"AnotherProgramsDatabase",
                      [](const std::filesystem::path& save, const std::filesystem::path&) {
                          // A perfectly valid database, just not one of the game's: it has no
                          // settings table.
                          RunSql(save, "CREATE TABLE scores(name TEXT, points INTEGER);"
                                       "INSERT INTO scores VALUES('ann', 3)");
                      }},
               Damage{"SettingsTableOfAnotherShape",
                      [](const std::filesystem::path& save, const std::filesystem::path&) {
                          // The application id is the game's own and the table name is right, so
                          // the wrong columns have to give it away. The joined string is a
                          // temporary that lives until RunSql returns, which keeps c_str valid.
                          RunSql(save,
                                 ("CREATE TABLE settings(name TEXT, value INTEGER);"
                                  "INSERT INTO settings VALUES('key0', 3);"
                                  "PRAGMA application_id=" +
                                  std::to_string(SaveDatabase::kApplicationId) + ";PRAGMA user_version=1")
                                     .c_str());
                      }},
               Damage{"TriggerAddedToASave",
                      [](const std::filesystem::path& save, const std::filesystem::path&) {
                          // Starts from a save the store made itself, so the trigger is the one
                          // thing wrong. Left in place it would empty the table after each insert,
                          // losing progress without an error.
                          SqliteSettingsStore::Open(save, nullptr)->SetInt("key0", 1);
                          RunSql(
                              save,
                              "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings; END");
                      }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.m_Name; });

// A folder where the save should be is the player's, not a damaged save: it is neither renamed nor
// changed, and the run plays from memory with a notice.
TEST(UnusableSaveTest, AFolderInThePlaceOfTheSaveIsLeftUntouched) {
    TempDirectory dir;
    const std::filesystem::path save = dir.Path() / "save.db";
    std::filesystem::create_directory(save);
    TempDirectory::WriteBytes(save / "marker", "inside");

    std::string notice;
    auto store = SqliteSettingsStore::Open(save, &notice);
    // The wording is checked so that the player learns the cause and not merely that saving
    // failed.
    EXPECT_NE(notice.find("folder"), std::string::npos) << notice;
    EXPECT_TRUE(store->Database().IsInMemory());
    EXPECT_FALSE(store->KeepsProgress());
    store->SetInt("Coins", 60);
    EXPECT_EQ(store->GetInt("Coins"), 60);
    // No renamed copy and no new file may appear beside the folder, and the count below shows that
    // nothing was put inside it either.
    EXPECT_EQ(dir.NamesStartingWith("save.db"), std::vector<std::string>{"save.db"});
    EXPECT_TRUE(std::filesystem::is_directory(save));
    EXPECT_EQ(TempDirectory::ReadBytes(save / "marker"), "inside");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(save), std::filesystem::directory_iterator()),
              1);
}

// SQLite looks for a rollback journal under the database's name plus -journal. If the old one
// stayed behind, it would sit next to the fresh save as though it belonged to it, so both files
// have to move together.
TEST(DamagedSaveJournalTest, ALeftoverJournalGoesAsideWithItsFile) {
    TempDirectory dir;
    const std::filesystem::path save = dir.Path() / "save.db";
    TempDirectory::WriteBytes(save, std::string(2048, 'g'));
    TempDirectory::WriteBytes(dir.Path() / "save.db-journal", "journal bytes");

    std::string notice;
    auto store = SqliteSettingsStore::Open(save, &notice);
    EXPECT_NE(notice, "");
    store->SetInt("Coins", 10);

    const std::vector<std::string> names = dir.NamesStartingWith("save.db");
    // The fresh save, the kept file and the kept journal. The write to the fresh save just before
    // must not leave a journal of its own, or there would be four.
    ASSERT_EQ(names.size(), 3u) << ::testing::PrintToString(names);
    EXPECT_EQ(names[0], "save.db");
    EXPECT_EQ(names[2], names[1] + "-journal");
    EXPECT_EQ(TempDirectory::ReadBytes(dir.Path() / names[2]), "journal bytes");
    EXPECT_EQ(TempDirectory::ReadBytes(dir.Path() / names[1]), std::string(2048, 'g'));
}

TEST(UnusableSaveTest, ASaveInUseByAnotherProgramIsLeftAloneAndThisRunKeepsItsValuesInMemory) {
    TempDirectory dir;
    const std::filesystem::path save = dir.Path() / "save.db";
    // The temporary store closes here, so the bytes read next are those of a complete save holding
    // 60.
    SqliteSettingsStore::Open(save, nullptr)->SetInt("Coins", 60);
    const std::string before = TempDirectory::ReadBytes(save);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &other), SQLITE_OK);
    // An exclusive lock keeps readers out as well, so the store cannot even look at the save to
    // judge it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::string notice;
    auto store = SqliteSettingsStore::Open(save, &notice);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_NE(notice.find("in use"), std::string::npos) << notice;
    EXPECT_TRUE(store->Database().IsInMemory());
    // The file could not be read, so the run starts from 0 and not from the saved 60.
    EXPECT_EQ(store->GetInt("Coins"), 0);
    store->SetInt("Coins", 5);
    EXPECT_EQ(store->GetInt("Coins"), 5);
    EXPECT_EQ(dir.NamesStartingWith("save.db"), std::vector<std::string>{"save.db"});
    EXPECT_EQ(TempDirectory::ReadBytes(save), before);
    // The 5 stayed in memory. Once the lock is gone the file opens normally and still gives 60.
    EXPECT_EQ(SqliteSettingsStore::Open(save, nullptr)->GetInt("Coins"), 60);
}

TEST(UnusableSaveTest, APlaceWhereNoFileCanBeMadeGivesASaveInMemoryAndANotice) {
    TempDirectory dir;
    // A plain file can never be a parent directory, whatever the user's permissions, so creating
    // the save below it fails on any machine.
    TempDirectory::WriteBytes(dir.Path() / "plain-file", "not a directory");
    std::string notice;
    auto store = SqliteSettingsStore::Open(dir.Path() / "plain-file" / "save.db", &notice);
    EXPECT_NE(notice, "");
    EXPECT_EQ(notice.find('\n'), std::string::npos);
    EXPECT_TRUE(store->Database().IsInMemory());
    store->SetString("HasEverPlayedBefore", "true");
    EXPECT_TRUE(store->HasKey("HasEverPlayedBefore"));
    EXPECT_EQ(TempDirectory::ReadBytes(dir.Path() / "plain-file"), "not a directory");
}

class DamagedFileMoverTest : public ::testing::Test {
protected:
    // 2024-03-05 06:07:08 local time.
    static std::time_t When() {
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024. The fixed time
        // makes the resulting file names predictable in any time zone, since they are formatted in
        // local time too.
        std::tm local{};
        local.tm_year = 124;
        local.tm_mon = 2;
        local.tm_mday = 5;
        local.tm_hour = 6;
        local.tm_min = 7;
        local.tm_sec = 8;
        local.tm_isdst = -1;
        return std::mktime(&local);
    }

    TempDirectory m_Dir;
    std::filesystem::path m_Save = m_Dir.Path() / "save.db";
};

TEST_F(DamagedFileMoverTest, NamesTheFileAfterTheTimeAndCountsUpRatherThanReplacing) {
    const std::filesystem::path first = m_Dir.Path() / "save.db.damaged-20240305-060708";
    TempDirectory::WriteBytes(m_Save, "one");
    EXPECT_EQ(DamagedFileMover::MoveAside(m_Save, When()), first);

    // Same time, so the same base name is already taken. The counter starts at 2, with no -1, and
    // goes on to 3.
    TempDirectory::WriteBytes(m_Save, "two");
    EXPECT_EQ(DamagedFileMover::MoveAside(m_Save, When()),
              m_Dir.Path() / "save.db.damaged-20240305-060708-2");
    TempDirectory::WriteBytes(m_Save, "three");
    EXPECT_EQ(DamagedFileMover::MoveAside(m_Save, When()),
              m_Dir.Path() / "save.db.damaged-20240305-060708-3");

    // Each call moves the save and does not copy it. The three contents below show that no earlier
    // file was replaced.
    EXPECT_FALSE(std::filesystem::exists(m_Save));
    EXPECT_EQ(TempDirectory::ReadBytes(first), "one");
    EXPECT_EQ(TempDirectory::ReadBytes(m_Dir.Path() / "save.db.damaged-20240305-060708-2"), "two");
    EXPECT_EQ(TempDirectory::ReadBytes(m_Dir.Path() / "save.db.damaged-20240305-060708-3"), "three");
}

// The plain stamped name is free, but the journal that would go with it is not. Taking that name
// would overwrite the older journal or split the pair, so both files go to the -2 name.
TEST_F(DamagedFileMoverTest, ANameWhoseJournalIsTakenIsSkipped) {
    TempDirectory::WriteBytes(m_Dir.Path() / "save.db.damaged-20240305-060708-journal", "older journal");
    TempDirectory::WriteBytes(m_Save, "save");
    TempDirectory::WriteBytes(m_Dir.Path() / "save.db-journal", "new journal");

    EXPECT_EQ(DamagedFileMover::MoveAside(m_Save, When()),
              m_Dir.Path() / "save.db.damaged-20240305-060708-2");
    EXPECT_EQ(TempDirectory::ReadBytes(m_Dir.Path() / "save.db.damaged-20240305-060708-journal"),
              "older journal");
    EXPECT_EQ(TempDirectory::ReadBytes(m_Dir.Path() / "save.db.damaged-20240305-060708-2-journal"),
              "new journal");
    EXPECT_FALSE(std::filesystem::exists(m_Dir.Path() / "save.db-journal"));
}

TEST_F(DamagedFileMoverTest, AMissingFileIsNotMoved) {
    // A missing save gives an empty result, not an error, and creates no file.
    EXPECT_EQ(DamagedFileMover::MoveAside(m_Save, When()), std::nullopt);
    EXPECT_TRUE(m_Dir.NamesStartingWith("save.db").empty());
}

} // namespace
} // namespace brimful

/*
 * Checks how the settings store reads an integer that is damaged in the save file. SetUp makes a
 * proper save, then writes a bad value for one key through plain SQLite, going round the store.
 * The tests read it back from the file and again after the store has moved to memory; both must
 * treat the key as absent and leave the neighbouring value intact. A last test shows that valid
 * integers at the limits survive.
 */
#include <gtest/gtest.h>

#include <string>

#include <sqlite3.h>

#include "TempDirectory.h"
#include "platform/store/SqliteSettingsStore.h"

namespace brimful {
namespace {

// A value that something other than the game wrote into a save's integer column.
struct DamagedNumber {
    const char* name;
    // Pasted into the statement as it stands, so text carries its own quotes and bytes use the
    // X'..' form.
    const char* sqlValue;
};

class DamagedNumberTest : public ::testing::TestWithParam<DamagedNumber> {
protected:
    void SetUp() override {
        // The temporary store creates the file and its table, and closes at the end of this
        // statement, before the second connection opens.
        SqliteSettingsStore::Open(m_Path, nullptr)->SetInt("Coins", 60);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_Path.c_str(), &db), SQLITE_OK);
        // SQLite does not enforce a column's declared type, so the integer column accepts text,
        // fractions and bytes.
        const std::string sql = std::string("INSERT OR REPLACE INTO settings(key, int_value, text_value) "
                                            "VALUES('CurrentLevel', ") +
                                GetParam().sqlValue + ", NULL)";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    testing::TempDirectory m_Dir;
    // Built from m_Dir, so it has to be declared after it.
    std::filesystem::path m_Path = m_Dir.Path() / "save.db";
};

TEST_P(DamagedNumberTest, ReadsAsAbsentFromTheFile) {
    auto store = SqliteSettingsStore::Open(m_Path, nullptr);
    EXPECT_FALSE(store->HasKey("CurrentLevel"));
    EXPECT_EQ(store->GetInt("CurrentLevel"), 0);
    EXPECT_EQ(store->GetInt("Coins"), 60);
}

TEST_P(DamagedNumberTest, ReadsAsAbsentOnceTheGamePlaysFromMemory) {
    auto store = SqliteSettingsStore::Open(m_Path, nullptr);
    // A group that cannot take the write lock moves the store to memory, copying what the file holds.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_Path.c_str(), &other), SQLITE_OK);
    // Takes the write lock but still lets others read, so the store cannot begin its group yet can
    // copy the rows.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Without a wait, BeginGroup fails at once instead of retrying while this test holds the lock.
    sqlite3_busy_timeout(store->Database().Handle(), 0);
    store->BeginGroup();
    store->CommitGroup();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Confirms the move to memory took place; otherwise the checks below would just repeat the
    // file test.
    ASSERT_FALSE(store->KeepsProgress());
    EXPECT_FALSE(store->HasKey("CurrentLevel"));
    EXPECT_EQ(store->GetInt("CurrentLevel"), 0);
    EXPECT_EQ(store->GetInt("Coins"), 60);
}

// The numbers past the range catch silent truncation: 4294967298 is 2^32 + 2, so its low 32 bits
// would read as a believable 2. -2147483649 is one below the smallest int.
INSTANTIATE_TEST_SUITE_P(
    Values, DamagedNumberTest,
    ::testing::Values(DamagedNumber{"Letters", "'abc'"}, DamagedNumber{"Fraction", "2.5"},
                      DamagedNumber{"FractionAsText", "'2.5'"}, DamagedNumber{"DigitsThenLetters", "'12abc'"},
                      DamagedNumber{"PastTheLargestInt", "4294967298"},
                      DamagedNumber{"PastTheSmallestInt", "-2147483649"},
                      DamagedNumber{"Huge", "99999999999999"}, DamagedNumber{"Bytes", "X'0102'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoredNumberTest, IntegersAtTheEndsOfTheRangeAreKept) {
    testing::TempDirectory dir;
    const auto path = dir.Path() / "save.db";
    {
        auto store = SqliteSettingsStore::Open(path, nullptr);
        // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
        // applied.
        store->SetInt("Coins", -2147483647 - 1);
        store->SetInt("TotalScore", 2147483647);
        store->SetInt("CurrentLevel", -5);
    }
    auto store = SqliteSettingsStore::Open(path, nullptr);
    EXPECT_EQ(store->GetInt("Coins"), -2147483647 - 1);
    EXPECT_EQ(store->GetInt("TotalScore"), 2147483647);
    EXPECT_EQ(store->GetInt("CurrentLevel"), -5); // a level reader decides what -5 means
    EXPECT_TRUE(store->HasKey("CurrentLevel"));
}

} // namespace
} // namespace brimful

/*
 * Checks that SqliteAnalyticsService records progression events in the table analytics_events of
 * the save file, next to the settings. The tests open a SqliteSettingsStore, build the service on
 * its Database(), call Initialize() and send events. The service works on the store's database, so
 * the store is created first and outlives it. ReadRows() then fetches the events over a separate
 * connection, which shows what has really reached the file.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "TempDirectory.h"
#include "platform/services/SqliteAnalyticsService.h"
#include "platform/store/SqliteSettingsStore.h"

namespace brimful {
namespace {

struct Row {
    std::string m_Time;
    std::string m_Status;
    std::string m_Progression;
};

// Reads the events back through a connection of its own, as another program would.
std::vector<Row> ReadRows(const std::filesystem::path& file) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    // Opening read-only means that the check can neither create a missing file nor change the one
    // under test.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // The rowid order stands for the order of insertion, which the tests compare with the order of
    // sending.
    sqlite3_prepare_v2(db, "SELECT time, status, progression FROM analytics_events ORDER BY rowid", -1,
                       &statement, nullptr);
    // If the query cannot be prepared, for example because the table does not exist, statement
    // stays null and the result is empty, so the caller's check of the row count fails instead of
    // the program crashing.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        Row row;
        for (int column = 0; column < 3; ++column) {
            // SQLite returns a null pointer for SQL NULL, which becomes "<null>" so that it
            // differs from an empty text. The text is copied at once because the pointer does not
            // outlive the next step.
            const unsigned char* text = sqlite3_column_text(statement, column);
            (column == 0   ? row.m_Time
             : column == 1 ? row.m_Status
                           : row.m_Progression) = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        rows.push_back(row);
    }
    // The statement must be finalized first, since sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Parsing stops after the seconds, so "07:08:09.123Z" loses its fraction. timegm reads the fields
// as UTC, where mktime would shift them by the local time zone.
std::time_t UtcToTime(const std::string& text) {
    std::tm utc{};
    strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &utc);
    return timegm(&utc);
}

class SqliteAnalyticsServiceTest : public ::testing::Test {
protected:
    testing::TempDirectory m_Dir;
    std::filesystem::path m_Path = m_Dir.Path() / "save.db";
};

TEST_F(SqliteAnalyticsServiceTest, AppendsEachEventWithItsUtcTimeStatusAndText) {
    const std::time_t before = std::time(nullptr);
    {
        auto store = SqliteSettingsStore::Open(m_Path, nullptr);
        SqliteAnalyticsService analytics(store->Database());
        analytics.Initialize();
        ASSERT_TRUE(analytics.IsInitialized());
        analytics.SendProgressionEvent(ProgressionStatus::Start, "1");
        analytics.SendProgressionEvent(ProgressionStatus::Complete, "2");
        analytics.SendProgressionEvent(ProgressionStatus::Fail, "2");
        // The quote and the SQL must come back as plain text, and the table must still be there to
        // read.
        analytics.SendProgressionEvent(ProgressionStatus::Start, "it's'); DROP TABLE analytics_events; --");
    }
    const std::time_t after = std::time(nullptr);

    const std::vector<Row> rows = ReadRows(m_Path);
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"start", "1"},
        {"complete", "2"},
        {"fail", "2"},
        {"start", "it's'); DROP TABLE analytics_events; --"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].m_Status, expected[i].first);
        EXPECT_EQ(rows[i].m_Progression, expected[i].second);
        ASSERT_TRUE(std::regex_match(rows[i].m_Time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
            << rows[i].m_Time;
        // The second of slack on either side allows for the database's clock and std::time not
        // ticking over at the same instant.
        EXPECT_GE(UtcToTime(rows[i].m_Time), before - 1);
        EXPECT_LE(UtcToTime(rows[i].m_Time), after + 1);
    }
}

TEST_F(SqliteAnalyticsServiceTest, EventsBeforeInitializeAreDropped) {
    auto store = SqliteSettingsStore::Open(m_Path, nullptr);
    SqliteAnalyticsService analytics(store->Database());
    EXPECT_FALSE(analytics.IsInitialized());
    // Sent before Initialize(), this event must leave no row, so the single row found below is the
    // "complete" one.
    analytics.SendProgressionEvent(ProgressionStatus::Start, "1");
    analytics.Initialize();
    analytics.Initialize(); // a second start changes nothing
    analytics.SendProgressionEvent(ProgressionStatus::Complete, "2");

    // The store is still open here, so the other connection can see the event only if it was
    // committed when it was sent.
    const std::vector<Row> rows = ReadRows(m_Path);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].m_Status, "complete");
}

TEST_F(SqliteAnalyticsServiceTest, TheSaveWithEventsReopensCleanlyAndLaterRunsAppend) {
    // Each pass stands for one run of the game: the store and the service are closed at the end of
    // the body, and the next pass must open the same file without a notice and add to its rows.
    for (const char* level : {"1", "2"}) {
        std::string notice;
        auto store = SqliteSettingsStore::Open(m_Path, &notice);
        EXPECT_EQ(notice, "");
        SqliteAnalyticsService analytics(store->Database());
        analytics.Initialize();
        analytics.SendProgressionEvent(ProgressionStatus::Start, level);
        store->SetInt("CurrentLevel", 2);
    }
    const std::vector<Row> rows = ReadRows(m_Path);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].m_Progression, "1");
    EXPECT_EQ(rows[1].m_Progression, "2");
    EXPECT_EQ(SqliteSettingsStore::Open(m_Path, nullptr)->GetInt("CurrentLevel"), 2);
}

// A long soak writes many more events than the bound: the log holds only the newest, across runs
// too, and every run's newest event is kept.
TEST_F(SqliteAnalyticsServiceTest, TheLogKeepsOnlyTheNewestEventsUpToItsBound) {
    // The bound is smaller than the 50 events of one run, so old rows have to go within a run as
    // well as between runs.
    constexpr int kBound = 40;
    int sent = 0;
    for (int run = 0; run < 3; ++run) {
        auto store = SqliteSettingsStore::Open(m_Path, nullptr);
        SqliteAnalyticsService analytics(store->Database(), kBound);
        analytics.Initialize();
        // Declared last, the group ends before the service and the store do, while the database is
        // still open.
        SettingsStore::Group batch(store.get()); // one commit per run keeps the test quick
        for (int i = 0; i < 50; ++i)
            analytics.SendProgressionEvent(ProgressionStatus::Start, std::to_string(++sent));
    }
    const std::vector<Row> rows = ReadRows(m_Path);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kBound));
    // Three runs send 150 events, so the rows must be 111 to 150: the first is 150 - 40 + 1 + 0 =
    // 111.
    for (int i = 0; i < kBound; ++i)
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].m_Progression, std::to_string(sent - kBound + 1 + i));
}

} // namespace
} // namespace brimful

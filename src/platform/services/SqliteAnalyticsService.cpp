#include "platform/services/SqliteAnalyticsService.h"

#include <sqlite3.h>

#include "platform/store/SaveDatabase.h"

namespace brimful {

void SqliteAnalyticsService::Initialize() {
    if (IsInitialized()) return;
    sqlite3* db = m_Database.Handle();
    if (!db) return;
    if (sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS analytics_events(time TEXT NOT NULL, status TEXT NOT NULL, "
                     "progression TEXT NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    // ISO 8601 UTC with milliseconds, taken by SQLite as the row is written.
    m_Insert = SqliteStatement(db, "INSERT INTO analytics_events(time, status, progression) "
                                   "VALUES(strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), ?1, ?2)");
}

void SqliteAnalyticsService::SendProgressionEvent(ProgressionStatus status, std::string_view progression) {
    if (!IsInitialized()) return;
    SqliteStatement::Use use(m_Insert);
    m_Insert.BindText(1, StatusText(status));
    m_Insert.BindText(2, progression);
    m_Insert.Step(); // an event that cannot be written is lost; play goes on
}

std::string_view SqliteAnalyticsService::StatusText(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        return "fail";
    }
    return "start";
}

} // namespace brimful

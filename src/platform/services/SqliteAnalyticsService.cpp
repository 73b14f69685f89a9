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
    // Rows are numbered in the order they are written: everything older than the newest
    // kMaxEvents goes. The row number's index makes this a short range delete.
    m_Prune = SqliteStatement(db, "DELETE FROM analytics_events WHERE rowid <= "
                                  "(SELECT max(rowid) FROM analytics_events) - ?1");
    m_Begin = SqliteStatement(db, "SAVEPOINT analytics_event");
    m_End = SqliteStatement(db, "RELEASE analytics_event");
    if (!m_Prune.IsValid() || !m_Begin.IsValid() || !m_End.IsValid()) m_Insert = SqliteStatement();
}

void SqliteAnalyticsService::SendProgressionEvent(ProgressionStatus status, std::string_view progression) {
    if (!IsInitialized()) return;
    // The event and the pruning are one commit (or part of the group already open).
    {
        SqliteStatement::Use use(m_Begin);
        if (m_Begin.Step() != SQLITE_DONE) return; // an event that cannot be written is lost; play goes on
    }
    {
        SqliteStatement::Use use(m_Insert);
        m_Insert.BindText(1, StatusText(status));
        m_Insert.BindText(2, progression);
        m_Insert.Step();
    }
    {
        SqliteStatement::Use use(m_Prune);
        m_Prune.BindInt(1, m_MaxEvents);
        m_Prune.Step();
    }
    SqliteStatement::Use use(m_End);
    if (m_End.Step() != SQLITE_DONE) {
        sqlite3_exec(m_Database.Handle(), "ROLLBACK TO analytics_event; RELEASE analytics_event", nullptr,
                     nullptr, nullptr);
    }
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

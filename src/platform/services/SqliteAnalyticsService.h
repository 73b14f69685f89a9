#pragma once

#include "platform/services/AnalyticsService.h"
#include "platform/store/SqliteStatement.h"

namespace brimful {

class SaveDatabase;

// Progression events kept in the save file's "analytics_events" table, one row per event with its
// UTC time. Only the newest kMaxEvents rows are kept: each event written removes the oldest beyond
// that, so the log stays bounded however long the game is played. Events sent before Initialize are dropped,
// as a service that has not started would. The save database must outlive the service.
class SqliteAnalyticsService : public AnalyticsService {
public:
    // `maxEvents` (at least 1) is the bound of the log; the game uses kMaxEvents.
    explicit SqliteAnalyticsService(SaveDatabase& database, int maxEvents = kMaxEvents)
        : m_Database(database), m_MaxEvents(maxEvents < 1 ? 1 : maxEvents) {}

    void Initialize() override;
    bool IsInitialized() const override { return m_Insert.IsValid(); }
    void SendProgressionEvent(ProgressionStatus status, std::string_view progression) override;

    static std::string_view StatusText(ProgressionStatus status);

    // About 40 bytes a row: some 400 KB of log at most.
    static constexpr int kMaxEvents = 10000;

private:
    SaveDatabase& m_Database;
    int m_MaxEvents;
    SqliteStatement m_Insert;
    SqliteStatement m_Prune;
    SqliteStatement m_Begin;
    SqliteStatement m_End;
};

} // namespace brimful

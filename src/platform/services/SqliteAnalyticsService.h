#pragma once

#include "platform/services/AnalyticsService.h"
#include "platform/store/SqliteStatement.h"

namespace brimful {

class SaveDatabase;

// Progression events kept in the save file's "analytics_events" table, one row per event with its
// UTC time. Events sent before Initialize are dropped, as a service that has not started would.
// The save database must outlive the service.
class SqliteAnalyticsService : public AnalyticsService {
public:
    explicit SqliteAnalyticsService(SaveDatabase& database) : m_Database(database) {}

    void Initialize() override;
    bool IsInitialized() const override { return m_Insert.IsValid(); }
    void SendProgressionEvent(ProgressionStatus status, std::string_view progression) override;

    static std::string_view StatusText(ProgressionStatus status);

private:
    SaveDatabase& m_Database;
    SqliteStatement m_Insert;
};

} // namespace brimful

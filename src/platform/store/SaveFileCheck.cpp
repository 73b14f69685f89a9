/*
 * Sorts a file into usable, empty, damaged or in use without changing it. HasDatabaseHeader looks
 * at the raw bytes and must run before SQLite opens the file; Inspect then queries the open
 * connection. Its checks go from identity to layout to content, and the first to fail gives the
 * verdict. Query returns answers as text, so expected values are compared as strings, and Failure
 * tells a lock from damage when a query itself fails.
 */
#include "platform/store/SaveFileCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include <sqlite3.h>

#include "platform/store/SaveDatabase.h"
#include "platform/store/SqliteStatement.h"

namespace brimful {

namespace {

constexpr std::array<std::string_view, 3> kSettingsColumns{"key", "int_value", "text_value"};

std::string Text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Runs a query of one column and collects its rows as text; the step's final code says whether it ran.
int Query(sqlite3* db, std::string_view sql, std::vector<std::string>& rows) {
    SqliteStatement statement(db, sql);
    if (!statement.IsValid()) return sqlite3_errcode(db);
    // Rows may be partly filled when the result is not SQLITE_OK, so callers test the code before
    // reading them.
    int rc;
    while ((rc = statement.Step()) == SQLITE_ROW) rows.push_back(Text(statement.Get(), 0));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SaveFileCheck::Result Failure(sqlite3* db, int rc) {
    if (SaveFileCheck::IsBusy(rc)) return {SaveFileCheck::Verdict::InUse, "it is in use by another program"};
    return {SaveFileCheck::Verdict::Damaged, sqlite3_errmsg(db)};
}

} // namespace

bool SaveFileCheck::IsBusy(int rc) {
    // Extended codes keep the primary one in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool SaveFileCheck::HasDatabaseHeader(const std::filesystem::path& path) {
    // The length is given because the signature includes its final zero byte; without it the view
    // would stop at 15 characters.
    constexpr std::string_view kMagic{"SQLite format 3\0", 16};
    constexpr std::uintmax_t kHeaderBytes = 100;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0) return true;
    if (size < kHeaderBytes) return false;
    std::ifstream in(path, std::ios::binary);
    char magic[16] = {};
    in.read(magic, sizeof magic);
    return in && std::string_view(magic, sizeof magic) == kMagic;
}

SaveFileCheck::Result SaveFileCheck::Inspect(sqlite3* db) {
    std::vector<std::string> applicationId;
    if (int rc = Query(db, "PRAGMA application_id", applicationId); rc != SQLITE_OK) return Failure(db, rc);
    std::vector<std::string> objects;
    if (int rc = Query(db, "SELECT type || ' ' || name FROM sqlite_master", objects); rc != SQLITE_OK)
        return Failure(db, rc);
    // Both conditions are needed: a file without tables but with another program's id must not be
    // filled with our layout.
    if (objects.empty() && applicationId == std::vector<std::string>{"0"}) return {Verdict::Empty, {}};
    if (applicationId != std::vector<std::string>{std::to_string(SaveDatabase::kApplicationId)})
        return {Verdict::Damaged, "it is not a Brimful save"};

    std::vector<std::string> version;
    if (int rc = Query(db, "PRAGMA user_version", version); rc != SQLITE_OK) return Failure(db, rc);
    // Only our own tables: a trigger or view added to the file could run code on every write.
    const std::vector<std::string> known{"table settings", "index sqlite_autoindex_settings_1",
                                         "table analytics_events"};
    bool layoutKnown = version == std::vector<std::string>{std::to_string(SaveDatabase::kLayoutVersion)};
    // This finds strangers, not absences: a save without analytics_events passes, since the
    // analytics service creates that table itself. A missing settings table is caught below, where
    // it yields no columns.
    for (const std::string& object : objects)
        if (std::find(known.begin(), known.end(), object) == known.end()) layoutKnown = false;
    std::vector<std::string> columns;
    if (int rc = Query(db, "SELECT name FROM pragma_table_info('settings')", columns); rc != SQLITE_OK)
        return Failure(db, rc);
    if (!layoutKnown || columns != std::vector<std::string>(kSettingsColumns.begin(), kSettingsColumns.end()))
        return {Verdict::Damaged, "it has a layout this game does not know"};

    // Left until last because it reads through the database. A sound one answers with the single
    // row "ok"; otherwise the first problem listed becomes the reason.
    std::vector<std::string> integrity;
    if (int rc = Query(db, "PRAGMA integrity_check", integrity); rc != SQLITE_OK) return Failure(db, rc);
    if (integrity != std::vector<std::string>{"ok"})
        return {Verdict::Damaged,
                integrity.empty() ? "it is damaged" : "it is damaged: " + integrity.front()};
    return {Verdict::Usable, {}};
}

} // namespace brimful

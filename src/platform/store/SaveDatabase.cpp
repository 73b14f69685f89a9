#include "platform/store/SaveDatabase.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "platform/store/DamagedFileMover.h"
#include "platform/store/SqliteStatement.h"

namespace brimful {

namespace {

constexpr std::string_view kCreateSettings =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";
constexpr std::array<std::string_view, 3> kSettingsColumns{"key", "int_value", "text_value"};
constexpr int kBusyTimeoutMs = 2000;

enum class Verdict { Usable, Empty, Damaged, InUse };

struct Check {
    Verdict m_Verdict;
    std::string m_Reason;
};

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string Text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Runs a query of one column and collects its rows as text; the step's final code says whether it ran.
int Query(sqlite3* db, std::string_view sql, std::vector<std::string>& rows) {
    SqliteStatement statement(db, sql);
    if (!statement.IsValid()) return sqlite3_errcode(db);
    int rc;
    while ((rc = statement.Step()) == SQLITE_ROW) rows.push_back(Text(statement.Get(), 0));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Check Failure(sqlite3* db, int rc) {
    if (IsBusy(rc)) return {Verdict::InUse, "it is in use by another program"};
    return {Verdict::Damaged, sqlite3_errmsg(db)};
}

// Whether an open database is a save this build can use, an empty file, or something else.
Check Inspect(sqlite3* db) {
    if (sqlite3_db_readonly(db, "main") == 1) return {Verdict::Damaged, "it cannot be written"};
    std::vector<std::string> applicationId;
    if (int rc = Query(db, "PRAGMA application_id", applicationId); rc != SQLITE_OK) return Failure(db, rc);
    std::vector<std::string> objects;
    if (int rc = Query(db, "SELECT type || ' ' || name FROM sqlite_master", objects); rc != SQLITE_OK)
        return Failure(db, rc);
    if (objects.empty() && applicationId == std::vector<std::string>{"0"}) return {Verdict::Empty, {}};
    if (applicationId != std::vector<std::string>{std::to_string(SaveDatabase::kApplicationId)})
        return {Verdict::Damaged, "it is not a Brimful save"};

    std::vector<std::string> version;
    if (int rc = Query(db, "PRAGMA user_version", version); rc != SQLITE_OK) return Failure(db, rc);
    // Only our own tables: a trigger or view added to the file could run code on every write.
    const std::vector<std::string> known{"table settings", "index sqlite_autoindex_settings_1",
                                         "table analytics_events"};
    bool layoutKnown = version == std::vector<std::string>{std::to_string(SaveDatabase::kLayoutVersion)};
    for (const std::string& object : objects)
        if (std::find(known.begin(), known.end(), object) == known.end()) layoutKnown = false;
    std::vector<std::string> columns;
    if (int rc = Query(db, "SELECT name FROM pragma_table_info('settings')", columns); rc != SQLITE_OK)
        return Failure(db, rc);
    if (!layoutKnown || columns != std::vector<std::string>(kSettingsColumns.begin(), kSettingsColumns.end()))
        return {Verdict::Damaged, "it has a layout this game does not know"};

    std::vector<std::string> integrity;
    if (int rc = Query(db, "PRAGMA integrity_check", integrity); rc != SQLITE_OK) return Failure(db, rc);
    if (integrity != std::vector<std::string>{"ok"})
        return {Verdict::Damaged,
                integrity.empty() ? "it is damaged" : "it is damaged: " + integrity.front()};
    return {Verdict::Usable, {}};
}

bool Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool CreateLayout(sqlite3* db) {
    const std::string script = "BEGIN IMMEDIATE;" + std::string(kCreateSettings) +
                               ";PRAGMA application_id=" + std::to_string(SaveDatabase::kApplicationId) +
                               ";PRAGMA user_version=" + std::to_string(SaveDatabase::kLayoutVersion) +
                               ";COMMIT;";
    if (Execute(db, script.c_str())) return true;
    Execute(db, "ROLLBACK");
    return false;
}

void Configure(sqlite3* db) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The file is outside input: nothing in it may run functions or corrupt it through odd writes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// Rollback journal with a full sync on every commit: each autocommitted write is on disk when it
// returns.
bool MakeDurable(sqlite3* db) {
    return Execute(db, "PRAGMA journal_mode=DELETE") && Execute(db, "PRAGMA synchronous=FULL");
}

// The notice is one line on standard error, whatever characters the path holds.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

enum class Outcome { Opened, Damaged, Unusable };

struct Attempt {
    Outcome m_Outcome;
    sqlite3* m_Db = nullptr;
    std::string m_Reason;
};

// A file that does not even start like a database is judged before SQLite sees it: SQLite would
// otherwise play a leftover journal into it, or delete that journal, before reporting it.
bool HasDatabaseHeader(const std::filesystem::path& path) {
    constexpr std::string_view kMagic{"SQLite format 3\0", 16};
    constexpr std::uintmax_t kHeaderBytes = 100;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0) return true; // an empty file is an empty database
    if (size < kHeaderBytes) return false;
    std::ifstream in(path, std::ios::binary);
    char magic[16] = {};
    in.read(magic, sizeof magic);
    return in && std::string_view(magic, sizeof magic) == kMagic;
}

Attempt TryOpen(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    const bool exists = std::filesystem::exists(status);
    if (std::filesystem::is_directory(status))
        return {Outcome::Damaged, nullptr, "a directory is in its place"};
    if (exists && !std::filesystem::is_regular_file(status))
        return {Outcome::Unusable, nullptr, "it is not a regular file"};
    if (exists && !HasDatabaseHeader(path)) return {Outcome::Damaged, nullptr, "file is not a database"};

    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        if (exists && !IsBusy(rc)) return {Outcome::Damaged, nullptr, std::move(reason)};
        return {Outcome::Unusable, nullptr, std::move(reason)};
    }
    Configure(db);
    Check check = Inspect(db);
    if (check.m_Verdict == Verdict::Empty && !CreateLayout(db))
        check = {Verdict::InUse, std::string("it could not be written: ") + sqlite3_errmsg(db)};
    if (check.m_Verdict == Verdict::Usable || check.m_Verdict == Verdict::Empty) {
        if (MakeDurable(db)) return {Outcome::Opened, db, {}};
        check = {Verdict::InUse, std::string("it could not be set up: ") + sqlite3_errmsg(db)};
    }
    sqlite3_close(db);
    return {check.m_Verdict == Verdict::Damaged ? Outcome::Damaged : Outcome::Unusable, nullptr,
            std::move(check.m_Reason)};
}

} // namespace

std::unique_ptr<SaveDatabase> SaveDatabase::Open(const std::filesystem::path& path, std::string* notice) {
    if (notice) notice->clear();
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);

    Attempt attempt = TryOpen(path);
    if (attempt.m_Outcome == Outcome::Opened)
        return std::unique_ptr<SaveDatabase>(new SaveDatabase(attempt.m_Db, path));

    const std::string where = "the save file '" + path.string() + "'";
    std::string message;
    if (attempt.m_Outcome == Outcome::Damaged) {
        if (const std::optional<std::filesystem::path> aside =
                DamagedFileMover::MoveAside(path, std::time(nullptr))) {
            message = "Brimful: " + where + " could not be read (" + attempt.m_Reason +
                      "); it was kept as '" + aside->string() + "' and the game starts as on a first run";
            Attempt fresh = TryOpen(path);
            if (fresh.m_Outcome == Outcome::Opened) {
                if (notice) *notice = OneLine(message);
                return std::unique_ptr<SaveDatabase>(new SaveDatabase(fresh.m_Db, path));
            }
            message += ", without saving (a new save file could not be made: " + fresh.m_Reason + ")";
        } else {
            message =
                "Brimful: " + where + " could not be read (" + attempt.m_Reason +
                ") nor moved aside; the game starts as on a first run and this run's progress is not kept";
        }
    } else {
        message = "Brimful: " + where + " could not be used (" + attempt.m_Reason +
                  "); the game starts as on a first run and this run's progress is not kept";
    }
    if (notice) *notice = OneLine(message);
    return OpenInMemory();
}

std::unique_ptr<SaveDatabase> SaveDatabase::OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !CreateLayout(db)) {
        sqlite3_close(db);
        db = nullptr;
    }
    if (db) Configure(db);
    return std::unique_ptr<SaveDatabase>(new SaveDatabase(db, {}));
}

// close_v2: a statement still held elsewhere does not keep the file open once it is finalized.
SaveDatabase::~SaveDatabase() {
    sqlite3_close_v2(m_Db);
}

} // namespace brimful

#include "platform/store/SaveDatabase.h"

#include <ctime>
#include <string_view>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "platform/store/DamagedFileMover.h"
#include "platform/store/SaveFileCheck.h"

namespace brimful {

namespace {

// Column names and order must match kSettingsColumns in SaveFileCheck.cpp; otherwise the next
// start would find this layout unknown and move the save aside.
constexpr std::string_view kCreateSettings =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";
constexpr int kBusyTimeoutMs = 2000;

using Verdict = SaveFileCheck::Verdict;

bool Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// False with why in `error`, taken before the rollback that would put its own message in its place.
bool CreateLayout(sqlite3* db, std::string& error) {
    const std::string script = "BEGIN IMMEDIATE;" + std::string(kCreateSettings) +
                               ";PRAGMA application_id=" + std::to_string(SaveDatabase::kApplicationId) +
                               ";PRAGMA user_version=" + std::to_string(SaveDatabase::kLayoutVersion) +
                               ";COMMIT;";
    if (Execute(db, script.c_str())) return true;
    error = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) Execute(db, "ROLLBACK");
    return false;
}

void Configure(sqlite3* db) {
    // Without a timeout, a lock held briefly by another program would fail at once with
    // SQLITE_BUSY; this lets SQLite retry for up to two seconds.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The file is outside input: nothing in it may run functions or corrupt it through odd writes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// Rollback journal with a full sync on every commit: each committed write is on disk when it returns.
bool MakeDurable(sqlite3* db) {
    return Execute(db, "PRAGMA journal_mode=DELETE") && Execute(db, "PRAGMA synchronous=FULL");
}

// The notice is one line on standard error, whatever characters the path holds.
std::string OneLine(std::string text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // fall below 0x20 and become '?'.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

// Decides what Open does with the file: Opened is used, Damaged is moved aside on the first
// attempt, Unusable stays where it is.
enum class Outcome { Opened, Damaged, Unusable };

// m_Db is set only with Opened, and the receiver then owns the connection.
struct Attempt {
    Outcome m_Outcome;
    sqlite3* m_Db = nullptr;
    std::string m_Reason;
};

// Opens a claimed file. A read-only file is judged but never changed: what is wrong with it stays.
Attempt TryOpen(const std::filesystem::path& path, bool readOnly) {
    const Outcome damaged = readOnly ? Outcome::Unusable : Outcome::Damaged;
    if (!SaveFileCheck::HasDatabaseHeader(path)) return {damaged, nullptr, "file is not a database"};

    std::error_code error;
    const bool existed = std::filesystem::file_size(path, error) > 0 && !error;
    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        if (existed && !SaveFileCheck::IsBusy(rc)) return {damaged, nullptr, std::move(reason)};
        return {Outcome::Unusable, nullptr, std::move(reason)};
    }
    Configure(db);
    SaveFileCheck::Result check = SaveFileCheck::Inspect(db);
    if (check.m_Verdict == Verdict::Empty) {
        if (readOnly)
            check = {Verdict::InUse, "it is empty and may not be written"};
        else if (std::string error; !CreateLayout(db, error))
            check = {Verdict::InUse, "it could not be written: " + error};
    }
    if (check.m_Verdict == Verdict::Usable || check.m_Verdict == Verdict::Empty) {
        if (readOnly || MakeDurable(db)) return {Outcome::Opened, db, {}};
        check = {Verdict::InUse, std::string("it could not be set up: ") + sqlite3_errmsg(db)};
    }
    sqlite3_close(db);
    return {check.m_Verdict == Verdict::Damaged ? damaged : Outcome::Unusable, nullptr,
            std::move(check.m_Reason)};
}

const char* const kNotKept = "; the game starts as on a first run and this run's progress is not kept";

} // namespace

std::unique_ptr<SaveDatabase> SaveDatabase::Open(const std::filesystem::path& path, std::string* notice) {
    if (notice) notice->clear();
    const std::string where = "the save file '" + path.string() + "'";
    auto standIn = [&](const std::string& message) {
        if (notice) *notice = OneLine(message);
        return StandIn();
    };

    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status))
        return standIn("Brimful: " + where + " names a folder, which was left untouched" + kNotKept);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return standIn("Brimful: " + where + " could not be used (it is not a regular file)" + kNotKept);
    // The error is not tested here: if the folder is still missing, the claim fails next and
    // supplies the reason.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);

    std::string movedAside; // what happened to a damaged file, when one was moved
    auto after = [&] { return movedAside.empty() ? std::string() : movedAside + "; "; };
    // At most one move: the second pass works on the freed path, and damage found there leads to a
    // save in memory instead of another move.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SaveClaim claim = SaveClaim::Take(path);
        if (claim.GetState() == SaveClaim::State::InUse)
            return standIn(after() + "Brimful: " + where + " is in use by another game" + kNotKept);
        if (claim.GetState() == SaveClaim::State::Failed)
            return standIn(after() + "Brimful: " + where + " could not be used (" + claim.Reason() + ")" +
                           kNotKept);
        const bool readOnly = claim.GetState() == SaveClaim::State::ClaimedReadOnly;
        Attempt opened = TryOpen(path, readOnly);
        if (opened.m_Outcome == Outcome::Opened) {
            if (notice) {
                if (readOnly)
                    *notice = OneLine(
                        "Brimful: " + where +
                        " may only be read; the game plays from it and this run's progress is not kept");
                else
                    *notice = OneLine(movedAside);
            }
            std::unique_ptr<SaveDatabase> database(
                new SaveDatabase(opened.m_Db, path, std::move(claim), readOnly));
            database->m_ReplacedDamagedFile = !movedAside.empty();
            return database;
        }
        if (opened.m_Outcome == Outcome::Unusable || attempt > 0)
            return standIn(after() + "Brimful: " + where + " could not be used (" + opened.m_Reason + ")" +
                           kNotKept);
        // Damaged: moved while still claimed, so no other game takes it for its own meanwhile.
        const std::optional<std::filesystem::path> aside =
            DamagedFileMover::MoveAside(path, std::time(nullptr));
        if (!aside)
            return standIn("Brimful: " + where + " could not be read (" + opened.m_Reason +
                           ") nor moved aside" + kNotKept);
        // This pass's claim ends with the loop body, which unlocks the moved file; the next pass
        // claims a new one at the old path.
        movedAside = "Brimful: " + where + " could not be read (" + opened.m_Reason + "); it was kept as '" +
                     aside->string() + "' and the game starts as on a first run";
    }
    return StandIn();
}

std::unique_ptr<SaveDatabase> SaveDatabase::OpenInMemory() {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !CreateLayout(db, error)) {
        sqlite3_close(db);
        db = nullptr;
    }
    if (db) Configure(db);
    return std::unique_ptr<SaveDatabase>(new SaveDatabase(db, {}, SaveClaim(), false));
}

std::unique_ptr<SaveDatabase> SaveDatabase::StandIn() {
    std::unique_ptr<SaveDatabase> database = OpenInMemory();
    database->m_StandIn = true;
    return database;
}

// close_v2: a statement still held elsewhere does not keep the file open once it is finalized. The
// claim goes last: closing its descriptor would drop SQLite's own locks on the file.
SaveDatabase::~SaveDatabase() {
    sqlite3_close_v2(m_Db);
    m_Claim.Release();
}

} // namespace brimful

/*
 * Looks at a save in stages, from its filesystem type through the raw header to a read-only SQLite
 * connection, and gathers the outcome in one Findings object. Inspect returns early when a stage
 * rules the save out; otherwise Judge turns the file check's verdict into a state and copies the
 * stored values. An unfinished write is told from damage by the connection's error code, so that
 * test comes before the close. Show prints what Json makes of the findings.
 */
#include "platform/store/SaveInspector.h"

#include <ostream>
#include <system_error>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "platform/store/SaveClaim.h"
#include "platform/store/SaveFileCheck.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/SqliteStatement.h"

namespace brimful {

namespace {

constexpr int kBusyTimeoutMs = 2000;

// Reads the settings of an open, judged save into the findings.
bool ReadValues(sqlite3* db, SaveInspector::Findings& findings) {
    SqliteStatement select(db, SqliteSettingsStore::kSelectAll);
    // Rows copied before a failing step stay in m_Values, so only the false result tells that they
    // are incomplete.
    return select.IsValid() && SqliteSettingsStore::CopyRows(select, findings.m_Values);
}

// Expects m_State to be Healthy on entry: the Empty and Usable cases leave it so unless reading
// fails, and Inspect may then change it to InUse or ReadOnly.
void Judge(sqlite3* db, SaveInspector::Findings& findings) {
    const SaveFileCheck::Result check = SaveFileCheck::Inspect(db);
    switch (check.m_Verdict) {
    case SaveFileCheck::Verdict::Damaged:
        findings.m_State = SaveInspector::State::Damaged;
        findings.m_Reason = check.m_Reason;
        return;
    case SaveFileCheck::Verdict::InUse:
        findings.m_State = SaveInspector::State::InUse;
        // Set here too, since a lock can be met even when the earlier claim check found no holder.
        findings.m_InUse = true;
        findings.m_Reason = "another program is writing it";
        return;
    case SaveFileCheck::Verdict::Empty:
        findings.m_ValuesRead = true; // a save made but never written: no values
        return;
    case SaveFileCheck::Verdict::Usable:
        findings.m_ValuesRead = ReadValues(db, findings);
        if (!findings.m_ValuesRead) {
            findings.m_State = SaveInspector::State::Damaged;
            findings.m_Reason = sqlite3_errmsg(db);
        }
        return;
    }
}

} // namespace

const char* SaveInspector::StateName(State state) {
    switch (state) {
    case State::Healthy:
        return "ok";
    case State::Damaged:
        return "damaged";
    case State::InUse:
        return "in-use";
    case State::ReadOnly:
        return "read-only";
    case State::Unfinished:
        return "unfinished";
    case State::Missing:
        return "missing";
    case State::NotAFile:
        return "not-a-file";
    }
    return "missing";
}

SaveInspector::Findings SaveInspector::Inspect(const std::filesystem::path& path) {
    Findings findings;
    std::error_code error;
    // With an error_code this overload does not throw, and it follows symbolic links, so a link to
    // a save counts as a regular file.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        findings.m_Reason = "there is no file there";
        return findings;
    }
    if (!std::filesystem::is_regular_file(status)) {
        findings.m_State = State::NotAFile;
        findings.m_Reason =
            std::filesystem::is_directory(status) ? "it is a folder" : "it is not a regular file";
        return findings;
    }
    findings.m_State = State::Healthy;
    findings.m_ReadOnly = !SaveClaim::MayWrite(path);
    findings.m_InUse = SaveClaim::IsHeldElsewhere(path);
    // The raw header is only judged while no game writes the file; SQLite's locks guard the rest.
    if (!findings.m_InUse && !SaveFileCheck::HasDatabaseHeader(path)) {
        findings.m_State = State::Damaged;
        findings.m_Reason = "file is not a database";
        return findings;
    }

    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        findings.m_State = State::Damaged;
        findings.m_Reason = db ? sqlite3_errmsg(db) : "out of memory";
        // A failed open can still leave a handle to free, and closing null does nothing. The
        // message is copied first because it belongs to the handle.
        sqlite3_close(db);
        return findings;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Both options are set before the first query, because the schema stored in the file is
    // outside input and its views or triggers could otherwise call functions not marked as
    // harmless.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    Judge(db, findings);
    // The extended code describes the connection's latest failed call, so it is read before the
    // close.
    if (findings.m_State == State::Damaged && sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK) {
        // A write cut short by a kill: its journal is played back by the game's next start.
        findings.m_State = State::Unfinished;
        findings.m_Reason = "a write was cut short; the game finishes it when it next opens the save";
    }
    sqlite3_close(db);
    // In use wins over read-only: a held, read-only save ends as InUse with both flags true, while
    // Damaged and Unfinished stay as they are.
    if (findings.m_State == State::Healthy && findings.m_InUse) findings.m_State = State::InUse;
    if (findings.m_State == State::Healthy && findings.m_ReadOnly) findings.m_State = State::ReadOnly;
    if (findings.m_State == State::InUse && findings.m_Reason.empty())
        findings.m_Reason = "a running game holds it";
    if (findings.m_State == State::ReadOnly)
        findings.m_Reason = "it may only be read; the game plays it without saving";
    return findings;
}

std::string SaveInspector::Json(const std::filesystem::path& path, const Findings& findings) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : findings.m_Values.Values()) {
        if (const int* number = std::get_if<int>(&value))
            values[key] = *number;
        else
            values[key] = std::get<std::string>(value);
    }
    nlohmann::ordered_json object;
    object["path"] = path.string();
    object["state"] = StateName(findings.m_State);
    object["damaged"] = findings.m_State == SaveInspector::State::Damaged;
    object["inUse"] = findings.m_InUse;
    object["readOnly"] = findings.m_ReadOnly;
    if (!findings.m_Reason.empty()) object["reason"] = findings.m_Reason;
    object["values"] = std::move(values);
    // Bytes that are not UTF-8 (keys are outside input) are replaced rather than refused.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int SaveInspector::Show(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
    const Findings findings = Inspect(path);
    out << Json(path, findings) << "\n";
    // The state does not decide the result: a held save whose values were read gives 0, as does an
    // empty one, but a missing one gives 2.
    if (findings.m_ValuesRead) return 0;
    err << "brimful-sim: the save '" << path.string() << "' could not be read: " << findings.m_Reason << "\n";
    return 2;
}

} // namespace brimful

#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/SaveClaim.h"

struct sqlite3;

namespace brimful {

// The save file: one SQLite database holding the settings table (and the analytics events). It
// writes through the rollback journal with full syncs, so a write has reached the disk when it
// returns and a killed game loses nothing. The running game holds a claim on the file, so a second
// game on the same save finds it in use.
class SaveDatabase {
public:
    // The "application_id" header field that marks a file as a Brimful save.
    static constexpr int kApplicationId = 0x4272696d; // "Brim"
    static constexpr int kLayoutVersion = 1;

    // Opens the save at `path`, creating it and its directory when absent. A file that cannot be used
    // as a save (not a database, damaged, another layout) is moved aside and a fresh save takes its
    // place. A read-only save is opened for reading only. A folder in its place, a save in use by
    // another game, or a damaged file that may not be written is left as it is, and this run's save
    // lives in memory. Either way `notice` (when given) receives one line saying what happened;
    // otherwise it is cleared.
    static std::unique_ptr<SaveDatabase> Open(const std::filesystem::path& path, std::string* notice);
    // A save in memory only, for tests and for runs that have no usable file.
    static std::unique_ptr<SaveDatabase> OpenInMemory();

    SaveDatabase(const SaveDatabase&) = delete;
    SaveDatabase& operator=(const SaveDatabase&) = delete;
    ~SaveDatabase();

    // Null only when not even memory could be had; every user then reads defaults and writes nothing.
    sqlite3* Handle() const { return m_Db; }
    // Empty for a save in memory.
    const std::filesystem::path& Path() const { return m_Path; }
    bool IsInMemory() const { return m_Path.empty(); }
    // A save file that may only be read: its values are played, nothing is written to it.
    bool IsReadOnly() const { return m_ReadOnly; }
    // A save in memory standing in for a file that could not be used: what is written is not kept.
    bool IsStandIn() const { return m_StandIn; }
    // A damaged file was moved aside and this fresh save took its place.
    bool ReplacedDamagedFile() const { return m_ReplacedDamagedFile; }

private:
    SaveDatabase(sqlite3* db, std::filesystem::path path, SaveClaim claim, bool readOnly)
        : m_Db(db), m_Path(std::move(path)), m_Claim(std::move(claim)), m_ReadOnly(readOnly) {}
    static std::unique_ptr<SaveDatabase> StandIn();

    sqlite3* m_Db;
    std::filesystem::path m_Path;
    SaveClaim m_Claim;
    bool m_ReadOnly = false;
    bool m_StandIn = false;
    bool m_ReplacedDamagedFile = false;
};

} // namespace brimful

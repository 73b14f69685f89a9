#pragma once

#include <ctime>
#include <filesystem>
#include <optional>

namespace brimful {

// Keeps a save that cannot be used: renames it out of the way so a fresh one can take its place.
class DamagedFileMover {
public:
    // Renames `file` (a file or a directory) to "<name>.damaged-<YYYYMMDD-HHMMSS>" in local time `when`,
    // adding "-2", "-3", ... when that name is taken; an existing file is never replaced. SQLite's
    // companion files ("-journal", "-wal", "-shm") follow under the new name, so a journal stays with
    // the file it can repair. Returns the new path, or nothing when the file could not be renamed.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::time_t when);
};

} // namespace brimful

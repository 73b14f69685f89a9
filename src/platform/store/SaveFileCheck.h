#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace brimful {

// Judges whether a file is a save this build can use, before and after SQLite opens it.
class SaveFileCheck {
public:
    enum class Verdict { Usable, Empty, Damaged, InUse };
    struct Result {
        Verdict m_Verdict;
        std::string m_Reason;
    };

    // A file that does not even start like a database is judged before SQLite sees it: SQLite would
    // otherwise play a leftover journal into it, or delete that journal, before reporting it. An
    // empty or absent file passes (it is an empty database).
    static bool HasDatabaseHeader(const std::filesystem::path& path);
    // The layout, marks and integrity of an open database. Reads only.
    static Result Inspect(sqlite3* db);
    // Busy or locked: another program holds the file.
    static bool IsBusy(int rc);
};

} // namespace brimful

#pragma once

#include <filesystem>

namespace brimful {

// Where the save file lives when the command line names none: the user's data directory.
class SaveLocation {
public:
    // $XDG_DATA_HOME/brimful/save.db, else $HOME/.local/share/brimful/save.db (home from the password
    // database when HOME is unset), else save.db in the working directory.
    static std::filesystem::path DefaultPath();
    // The same choice from given values (null or empty for unset). A relative XDG_DATA_HOME is
    // ignored, as the XDG rules ask.
    static std::filesystem::path DefaultPath(const char* xdgDataHome, const char* home);
};

} // namespace brimful

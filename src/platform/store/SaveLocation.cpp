/*
 * Chooses the default save path without creating anything on disk: one overload gathers the values
 * for this user and the other decides from them alone.
 */
#include "platform/store/SaveLocation.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace brimful {

namespace {

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

} // namespace

std::filesystem::path SaveLocation::DefaultPath() {
    const char* home = std::getenv("HOME");
    if (!IsSet(home))
        if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir;
    // pw_dir may point into static storage, so it is used at once.
    return DefaultPath(std::getenv("XDG_DATA_HOME"), home);
}

std::filesystem::path SaveLocation::DefaultPath(const char* xdgDataHome, const char* home) {
    const std::filesystem::path file = std::filesystem::path("brimful") / "save.db";
    // With "data" and "/home/u" the relative path is skipped, giving
    // /home/u/.local/share/brimful/save.db.
    if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / file;
    if (IsSet(home)) return std::filesystem::path(home) / ".local" / "share" / file;
    return "save.db";
}

} // namespace brimful

/*
 * Renames an unusable save to a free timestamped name, then its SQLite companions to match.
 * MoveAside builds one base name and tries numbered variants of it: NameIsFree screens each,
 * RenameNoReplace takes it, and a name lost in between leads to the next number. The main file
 * moves first because its final name settles those of the companions.
 */
#include "platform/store/DamagedFileMover.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>

namespace brimful {

namespace {

constexpr std::array<std::string_view, 3> kCompanionSuffixes{"-journal", "-wal", "-shm"};
constexpr int kMaxCounter = 1000;

// Links are not followed, so a dangling link counts as present. A status error other than absence
// also gives true: a name that cannot be checked counts as taken.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// Renames without replacing: the kernel refuses when the target exists, so no race can overwrite it.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two errors mean the no-replace rename is unsupported here. Any other, such as an
    // existing target, must not fall through to the plain rename.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // File systems without the no-replace rename: check first, then rename.
    if (Exists(to)) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool NameIsFree(const std::filesystem::path& candidate) {
    if (Exists(candidate)) return false;
    // A stale journal under the candidate's name would become the moved file's own, so the
    // companion names must be free too.
    for (std::string_view suffix : kCompanionSuffixes)
        if (Exists(WithSuffix(candidate, suffix))) return false;
    return true;
}

} // namespace

std::optional<std::filesystem::path> DamagedFileMover::MoveAside(const std::filesystem::path& file,
                                                                 std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path base = WithSuffix(file, std::string(".damaged-") + stamp);

    for (int counter = 1; counter <= kMaxCounter; ++counter) {
        const std::filesystem::path candidate =
            counter == 1 ? base : WithSuffix(base, "-" + std::to_string(counter));
        if (!NameIsFree(candidate)) continue;
        if (!RenameNoReplace(file, candidate)) {
            if (Exists(candidate)) continue; // taken meanwhile: try the next counter
            return std::nullopt;
        }
        for (std::string_view suffix : kCompanionSuffixes) {
            const std::filesystem::path companion = WithSuffix(file, suffix);
            if (Exists(companion)) RenameNoReplace(companion, WithSuffix(candidate, suffix));
        }
        return candidate;
    }
    return std::nullopt;
}

} // namespace brimful

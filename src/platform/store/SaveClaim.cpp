/*
 * Holds a save through an open descriptor that carries an flock lock. Take decides from the
 * permissions whether to ask for write access, opens the file and locks it without waiting; the
 * descriptor then passes into the claim. Moves hand it on, and Release or the destructor closes
 * it, which ends the lock. IsHeldElsewhere probes with a descriptor of its own.
 */
#include "platform/store/SaveClaim.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimful {

namespace {

constexpr mode_t kNewFileMode = 0644;

// Marked writable and writable for this process. A mark without any write bit is respected even
// where the process could write anyway (the superuser): the player made it read-only.
bool IsWritable(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return true; // absent: creating it decides
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && access(path.c_str(), W_OK) == 0;
}

// A bare name such as save.db has no parent path, so the current folder is checked.
bool FolderIsWritable(const std::filesystem::path& path) {
    return IsWritable(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
}

int OpenRetrying(const std::filesystem::path& path, int flags) {
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs this process starts; an inherited copy
        // would keep the lock alive after Release.
        fd = open(path.c_str(), flags | O_CLOEXEC, kNewFileMode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int LockRetrying(int fd, int operation) {
    int rc;
    do {
        rc = flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

SaveClaim SaveClaim::Take(const std::filesystem::path& path) {
    // SQLite's rollback journal lives beside the file: without a writable folder no write can land.
    bool readOnly = !MayWrite(path);
    int fd = readOnly ? -1 : OpenRetrying(path, O_RDWR | O_CREAT);
    if (fd < 0) {
        // Saved because the read-only open below overwrites errno. If both opens fail, the first
        // error is reported; when no writable open was tried, the second is.
        const int openError = errno;
        fd = OpenRetrying(path, O_RDONLY);
        if (fd < 0) return SaveClaim(-1, State::Failed, std::strerror(readOnly ? errno : openError));
        readOnly = true;
    }
    // An flock lock belongs to the open file, not the process, so a second Take within this
    // process also gets InUse.
    if (LockRetrying(fd, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        close(fd);
        if (lockError == EWOULDBLOCK) return SaveClaim(-1, State::InUse, {});
        return SaveClaim(-1, State::Failed, std::strerror(lockError));
    }
    return SaveClaim(fd, readOnly ? State::ClaimedReadOnly : State::Claimed, {});
}

bool SaveClaim::MayWrite(const std::filesystem::path& path) {
    return FolderIsWritable(path) && IsWritable(path);
}

bool SaveClaim::IsHeldElsewhere(const std::filesystem::path& path) {
    const int fd = OpenRetrying(path, O_RDONLY);
    if (fd < 0) return false;
    // A shared lock clashes with Take's exclusive one, but not with another probe's.
    const bool held = LockRetrying(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

SaveClaim::SaveClaim(SaveClaim&& other) noexcept
    : m_Fd(std::exchange(other.m_Fd, -1)), m_State(other.m_State), m_Reason(std::move(other.m_Reason)) {
    // Without this the emptied claim would still answer true to Holds.
    other.m_State = State::Failed;
}

SaveClaim& SaveClaim::operator=(SaveClaim&& other) noexcept {
    if (this != &other) {
        Release();
        m_Fd = std::exchange(other.m_Fd, -1);
        m_State = other.m_State;
        m_Reason = std::move(other.m_Reason);
        other.m_State = State::Failed;
    }
    return *this;
}

SaveClaim::~SaveClaim() {
    Release();
}

void SaveClaim::Release() {
    if (m_Fd >= 0) close(m_Fd);
    m_Fd = -1;
}

} // namespace brimful

/*
 * Checks output paths ahead of time and replaces files whole. Refusal and PrepareFolder return an
 * empty string for yes and a reason for no, while Write reports through a bool and its error text.
 * Both Write and the folder check go through MakeTemporary, and failures from system calls are
 * worded from errno, so each reason has to be taken before another call can change it.
 */
#include "app/sim/OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/sim/PipeWrite.h"

namespace brimful {

namespace fs = std::filesystem;

namespace {

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::string Reason() {
    return std::strerror(errno);
}

// A new file beside `path` under a name no one else uses, open for writing; -1 when none can be made.
int MakeTemporary(const fs::path& path, std::string& name) {
    // Same folder, so the later rename stays within one filesystem. For out/par.json the pattern
    // is out/.par.json.XXXXXX, and mkstemp fills in the last six characters inside `name` itself.
    name = (FolderOf(path) / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(name.data());
    if (fd < 0) return -1;
    // As a plain create would make it: readable by all, as the umask allows.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so it is put back at once. mkstemp creates the file
    // as 0600; with a mask of 022 the next line makes it 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return fd;
}

} // namespace

std::string OutputFile::Refusal(const std::string& path, Existing existing) {
    if (path.empty()) return "no file named";
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) return path + " is a folder";
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) return path + " is not a regular file";
        if (existing == Existing::Refuse) return path + " already exists";
    }
    const fs::path folder = FolderOf(path);
    if (!fs::is_directory(folder, ec)) return "no folder " + folder.string() + " to write " + path + " in";
    // Adding an entry needs both write and search rights on the folder. The old file's own rights
    // are not asked, since Write renames over it.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot write in " + folder.string() + " (" + Reason() + ")";
    return {};
}

std::string OutputFile::PrepareFolder(const std::string& dir) {
    if (dir.empty()) return "no folder named";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot make the folder " + dir + " (" + ec.message() + ")";
    if (!fs::is_directory(dir, ec)) return dir + " is not a folder";
    std::string probe;
    const int fd = MakeTemporary(fs::path(dir) / "probe", probe);
    if (fd < 0) return "cannot write in " + dir + " (" + Reason() + ")";
    close(fd);
    unlink(probe.c_str());
    return {};
}

bool OutputFile::Write(const std::string& path, const std::string& text, std::string& error) {
    // Through a link to the file it names, as a plain write would go.
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        // Renaming onto the link would replace the link and leave the file it names unchanged.
        target = fs::canonical(path, ec);
        if (ec) {
            error = "cannot write " + path + " (" + ec.message() + ")";
            return false;
        }
    }
    std::string temporary;
    const int fd = MakeTemporary(target, temporary);
    if (fd < 0) {
        error = "cannot write " + path + " (" + Reason() + ")";
        return false;
    }
    // Synced before the rename, so the final name is not given to data still waiting to reach the
    // disk.
    bool written = WriteAll(fd, text) && fsync(fd) == 0;
    std::string why = written ? std::string() : Reason();
    // close can report a late write error; an earlier reason is kept, as it is the first cause.
    if (close(fd) != 0 && written) {
        written = false;
        why = Reason();
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        why = Reason();
    }
    if (!written) {
        unlink(temporary.c_str());
        error = "cannot write " + path + " (" + why + ")";
    }
    return written;
}

} // namespace brimful

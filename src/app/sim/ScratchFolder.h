#pragma once

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace brimful {

// A private folder under the temporary directory that goes when its owner goes, even when the owner
// is killed: a watcher process in a session of its own waits for the owner's end of a pipe to close
// (which the kernel does for a killed process too) and then removes the folder. Made before the
// owner starts threads, since the watcher is forked.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
    int m_Watch = -1; // the owner's end of the watcher's pipe
    pid_t m_Watcher = -1;
};

} // namespace brimful

#include "app/sim/ScratchFolder.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimful {

namespace fs = std::filesystem;

namespace {

// In the forked watcher, which only execs: the pipe becomes its input, and it holds nothing else
// of the owner's (no output pipe a caller waits on). The folder is an argument, never script text.
[[noreturn]] void Watch(int pipeIn, const std::string& folder) {
    setsid(); // outlives a kill of the owner's whole process group
    dup2(pipeIn, STDIN_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close_range(3, ~0U, 0);
    execl("/bin/sh", "sh", "-c", "cat >/dev/null; rm -rf -- \"$1\"", "sh", folder.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
}

} // namespace

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
    if (ec || mkdtemp(pattern.data()) == nullptr) return;
    m_Path = pattern;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return; // the folder still goes with the destructor
    const pid_t pid = fork();
    if (pid == 0) Watch(fds[0], pattern);
    close(fds[0]);
    if (pid < 0) {
        close(fds[1]);
        return;
    }
    m_Watch = fds[1];
    m_Watcher = pid;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!m_Path.empty()) fs::remove_all(m_Path, ignored);
    if (m_Watch >= 0) close(m_Watch);
    if (m_Watcher > 0)
        while (waitpid(m_Watcher, nullptr, 0) < 0 && errno == EINTR) {
        }
}

} // namespace brimful

/*
 * Boots a game once, then runs each play in a forked child that sends its text back through a
 * pipe. Open must succeed before plays are run. RunUntil is a single loop that starts children up
 * to the job limit, polls their pipes, collects output, and reaps a child when its pipe ends. Run
 * is the same loop with a deadline that never comes.
 */
#include "app/sim/PlayPool.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "app/sim/PipeWrite.h"

namespace brimful {

namespace {

// A running play as the parent sees it. Entry k here belongs to entry k of the pollfd list, so the
// two vectors must grow and shrink together.
struct Child {
    pid_t pid = -1;
    long index = 0;
    std::string text;
};

// Milliseconds to wait for a play's output: until the deadline, or for ever when there is none.
int PollTimeout(PlayPool::Clock::time_point deadline) {
    if (deadline == PlayPool::Clock::time_point::max()) return -1;
    // Rounded up, so 0.3 ms left waits 1 ms instead of spinning on a zero timeout. A deadline 90 s
    // away waits at most 60 s, after which the caller's loop comes round and asks again.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PlayPool::Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Stops the plays still running (this pool's own children) and reaps them; they give no result.
void StopAll(std::vector<Child>& children, std::vector<pollfd>& pipes) {
    // All are killed before the first wait, so they end side by side and not one after another.
    for (const Child& child : children) kill(child.pid, SIGKILL);
    for (const Child& child : children) {
        int status = 0;
        while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    for (const pollfd& p : pipes) close(p.fd);
    children.clear();
    pipes.clear();
}

} // namespace

PlayPool::PlayPool(std::string contentRoot, std::uint64_t seed, int jobs)
    : m_Root(std::move(contentRoot)), m_Seed(seed), m_Jobs(std::max(1, jobs)) {}

// Defined here, where GameRuntime and PlaySession are complete types, as the unique_ptr members
// need for deletion.
PlayPool::~PlayPool() = default;

int PlayPool::DefaultJobs() {
    // A number outside 1 to 256, or text that is no number, falls through to the core count, which
    // may itself be reported as 0 and is then taken as 1.
    if (const char* text = std::getenv("BRIMFUL_JOBS")) {
        const long jobs = std::strtol(text, nullptr, 10);
        if (jobs >= 1 && jobs <= 256) return static_cast<int>(jobs);
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool PlayPool::Open(std::ostream& err) {
    GameRuntime::Options options;
    options.contentRoot = m_Root;
    options.seed = m_Seed;
    options.memoryStore = true;
    m_Runtime = std::make_unique<GameRuntime>(options, nullptr, nullptr);
    ContentReport report;
    if (!m_Runtime->Open(report)) {
        for (const auto& f : report.Faults()) err << report.Format(f) << "\n";
        return false;
    }
    m_Session = std::make_unique<PlaySession>(*m_Runtime);
    if (!m_Session->Boot(0)) {
        err << "the game scene did not load\n";
        return false;
    }
    return true;
}

std::vector<std::optional<std::string>> PlayPool::Run(long count, const Play& play, std::ostream& err) const {
    return RunUntil(count, play, Clock::time_point::max(), err);
}

std::vector<std::optional<std::string>>
PlayPool::RunUntil(long count, const Play& play, Clock::time_point deadline, std::ostream& err) const {
    std::vector<std::optional<std::string>> results(static_cast<std::size_t>(std::max(0L, count)));
    if (!m_Session) return results;
    std::vector<Child> children;
    std::vector<pollfd> pipes;
    long next = 0;
    // Empties the stdio buffers before forking, so no child carries a copy of unwritten output.
    std::fflush(nullptr);
    while (next < count || !children.empty()) {
        if (Clock::now() >= deadline) {
            StopAll(children, pipes);
            break;
        }
        while (next < count && static_cast<int>(children.size()) < m_Jobs) {
            int fds[2];
            // A failed pipe or fork only stops the filling. Plays already running go on, and
            // starting is tried again on the next pass; the run gives up when none is running.
            if (pipe(fds) != 0) break;
            const pid_t pid = fork();
            if (pid < 0) {
                close(fds[0]);
                close(fds[1]);
                break;
            }
            if (pid == 0) {
                close(fds[0]);
                // Drops the copies of the other plays' read ends, which would otherwise keep those
                // pipes open from this child.
                for (const pollfd& p : pipes) close(p.fd);
                const std::string line = play(next, *m_Session);
                WriteAll(fds[1], line);
                close(fds[1]);
                _exit(0); // nothing of the parent's (buffers, the booted game) is torn down here
            }
            // The parent must give up its write end, or read would never report the end of this
            // play's output.
            close(fds[1]);
            children.push_back({pid, next, {}});
            pipes.push_back({fds[0], POLLIN, 0});
            ++next;
        }
        if (children.empty()) {
            err << "brimful-sim: cannot start a play: " << std::strerror(errno) << "\n";
            break;
        }
        if (poll(pipes.data(), pipes.size(), PollTimeout(deadline)) < 0 && errno != EINTR) break;
        char buffer[4096];
        // k moves on only when its entry stays; after an erase the next play has slid into the
        // same place.
        for (std::size_t k = 0; k < pipes.size();) {
            if (pipes[k].revents == 0) {
                ++k;
                continue;
            }
            const ssize_t n = read(pipes[k].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // One read per pass, so a result longer than the 4096-byte buffer is joined over
            // several passes.
            if (n > 0) {
                children[k].text.append(buffer, static_cast<std::size_t>(n));
                ++k;
                continue;
            }
            close(pipes[k].fd);
            int status = 0;
            while (waitpid(children[k].pid, &status, 0) < 0 && errno == EINTR) {
            }
            // Stored by play index, not by finishing order. A child that was killed or exited with
            // another status leaves its slot empty, even if some text had arrived.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                results[static_cast<std::size_t>(children[k].index)] = std::move(children[k].text);
            else
                err << "brimful-sim: play " << children[k].index << " ended abnormally (status " << status
                    << ")\n";
            children.erase(children.begin() + static_cast<long>(k));
            pipes.erase(pipes.begin() + static_cast<long>(k));
        }
    }
    return results;
}

} // namespace brimful

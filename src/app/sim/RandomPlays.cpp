#include "app/sim/RandomPlays.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/sim/PipeWrite.h"

namespace brimful {

namespace {

// A worker's results not yet taken, at most this many; past it the worker waits on its pipe.
constexpr std::size_t kMostQueued = 64;

struct Queued {
    long index;
    RandomPlay::Result result;
};

// Each line is "index result-json"; false when it holds no result.
bool ReadLine(const std::string& line, Queued& out) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return false;
    char* end = nullptr;
    out.index = std::strtol(line.c_str(), &end, 10);
    return end == line.c_str() + space && out.index >= 0 &&
           RandomPlay::Result::FromJson(line.substr(space + 1), out.result);
}

// Seed and level are listed together because a level given in the options overrides the seed's
// choice, so the seed alone would not repeat the play.
nlohmann::json Plays(const std::vector<RandomPlay::Result>& plays) {
    nlohmann::json list = nlohmann::json::array();
    for (const RandomPlay::Result& p : plays) list.push_back({{"seed", p.seed}, {"level", p.level}});
    return list;
}

} // namespace

// The full `results` list is left out of the JSON; it is there for callers in the same process.
std::string RandomPlays::Summary::Json() const {
    nlohmann::json j;
    j["plays"] = plays;
    j["won"] = won;
    j["lost"] = lost;
    j["undecided"] = undecided;
    j["unfired"] = unfired;
    j["crashed"] = crashed;
    j["undecidedPlays"] = Plays(undecidedPlays);
    j["unfiredPlays"] = Plays(unfiredPlays);
    j["crashedSeeds"] = crashedSeeds;
    return j.dump();
}

RandomPlays::RandomPlays(std::string contentRoot, int levelCount)
    : m_Play(std::move(contentRoot), levelCount) {}

// The stride shares out the plays without any talk between workers: with 8 plays and 3 jobs,
// worker 0 takes 0, 3, 6, worker 1 takes 1, 4, 7 and worker 2 takes 2, 5. `jobs` must be at least
// 1, or the loop would not advance.
void RandomPlays::Work(const Options& options, int worker, int fd) const {
    for (long i = worker; i < options.plays; i += options.jobs) {
        const RandomPlay::Result result =
            m_Play.Play(options.seed + static_cast<std::uint64_t>(i), options.level);
        // The line goes out as soon as its play ends, so a later crash loses none of the finished
        // plays. When the write fails the worker stops, as its further results could not be
        // delivered.
        if (!WriteAll(fd, std::to_string(i) + " " + result.Json() + "\n")) return;
    }
}

RandomPlays::Summary RandomPlays::Run(const Options& options, std::ostream& err,
                                      const PlaySink& onPlay) const {
    const long plays = std::max(0L, options.plays);
    const int jobs = std::max(1, static_cast<int>(std::min<long>(options.jobs, std::max(1L, plays))));
    Options spread = options;
    spread.jobs = jobs;

    // Workers write their results to one pipe each, in their play order; worker w plays w, w + J, ...
    struct Worker {
        pid_t pid = -1;
        int fd = -1; // -1 once its pipe is closed (or it never started)
        std::string pending;
        std::deque<Queued> queue;
    };
    std::fflush(nullptr);
    std::vector<Worker> workers(static_cast<std::size_t>(jobs));
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            err << "brimful-sim: cannot make a pipe: " << std::strerror(errno) << "\n";
            break;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            err << "brimful-sim: cannot start a worker: " << std::strerror(errno) << "\n";
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            for (const Worker& other : workers)
                if (other.fd >= 0) close(other.fd);
            Work(spread, w, fds[1]);
            close(fds[1]);
            _exit(0); // nothing of the parent's (buffers, test harness) runs in the worker
        }
        close(fds[1]);
        workers[static_cast<std::size_t>(w)].pid = pid;
        workers[static_cast<std::size_t>(w)].fd = fds[0];
    }

    Summary summary;
    summary.plays = options.plays;
    auto crashed = [&](long index) {
        ++summary.crashed;
        if (summary.crashedSeeds.size() < kMostListed)
            summary.crashedSeeds.push_back(options.seed + static_cast<std::uint64_t>(index));
    };
    auto take = [&](long index, const RandomPlay::Result& r) {
        if (onPlay) onPlay(r);
        auto list = [](std::vector<RandomPlay::Result>& plays, const RandomPlay::Result& play) {
            if (plays.size() < kMostListed) plays.push_back(play);
        };
        if (r.result == "won") {
            ++summary.won;
        } else if (r.result == "lost") {
            ++summary.lost;
        } else if (r.result == "undecided") {
            ++summary.undecided;
            list(summary.undecidedPlays, r);
        } else if (r.result == "unfired") {
            ++summary.unfired;
            list(summary.unfiredPlays, r);
        } else {
            crashed(index); // "no game", or a result no play gives
        }
    };

    long next = 0; // the first play not yet taken
    char buffer[4096];
    while (next < plays) {
        // Take every play that is in, in order; a play its worker skipped or never gave is a crash.
        for (; next < plays; ++next) {
            Worker& worker = workers[static_cast<std::size_t>(next % jobs)];
            if (!worker.queue.empty() && worker.queue.front().index == next) {
                take(next, worker.queue.front().result);
                worker.queue.pop_front();
            } else if (!worker.queue.empty() || worker.fd < 0) {
                crashed(next);
            } else {
                break;
            }
        }
        if (next >= plays) break;
        // Read from the workers whose queues have room, the one awaited among them.
        std::vector<pollfd> ready;
        std::vector<std::size_t> whose;
        for (std::size_t w = 0; w < workers.size(); ++w)
            if (workers[w].fd >= 0 && workers[w].queue.size() < kMostQueued) {
                ready.push_back({workers[w].fd, POLLIN, 0});
                whose.push_back(w);
            }
        if (poll(ready.data(), ready.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t k = 0; k < ready.size(); ++k) {
            if (ready[k].revents == 0) continue;
            Worker& worker = workers[whose[k]];
            const ssize_t n = read(worker.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(worker.fd);
                worker.fd = -1;
                continue;
            }
            worker.pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = worker.pending.find('\n')) != std::string::npos;) {
                Queued line;
                // Only a worker's own plays, each after the last: anything else cannot be placed.
                if (ReadLine(worker.pending.substr(0, end), line) && line.index >= next &&
                    line.index % jobs == static_cast<long>(whose[k]) &&
                    (worker.queue.empty() || line.index > worker.queue.back().index))
                    worker.queue.push_back(std::move(line));
                worker.pending.erase(0, end + 1);
            }
        }
    }
    for (; next < plays; ++next) crashed(next); // the parent could no longer wait for them
    for (std::size_t w = 0; w < workers.size(); ++w) {
        if (workers[w].fd >= 0) close(workers[w].fd);
        if (workers[w].pid < 0) continue;
        int status = 0;
        while (waitpid(workers[w].pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            err << "brimful-sim: worker " << w << " ended abnormally (status " << status << ")\n";
    }
    return summary;
}

} // namespace brimful

/*
 * Forks worker processes, shares the plays out among them by stride, and gathers their results
 * through pipes into one slot per play. A worker sends text lines tagged with the play's index, so
 * results can arrive in any order and still land in place. The parent must read every pipe to its
 * end before it waits for the workers. A slot still empty afterwards marks a play that gave no
 * result, and the summary is counted from the slots alone.
 */
#include "app/sim/RandomPlays.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/sim/PipeWrite.h"

namespace brimful {

namespace {

// Each line is "index result-json".
void TakeLine(const std::string& line, std::vector<std::optional<RandomPlay::Result>>& results) {
    // Number parsing stops at the first space, so "12 {...}" gives index 12 and the text after the
    // space as JSON. A line without a space, with an index outside the slots, or with JSON that
    // does not parse is dropped, which leaves its play counted as crashed.
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return;
    const long index = std::strtol(line.c_str(), nullptr, 10);
    RandomPlay::Result result;
    if (index < 0 || index >= static_cast<long>(results.size()) ||
        !RandomPlay::Result::FromJson(line.substr(space + 1), result))
        return;
    results[static_cast<std::size_t>(index)] = result;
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

RandomPlays::Summary RandomPlays::Run(const Options& options, std::ostream& err) const {
    // A negative play count gives no slots instead of a huge unsigned size.
    std::vector<std::optional<RandomPlay::Result>> results(
        static_cast<std::size_t>(std::max(0L, options.plays)));
    // Between one worker and one per play: 8 jobs for 3 plays become 3, and 0 jobs become 1. With
    // no plays, one worker still starts and ends at once.
    const int jobs = std::max(1, static_cast<int>(std::min<long>(options.jobs, std::max(1L, options.plays))));
    // Work steps by `jobs`, so it must get the clamped number that matches the workers really
    // started.
    Options spread = options;
    spread.jobs = jobs;

    // Workers write their results to one pipe each; the parent reads them all as they come.
    std::fflush(nullptr);
    // These three share one index: the worker's process, the read end of its pipe, and the text
    // read from it that does not yet make a whole line.
    std::vector<pid_t> workers;
    std::vector<pollfd> pipes;
    std::vector<std::string> pending;
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            err << "brimful-sim: cannot make a pipe: " << std::strerror(errno) << "\n";
            // Workers already started carry on. The plays of those that were not started keep
            // empty slots and count as crashed.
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
            // A fork copies the read ends the parent holds. If they stayed open here, an earlier
            // worker would not get a write error once the parent's end was gone.
            for (const pollfd& p : pipes) close(p.fd); // the other workers' pipes
            Work(spread, w, fds[1]);
            close(fds[1]);
            _exit(0); // nothing of the parent's (buffers, test harness) runs in the worker
        }
        // The parent has to drop its copy of the write end, otherwise the pipe would never report
        // its end and the reading loop below would not finish.
        close(fds[1]);
        workers.push_back(pid);
        pipes.push_back({fds[0], POLLIN, 0});
        pending.emplace_back();
    }
    std::size_t open = pipes.size();
    char buffer[4096];
    while (open > 0) {
        // There is no time limit: the wait lasts until some worker writes or closes its pipe.
        if (poll(pipes.data(), pipes.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t k = 0; k < pipes.size(); ++k) {
            // A closed pipe stays in the list with fd -1, which poll() skips, so the indexes keep
            // matching. Any event leads to a read, a hang-up included, because the read is what
            // shows the end of the data.
            if (pipes[k].fd < 0 || pipes[k].revents == 0) continue;
            const ssize_t n = read(pipes[k].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(pipes[k].fd);
                pipes[k].fd = -1;
                --open;
                continue;
            }
            pending[k].append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending[k].find('\n')) != std::string::npos;) {
                TakeLine(pending[k].substr(0, end), results);
                pending[k].erase(0, end + 1);
            }
        }
    }
    // Waiting comes after the reading, since a worker blocked on a full pipe could not exit. It
    // also collects the ended processes, so none stay behind as zombies.
    for (std::size_t w = 0; w < workers.size(); ++w) {
        int status = 0;
        while (waitpid(workers[w], &status, 0) < 0 && errno == EINTR) {
        }
        // This is a message only; the crash count comes from the empty slots.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            err << "brimful-sim: worker " << w << " ended abnormally (status " << status << ")\n";
    }

    Summary summary;
    summary.plays = options.plays;
    // Each slot raises exactly one of the five counts, so together they add up to the number of
    // slots.
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto& r = results[i];
        if (r) summary.results.push_back(*r);
        // NOLINTNEXTLINE(bugprone-branch-clone): an unknown result counts as a crash too
        if (!r || r->result == "no game") {
            ++summary.crashed;
            summary.crashedSeeds.push_back(options.seed + i);
        } else if (r->result == "won") {
            ++summary.won;
        } else if (r->result == "lost") {
            ++summary.lost;
        } else if (r->result == "undecided") {
            ++summary.undecided;
            summary.undecidedPlays.push_back(*r);
        } else if (r->result == "unfired") {
            ++summary.unfired;
            summary.unfiredPlays.push_back(*r);
        } else {
            ++summary.crashed;
            summary.crashedSeeds.push_back(options.seed + i);
        }
    }
    return summary;
}

} // namespace brimful

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brimful {

class GameRuntime;
class PlaySession;

// A game booted once to its game scene and kept ready; every play runs in a fork()ed copy of it,
// so content is read once per process, plays run side by side on up to `jobs` cores, and no play
// sees another's state (the game's single-instance components are class-wide). A play's result
// is one line of text; results come back in play order, whatever the number of jobs.
class PlayPool {
public:
    // One play in the copy: the session stands before the game scene's first frame.
    using Play = std::function<std::string(long index, PlaySession& session)>;
    using Clock = std::chrono::steady_clock;

    PlayPool(std::string contentRoot, std::uint64_t seed, int jobs);
    ~PlayPool();

    // Opens the content and boots the game; false (faults on `err`) when the content is bad.
    bool Open(std::ostream& err);
    // Plays 0..count-1; an empty optional for a play whose process died without a result.
    std::vector<std::optional<std::string>> Run(long count, const Play& play, std::ostream& err) const;
    // The same, cut short at `deadline`: no play starts after it, and the plays still running then
    // are stopped and have no result. Returns within moments of the deadline however long a play is.
    std::vector<std::optional<std::string>> RunUntil(long count, const Play& play, Clock::time_point deadline,
                                                     std::ostream& err) const;
    int Jobs() const { return m_Jobs; }

    // BRIMFUL_JOBS when set, else every core.
    static int DefaultJobs();

private:
    std::string m_Root;
    std::uint64_t m_Seed;
    int m_Jobs;
    std::unique_ptr<GameRuntime> m_Runtime;
    std::unique_ptr<PlaySession> m_Session;
};

} // namespace brimful

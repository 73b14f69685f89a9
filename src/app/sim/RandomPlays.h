#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim/RandomPlay.h"

namespace brimful {

// Many random plays, spread over worker processes. The game keeps its single-instance components
// (bus, progression store, balls registry) in class-wide pointers, so two games cannot share a
// process; each worker is a fork()ed process playing every J-th play. Play i has the seed S + i, so
// the plays, and the summary, are the same for one seed whatever the number of workers. Results are
// taken in play order as they come, so the memory a run takes does not grow with its plays.
class RandomPlays {
public:
    struct Options {
        long plays = 100;
        std::uint64_t seed = 1;
        int jobs = 1;
        int level = 0; // 0: each play's level chosen by its seed
    };
    // The plays listed by kind in a summary: the first ones of each kind, the counts stay exact.
    static constexpr std::size_t kMostListed = 1000;
    struct Summary {
        long plays = 0, won = 0, lost = 0, undecided = 0, unfired = 0, crashed = 0;
        std::vector<RandomPlay::Result> undecidedPlays, unfiredPlays;
        std::vector<std::uint64_t>
            crashedSeeds; // plays without a result: the game did not load or the worker died

        std::string Json() const; // one line
    };
    // Given every play that gave a result, in play order, as soon as it and the plays before it are in.
    using PlaySink = std::function<void(const RandomPlay::Result&)>;

    RandomPlays(std::string contentRoot, int levelCount);
    Summary Run(const Options& options, std::ostream& err, const PlaySink& onPlay = {}) const;

private:
    // A worker's plays, one result line each, written to `fd`.
    void Work(const Options& options, int worker, int fd) const;
    RandomPlay m_Play;
};

} // namespace brimful

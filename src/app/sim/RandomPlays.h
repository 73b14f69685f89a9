#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim/RandomPlay.h"

namespace brimful {

// Many random plays, spread over worker processes. The game keeps its single-instance components
// (bus, progression store, balls registry) in class-wide pointers, so two games cannot share a
// process; each worker is a fork()ed process playing every J-th play. Play i has the seed S + i, so
// the plays, and the summary, are the same for one seed whatever the number of workers.
class RandomPlays {
public:
    struct Options {
        long plays = 100;
        std::uint64_t seed = 1;
        int jobs = 1;
        int level = 0; // 0: each play's level chosen by its seed
    };
    struct Summary {
        long plays = 0, won = 0, lost = 0, undecided = 0, unfired = 0, crashed = 0;
        std::vector<RandomPlay::Result> undecidedPlays, unfiredPlays;
        std::vector<RandomPlay::Result> results; // every play that gave one, in play order
        std::vector<std::uint64_t>
            crashedSeeds; // plays without a result: the game did not load or the worker died

        std::string Json() const; // one line
    };

    RandomPlays(std::string contentRoot, int levelCount);
    Summary Run(const Options& options, std::ostream& err) const;

private:
    // A worker's plays, one result line each, written to `fd`.
    void Work(const Options& options, int worker, int fd) const;
    RandomPlay m_Play;
};

} // namespace brimful

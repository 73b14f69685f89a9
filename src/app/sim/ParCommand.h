#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace brimful {

class Simulator;

// brimful-sim par: each level's par, the fewest lines it is known to be won with: the fewest among
// its stored solutions and the wins of solver searches from fixed seeds, each ended by a fixed
// number of plays (never by the clock, so a run gives the same table on any machine). Written into
// the par table (content/par.json by default), keeping the entries of the levels not asked for.
class ParCommand {
public:
    struct Options {
        std::string content;
        int level = 0; // 0: every level
        int searches = 2;
        long searchPlays = 480;
        int jobs = 1;
        std::uint64_t seed = 1;
        std::string out; // the par table to write; empty: <content>/par.json
    };

    // A JSON line a level, then the table written. Exit status 0 when every level asked for has a
    // par, 1 when one has none (no solution and no win found), 2 when the table cannot be read or
    // written (checked before any search).
    static int Run(const Simulator& sim, const Options& options, std::ostream& out, std::ostream& err);
};

} // namespace brimful

#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace brimful {

class Random;

// Composes a new level from the pieces of a shipped one: the same kit (cannons, cups, gates, saws,
// walls, blocks), mirrored or not, with each piece moved within the playfield, the cannons kept in
// the top band and the cups in the bottom one. The content rules judge the result when it loads.
class LevelComposer {
public:
    static constexpr float kMove = 1.5f; // how far a piece moves, at most, in each direction

    // The new level's document, and a line saying how it was made.
    static nlohmann::json Compose(const nlohmann::json& base, int baseNumber, Random& random,
                                  std::string& note);
};

// generate: composes levels, solves and grades each in a copy of the content where it stands in
// the first level's place, and keeps those whose difficulty lies in the band, that scribbling does
// not win and whose solution survives a fingertip's error at least half the time; each kept level
// is written with its solution, grade and a designer's note.
class LevelGenerator {
public:
    struct Options {
        std::string content;
        std::string outDir = "generated";
        std::uint64_t seed = 1;
        int count = 5;
        double low = 0, high = 10;
        int jobs = 1;
        double solveSeconds = 20;
        int tries = 0; // compositions to try; 0: ten for each level wanted
    };
    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};

} // namespace brimful

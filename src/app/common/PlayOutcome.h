#pragma once

#include <string>

namespace brimful {

// How a played level ended, as the simulator reports it.
struct PlayOutcome {
    int level = 0;
    std::string result = "undecided"; // won, lost or undecided
    int score = 0;
    int stars = 0;
    int ballsShot = 0;
    long frames = 0;
    double gameSeconds = 0;       // from the first step to the result panel's showing (or the give-up)
    double inputEndSeconds = 0;   // from the first step to the script's last
    long scriptCutOffAtFrame = 0; // > 0: the script was cut off at this frame before its last step

    // One JSON line: level, result, score, stars, balls shot, frames, game seconds, when the input
    // ended, and where the script was cut off when it was.
    std::string Json() const;
};

} // namespace brimful

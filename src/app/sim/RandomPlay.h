#pragma once

#include <cstdint>
#include <string>

#include "platform/Vec.h"

namespace brimful {

class PlaySession;
class Random;

// One play as a careless player makes it: one to three strokes anywhere on the playfield clear of
// the interface, then a press held until every cannon of the level is empty. The seed alone decides
// the level (unless one is given), the strokes, the press and the game's own random numbers.
class RandomPlay {
public:
    static constexpr float kDecideSeconds = 300.0f; // game seconds after the last ball before "undecided"
    static constexpr float kMaxHoldSeconds =
        180.0f; // a press that has not emptied the cannons by then is lifted

    struct Result {
        std::uint64_t seed = 0;
        int level = 0;
        // won, lost, undecided (not decided kDecideSeconds after the last ball), or unfired (the
        // cannons never emptied, so the play is not one that fires every ball).
        std::string result = "undecided";
        int ballsShot = 0;
        double gameSeconds = 0; // from the first touch to the decision (or the give-up)

        std::string Json() const; // one line
        static bool FromJson(const std::string& line, Result& out);
    };

    RandomPlay(std::string contentRoot, int levelCount);
    // `level` 0: a level chosen by the seed.
    Result Play(std::uint64_t seed, int level) const;

private:
    // A point of the playfield with no interface element within reach of a fingertip.
    Vec2 ClearPoint(Random& random, PlaySession& session) const;

    std::string m_Root;
    int m_LevelCount;
};

} // namespace brimful

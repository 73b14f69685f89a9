/*
 * Runs batches of random plays and checks that the summary adds up and that a seed fixes the
 * plays, however many workers share them. The fixture's Run sets the options, collects each play
 * as it is handed over and returns it together with the summary. The tests then compare the counts
 * with the collected plays, or two runs with each other as JSON text.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/RandomPlays.h"
#include "app/sim/Simulator.h"
#include "support/TestSize.h"

namespace brimful {
namespace {

const std::string kContent = BRIMFUL_TEST_CONTENT_DIR;
// Enough plays to reach many levels (at full size, the crowd level too).
constexpr int kPlays = LongPlayCount(20, 8);

// A run's summary with every play it gave, in the order they were handed over.
struct Played : RandomPlays::Summary {
    std::vector<RandomPlay::Result> results;
};

// As JSON text, two runs can be compared with a plain ==, and a failure prints readable plays.
std::vector<std::string> Lines(const Played& summary) {
    std::vector<std::string> lines;
    for (const RandomPlay::Result& play : summary.results) lines.push_back(play.Json());
    return lines;
}

class RandomPlaysTest : public ::testing::Test {
protected:
    // Declared before `plays`, whose initialiser uses it.
    const int levels = Simulator(kContent).LevelCount();
    RandomPlays plays{kContent, levels};

    // A level of 0 leaves the choice of level to each play; another number fixes it for the whole
    // run.
    Played Run(long count, std::uint64_t seed, int jobs, int level = 0) {
        RandomPlays::Options options;
        options.plays = count;
        options.seed = seed;
        options.jobs = jobs;
        options.level = level;
        std::ostringstream err;
        Played summary;
        // Only the base part is assigned, so the results that the callback gathered during the run
        // stay in place.
        static_cast<RandomPlays::Summary&>(summary) =
            plays.Run(options, err, [&](const RandomPlay::Result& play) { summary.results.push_back(play); });
        EXPECT_EQ(err.str(), "");
        return summary;
    }
};

TEST_F(RandomPlaysTest, EveryPlayIsCountedOnceAndFiresEveryBall) {
    const Played summary = Run(kPlays, 7, 2);
    EXPECT_EQ(summary.plays, kPlays);
    // The five outcomes exclude each other: a play counted twice or missed would change the sum.
    EXPECT_EQ(summary.won + summary.lost + summary.undecided + summary.unfired + summary.crashed, kPlays)
        << summary.Json();
    EXPECT_EQ(summary.crashed, 0) << summary.Json();
    EXPECT_EQ(summary.unfired, 0) << summary.Json();
    EXPECT_EQ(static_cast<long>(summary.undecidedPlays.size()), summary.undecided);
    ASSERT_EQ(summary.results.size(), static_cast<std::size_t>(kPlays));
    std::set<int> levelsPlayed;
    for (std::size_t i = 0; i < summary.results.size(); ++i) {
        const RandomPlay::Result& play = summary.results[i];
        // A run's seed is that of its first play: with 7, the plays have seeds 7, 8, 9 and so on.
        EXPECT_EQ(play.seed, 7 + i) << "plays come back in order, each with its own seed";
        EXPECT_GE(play.level, 1);
        EXPECT_LE(play.level, levels);
        EXPECT_GT(play.ballsShot, 0) << play.Json();
        levelsPlayed.insert(play.level);
    }
    EXPECT_GT(levelsPlayed.size(), 5u) << "plays spread over the levels";
}

TEST_F(RandomPlaysTest, ASeedGivesTheSamePlaysWhateverTheNumberOfWorkers) {
    const Played alone = Run(kPlays, 11, 1);
    const Played spread = Run(kPlays, 11, 3);
    EXPECT_EQ(Lines(alone), Lines(spread));
    EXPECT_EQ(alone.Json(), spread.Json());
    // The seed is 1000 away because seeds count up from play to play. A run from 12 would share
    // all but one of its plays with the run from 11.
    const Played other = Run(kPlays, 1011, 3);
    EXPECT_NE(Lines(alone), Lines(other)) << "another seed plays other games";
}

TEST_F(RandomPlaysTest, AGivenLevelIsTheLevelOfEveryPlay) {
    const Played summary = Run(6, 3, 2, 24);
    ASSERT_EQ(summary.results.size(), 6u);
    for (const RandomPlay::Result& play : summary.results) EXPECT_EQ(play.level, 24);
    // The fixed level must not disturb repeatability either: the same seed on one worker gives the
    // same six plays.
    EXPECT_EQ(Lines(summary), Lines(Run(6, 3, 1, 24)));
}

} // namespace
} // namespace brimful

/*
 * Checks how PlayPool runs numbered plays over several jobs and what it gives back for each. Every
 * test opens a pool, hands it a function that turns a play's number and session into a string, and
 * examines the returned list, where an empty optional stands for a play without a result. The
 * cases cover order, isolation between plays, a play whose process dies, and a deadline.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>

#include "app/common/PlaySession.h"
#include "app/sim/PlayPool.h"
#include "app/sim/Simulator.h"
#include "platform/store/SettingsStore.h"

namespace brimful {
namespace {

const std::string kContent = BRIMFUL_TEST_CONTENT_DIR;

// Each play presses without a line on level 1 + i % 3 and reports the level and the outcome.
std::vector<std::optional<std::string>> PressPlays(int jobs, long count) {
    PlayPool pool(kContent, 1, jobs);
    std::ostringstream err;
    EXPECT_TRUE(pool.Open(err)) << err.str();
    const InputScript press = Simulator::PressOnlyScript();
    return pool.Run(
        count,
        [&](long i, PlaySession& session) {
            // Plays 0 to 5 take levels 1, 2, 3, 1, 2, 3, so neighbouring results differ and a
            // swapped order shows.
            session.ChooseLevel(1 + static_cast<int>(i % 3));
            session.Play(press);
            return session.GetOutcome().Json();
        },
        err);
}

TEST(PlayPoolTest, ResultsComeInPlayOrderWhateverTheJobs) {
    const auto one = PressPlays(1, 6), three = PressPlays(3, 6);
    ASSERT_EQ(one.size(), 6u);
    EXPECT_EQ(one, three);
    for (long i = 0; i < 6; ++i) {
        // The optional must hold a value before the lines below dereference it.
        ASSERT_TRUE(one[static_cast<std::size_t>(i)]);
        EXPECT_NE(one[static_cast<std::size_t>(i)]->find("\"level\":" + std::to_string(1 + i % 3)),
                  std::string::npos);
        EXPECT_NE(one[static_cast<std::size_t>(i)]->find("\"result\":\"lost\""), std::string::npos);
    }
}

TEST(PlayPoolTest, NoPlaySeesAnotherPlaysChanges) {
    PlayPool pool(kContent, 1, 2);
    std::ostringstream err;
    ASSERT_TRUE(pool.Open(err)) << err.str();
    // Every copy starts from the booted game: a value one play stores is gone in the next.
    const auto results = pool.Run(
        4,
        [](long i, PlaySession& session) {
            const int before = session.Runtime().Store().GetInt("Coins");
            // If play 0's store reached another play, that play would read a number 1000 higher
            // than play 0 did.
            session.Runtime().Store().SetInt("Coins", before + 1000 + static_cast<int>(i));
            return std::to_string(before);
        },
        err);
    for (const auto& r : results) {
        ASSERT_TRUE(r);
        // Compared with the first play's value and not with a fixed number, so the test does not
        // depend on how many coins the booted game holds.
        EXPECT_EQ(*r, *results.front());
    }
}

TEST(PlayPoolTest, APlayWhoseProcessDiesHasNoResult) {
    PlayPool pool(kContent, 1, 2);
    std::ostringstream err;
    ASSERT_TRUE(pool.Open(err)) << err.str();
    const auto results = pool.Run(
        3,
        [](long i, PlaySession&) {
            // SIGKILL ends the whole process that raises it. The test goes on, so the play must
            // run in a process of its own.
            if (i == 1) std::raise(SIGKILL);
            return std::to_string(i);
        },
        err);
    // The dead play keeps its place in the list, so a result's index is still its play's number.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], std::optional<std::string>("0"));
    EXPECT_FALSE(results[1]);
    EXPECT_EQ(results[2], std::optional<std::string>("2"));
    EXPECT_NE(err.str().find("play 1 ended abnormally"), std::string::npos);
}

TEST(PlayPoolTest, ADeadlineStopsThePlaysStillRunningAndStartsNoMore) {
    PlayPool pool(kContent, 1, 2);
    std::ostringstream err;
    ASSERT_TRUE(pool.Open(err)) << err.str();
    // Even plays end at once, odd ones would take a minute: by the deadline both jobs hold one.
    const auto start = PlayPool::Clock::now();
    // With two jobs, play 0 ends and play 1 sleeps; the other job finishes 2 and then sleeps in 3.
    // Plays 4 to 7 are left without a job, which is why even 4 and 6 have no result.
    const auto results = pool.RunUntil(
        8,
        [](long i, PlaySession&) {
            if (i % 2 == 1) std::this_thread::sleep_for(std::chrono::seconds(60));
            return std::to_string(i);
        },
        start + std::chrono::milliseconds(800), err);
    const double took = std::chrono::duration<double>(PlayPool::Clock::now() - start).count();
    // The deadline is at 0.8 seconds. The rest is slack for a slow machine, still far below the 60
    // seconds of a sleeping play.
    EXPECT_LT(took, 3.0);
    ASSERT_EQ(results.size(), 8u);
    EXPECT_EQ(results[0], std::optional<std::string>("0"));
    EXPECT_EQ(results[2], std::optional<std::string>("2"));
    for (const std::size_t unfinished : {1, 3, 4, 5, 6, 7}) EXPECT_FALSE(results[unfinished]) << unfinished;
    // A play stopped by the deadline is not reported the way a crashed one is.
    EXPECT_EQ(err.str().find("ended abnormally"), std::string::npos) << err.str();
}

} // namespace
} // namespace brimful

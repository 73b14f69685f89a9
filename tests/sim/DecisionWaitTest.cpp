#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/Simulator.h"
#include "services/TempDirectory.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = BRIMFUL_TEST_CONTENT_DIR;

// After the last input of a stored solution the player waits for the win panel: at most this long
// on any solution, and this long on average over them all.
constexpr double kLongestWaitSeconds = 6.0;
constexpr double kMeanWaitSeconds = 2.5;
// Level 41's eighty balls come through its wall and X10 no faster than this whatever the lines
// below them; its solution is the one allowed over the longest wait, until the level is reworked.
const std::map<std::string, double> kLongerWaits = {{"level-41.json", 6.1}};
// A real player lifts the finger soon after the last ball has left; a press held longer on empty
// cannons would only move the end of the input closer to the panel.
constexpr double kHoldAfterLastBallSeconds = 0.5;

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

struct StoredPlay {
    std::string name;
    int level = 0;
    PlayOutcome whole;
    json script;
    double Wait() const { return whole.gameSeconds - whole.inputEndSeconds; }
};

// Every stored solution played once, shared by the tests below.
class DecisionWaitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Simulator sim{kContent.string()};
        s_Plays = new std::vector<StoredPlay>();
        for (int level = 1; level <= sim.LevelCount(); ++level)
            for (const std::string& file : sim.SolutionsOf(level)) {
                std::ostringstream err;
                const auto outcome = sim.Replay(level, file, 1, "", err);
                ASSERT_TRUE(outcome.has_value()) << file << ": " << err.str();
                s_Plays->push_back({fs::path(file).filename().string(), level, *outcome, ReadJson(file)});
            }
    }
    static void TearDownTestSuite() {
        delete s_Plays;
        s_Plays = nullptr;
    }

    static std::vector<StoredPlay>* s_Plays;
};

std::vector<StoredPlay>* DecisionWaitTest::s_Plays = nullptr;

TEST_F(DecisionWaitTest, EveryStoredSolutionShowsItsWinPanelSoonAfterItsLastInput) {
    ASSERT_FALSE(s_Plays->empty());
    double total = 0;
    for (const StoredPlay& play : *s_Plays) {
        EXPECT_EQ(play.whole.result, "won") << play.name;
        const auto longer = kLongerWaits.find(play.name);
        const double longest = longer == kLongerWaits.end() ? kLongestWaitSeconds : longer->second;
        EXPECT_LE(play.Wait(), longest) << play.name << ": " << play.whole.Json();
        total += play.Wait();
    }
    EXPECT_LE(total / static_cast<double>(s_Plays->size()), kMeanWaitSeconds);
}

TEST_F(DecisionWaitTest, NoStoredSolutionHoldsItsFinalPressOnEmptyCannons) {
    testing::TempDirectory dir;
    Simulator sim{kContent.string()};
    for (const StoredPlay& play : *s_Plays) {
        const json& last = play.script["steps"].back();
        // A trailing wait, or a press lifted before the cannons fire, is no input at all.
        ASSERT_TRUE(last.contains("press")) << play.name << " ends with no press";
        const double held = last.value("seconds", 1.0);
        ASSERT_GT(held, kHoldAfterLastBallSeconds) << play.name;
        json shortened = play.script;
        shortened["steps"].back()["seconds"] = held - kHoldAfterLastBallSeconds;
        const fs::path file = dir.Path() / play.name;
        std::ofstream(file) << shortened.dump();
        std::ostringstream err;
        const auto cut = sim.Replay(play.level, file.string(), 1, "", err);
        ASSERT_TRUE(cut.has_value()) << play.name << ": " << err.str();
        // The last ball left within the press's final half second: lifting earlier keeps it in.
        EXPECT_LT(cut->ballsShot, play.whole.ballsShot)
            << play.name << " holds its press on empty cannons past " << held - kHoldAfterLastBallSeconds
            << " s";
    }
}

} // namespace
} // namespace brimful

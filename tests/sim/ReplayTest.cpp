#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/Simulator.h"
#include "platform/store/SqliteSettingsStore.h"
#include "services/TempDirectory.h"
#include "support/TestSize.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = BRIMFUL_TEST_CONTENT_DIR;

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

class ReplayTest : public ::testing::Test {
protected:
    testing::TempDirectory dir;
    Simulator sim{kContent.string()};

    fs::path Write(const std::string& name, const json& script) {
        const fs::path file = dir.Path() / name;
        std::ofstream(file) << script.dump();
        return file;
    }
};

TEST_F(ReplayTest, AScriptCutOffByTheFrameLimitIsReportedOnStandardErrorAndInTheResult) {
    std::ostringstream err;
    const auto result = sim.Replay(3, (kContent / "solutions/level-03.json").string(), 1, "", err, 100);
    ASSERT_TRUE(result.has_value()) << err.str();
    EXPECT_EQ(result->scriptCutOffAtFrame, 100);
    EXPECT_EQ(json::parse(result->Json()).value("scriptCutOffAtFrame", 0), 100);
    EXPECT_NE(err.str().find("cut off"), std::string::npos) << err.str();
    // Nothing of the script plays after the cut: the press it was holding is lifted.
    EXPECT_NE(result->result, "won");
    EXPECT_LT(result->ballsShot, 10);
}

TEST_F(ReplayTest, AScriptPlayedToItsLastStepSaysNothingOfACut) {
    std::ostringstream err;
    const auto result = sim.Replay(3, (kContent / "solutions/level-03.json").string(), 1, "", err);
    ASSERT_TRUE(result.has_value()) << err.str();
    EXPECT_EQ(result->result, "won");
    EXPECT_EQ(result->scriptCutOffAtFrame, 0);
    EXPECT_FALSE(json::parse(result->Json()).contains("scriptCutOffAtFrame"));
    EXPECT_EQ(err.str().find("cut off"), std::string::npos) << err.str();
}

TEST_F(ReplayTest, ManyShortStepsPlayToTheEndThoughTheyTakeLongerThanTheirSeconds) {
    // Each tap lasts a thousandth of a second but takes three frames to play: the taps' frames
    // come to far more than their seconds, and the winning solution comes after them. The taps stay
    // within the script reader's bound on steps.
    json script = ReadJson(kContent / "solutions/level-03.json");
    json steps = json::array();
    for (int i = 0; i < 1990; ++i) steps.push_back({{"press", {3.5, -6.5}}, {"seconds", 0.001}});
    for (const json& step : script["steps"]) steps.push_back(step);
    script["steps"] = steps;
    std::ostringstream err;
    const auto result = sim.Replay(3, Write("taps-then-solution.json", script).string(), 1, "", err);
    ASSERT_TRUE(result.has_value()) << err.str();
    EXPECT_EQ(result->result, "won") << result->Json();
    EXPECT_EQ(result->scriptCutOffAtFrame, 0);
}

TEST_F(ReplayTest, PlayThroughContinuesASavePastTheLastLevel) {
    const std::string save = (dir.Path() / "save.db").string();
    const int count = sim.LevelCount();
    // Under the sanitizers the first pass starts three levels before the end, the second plays six.
    // The second pass plays each repeated level (all but the first six) once: a moving gate keeps
    // moving between plays, so a level met a third time meets it elsewhere than its solution does.
    const int firstLevels = LongPlayCount(count, 3), secondLevels = LongPlayCount(count - 6, 6);
    if (firstLevels < count) {
        const auto store = SqliteSettingsStore::Open(save, nullptr);
        store->SetString("HasEverPlayedBefore", "true");
        store->SetInt("CurrentLevel", count - firstLevels + 1);
    }
    std::ostringstream first, second, err;
    ASSERT_EQ(sim.PlayThrough(save, first, err, firstLevels), 0) << first.str() << err.str();
    // The save now stands past the last level, where levels repeat without the first few.
    EXPECT_EQ(sim.PlayThrough(save, second, err, secondLevels), 0) << second.str() << err.str();
    EXPECT_NE(second.str().find(std::to_string(secondLevels) + " passed, 0 failed"), std::string::npos)
        << second.str();
}

// A player's save standing at the last level, as one killed while that level played is left:
// winning it brings up the ending over the next level, which the play-through closes to play on.
TEST_F(ReplayTest, PlayThroughFromTheLastLevelPlaysOnPastTheEnding) {
    const std::string save = (dir.Path() / "last.db").string();
    {
        const auto store = SqliteSettingsStore::Open(save, nullptr);
        store->SetString("HasEverPlayedBefore", "true");
        store->SetInt("CurrentLevel", sim.LevelCount());
    }
    std::ostringstream out, err;
    const int levels = LongPlayCount(sim.LevelCount(), 6);
    EXPECT_EQ(sim.PlayThrough(save, out, err, levels), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find(std::to_string(levels) + " passed, 0 failed"), std::string::npos) << out.str();
}

} // namespace
} // namespace brimful

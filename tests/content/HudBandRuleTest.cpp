/*
 * Checks the rule that keeps a level's pieces clear of the HUD's bands at the top and bottom of
 * the view. Each test gets its own temporary copy of the shipped scenes and levels, loads the game
 * scene with the game's rules set on the loader, and compares just the faults that mention a band.
 * One test expects none from the levels as shipped; the other moves one piece per case and expects
 * a single fault that names it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/GameComponents.h"
#include "content/GameContentRules.h"
#include "platform/Engine.h"
#include "platform/audio/SoundClip.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shipped game scene and levels in a temporary folder, one level changed per case.
class HudBandRuleTest : public ::testing::Test {
protected:
    HudBandRuleTest()
        : m_Root(fs::temp_directory_path() /
                 ("brimful-band-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(m_Root);
        fs::copy(fs::path(BRIMFUL_TEST_CONTENT_DIR) / "scenes", m_Root / "scenes");
        fs::copy(fs::path(BRIMFUL_TEST_CONTENT_DIR) / "levels", m_Root / "levels");
        m_Loader.SetRules(&GameContentRules::Check);
        m_Loader.SetClipMaker(&GameContentRules::MakeClip);
    }
    ~HudBandRuleTest() override { fs::remove_all(m_Root); }

    // Sets the position of a node under the level's contents.
    void MovePiece(int level, const std::string& name, float x, float y) {
        const fs::path file = m_Root / "levels" / LevelFile(level);
        // Pieces match by name directly under Contents. If nothing matches, the file is written
        // back with its positions unchanged and no error is raised here, so the caller's fault
        // count is what shows a misspelt name.
        json j = json::parse(std::ifstream(file));
        for (json& child : j["children"])
            if (child["name"] == "Contents")
                for (json& piece : child["children"])
                    if (piece["name"] == name) piece["position"] = {x, y};
        std::ofstream(file) << j.dump(1);
    }
    static std::string LevelFile(int level) {
        return std::string("level-") + (level < 10 ? "0" : "") + std::to_string(level) + ".json";
    }
    std::vector<std::string> BandFaults() {
        ContentReport report;
        auto scene = m_Loader.LoadScene(m_Engine, "scenes/game.json", report);
        std::vector<std::string> lines;
        for (const auto& f : report.Faults()) {
            const std::string line = report.Format(f);
            if (line.find("HUD's band") != std::string::npos) lines.push_back(line);
        }
        // Uses the whole report, not just the band lines, because a fault of another kind also
        // leaves the scene null.
        EXPECT_EQ(scene == nullptr, !report.Faults().empty());
        return lines;
    }

    // Must stay declared before m_Loader, whose initializer reads it: members are built in the
    // order they are declared.
    fs::path m_Root;
    Engine m_Engine;
    ContentLoader m_Loader{GameComponents(), m_Root.string()};
};

TEST_F(HudBandRuleTest, TheShippedLevelsKeepEveryPieceOutOfTheBands) {
    EXPECT_EQ(BandFaults(), std::vector<std::string>{});
}

TEST_F(HudBandRuleTest, APieceInABandIsRefusedWithItsFileAndPath) {
    struct Case {
        int level;
        const char* piece;
        float x, y;
        const char* where; // the file and the piece's node, as the fault names them
        const char* what;
    };
    const Case cases[] = {
        {51, "Cannon", -2.17f, 6.0f, "level-51.json: /children/2/children/0/",
         "the cannon to be drawn below"},
        {3, "Cannon", -3.0f, 7.2f, "level-03.json: /children/2/children/0/", "the cannon to be drawn below"},
        {1, "Cup", 3.6f, -6.8f, "level-01.json: /children/2/children/1/", "the cup to be drawn above"},
        {3, "Gate", 0.0f, 6.6f, "level-03.json: /children/2/children/1/", "the gate to be drawn below"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.piece) + " of level " + std::to_string(c.level));
        // Puts the shipped levels back first. Without this, level 3's cannon from the second case
        // would still be out of place when the fourth case moves that level's gate, and two faults
        // would come back instead of one.
        fs::copy(fs::path(BRIMFUL_TEST_CONTENT_DIR) / "levels", m_Root / "levels",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        MovePiece(c.level, c.piece, c.x, c.y);
        const std::vector<std::string> faults = BandFaults();
        ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
        EXPECT_NE(faults[0].find(c.where), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(c.what), std::string::npos) << faults[0];
    }
}

} // namespace
} // namespace brimful

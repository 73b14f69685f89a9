/*
 * Checks that the content rules accept the game's own scene and report a bad value by name.
 * FaultsWith copies the content into a temporary directory, lets the caller edit the scene's JSON,
 * loads the result and returns the reported faults as text. The lookup helpers return references
 * into that JSON, so assigning through them changes what is written back and loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/GameComponents.h"
#include "content/GameContentRules.h"
#include "platform/ContentReport.h"
#include "platform/Engine.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/Scene.h"
#include "services/TempDirectory.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The game's own content copied aside, its game scene changed one way, and loaded as the game does.
class ProgressContentRulesTest : public ::testing::Test {
protected:
    std::string FaultsWith(const std::function<void(json&)>& change) {
        // Without an overwrite option this throws when a file is already there, so a test that
        // calls it repeatedly must remove the old copy first.
        fs::copy(BRIMFUL_TEST_CONTENT_DIR, dir.Path() / "content", fs::copy_options::recursive);
        const fs::path file = dir.Path() / "content/scenes/game.json";
        json scene = json::parse(std::ifstream(file));
        change(scene);
        // The temporary stream is closed at the end of this statement, so the loader finds the
        // complete file.
        std::ofstream(file) << scene.dump(1);
        ContentLoader loader(GameComponents(), (dir.Path() / "content").string());
        loader.SetRules(&GameContentRules::Check);
        loader.SetClipMaker(&GameContentRules::MakeClip);
        ContentReport report;
        Engine engine;
        // The loaded scene itself is not examined; the report alone decides the outcome.
        auto loaded = loader.LoadScene(engine, "scenes/game.json", report);
        std::string faults;
        for (const auto& fault : report.Faults()) faults += report.Format(fault) + "\n";
        return faults;
    }
    // The node at the given path below "Screens".
    static json& NodeAt(json& scene, const std::string& path) {
        json* node = nullptr;
        for (json& top : scene["nodes"])
            if (top["name"] == "Screens") node = &top;
        std::string rest = path;
        // Takes one name off the front each round: "Shop/Panel" gives "Shop" and leaves "Panel",
        // which then leaves nothing and ends the loop.
        while (!rest.empty()) {
            const std::string name = rest.substr(0, rest.find('/'));
            rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
            json* next = nullptr;
            for (json& child : (*node)["children"])
                if (child["name"] == name) next = &child;
            // A node renamed in the content stops the test with its path, so a case cannot quietly
            // edit nothing.
            if (next == nullptr) throw std::runtime_error("no node " + name + " on the way to " + path);
            node = next;
        }
        return *node;
    }
    // The values a copy of a template at the given path gives its component of the given type.
    static json& CopySet(json& scene, const std::string& path, const std::string& type) {
        // Indexing creates missing entries, so a case can also set a value that the copy did not
        // give.
        return NodeAt(scene, path)["set"][type];
    }
    // The component of the given type on the node at the given path below "Screens".
    static json& Component(json& scene, const std::string& path, const std::string& type) {
        json* node = &NodeAt(scene, path);
        for (json& c : (*node)["components"])
            if (c["type"] == type) return c;
        throw std::runtime_error("no " + type + " on " + path);
    }

    testing::TempDirectory dir;
};

TEST_F(ProgressContentRulesTest, TheGamesOwnContentPassesTheRules) {
    EXPECT_EQ(FaultsWith([](json&) {}), "");
}

TEST_F(ProgressContentRulesTest, ShopMapAndScoreValuesOutOfRangeAreRefusedByName) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* fault;
    };
    // Each fault is the part of the message that must appear. The same field m_Look is held to
    // different names by kind: a mesh for a ball, a line pattern for a line.
    const Case cases[] = {
        {"a negative price",
         [](json& s) { CopySet(s, "Shop/Panel/Card/Pages/Balls/Item2", "ShopItem")["m_Price"] = -5; },
         "m_Price: expected an integer >= 0"},
        {"negative stars",
         [](json& s) { CopySet(s, "Shop/Panel/Card/Pages/Balls/Item4", "ShopItem")["m_StarsNeeded"] = -1; },
         "m_StarsNeeded: expected an integer >= 0"},
        {"a style id twice",
         [](json& s) { CopySet(s, "Shop/Panel/Card/Pages/Balls/Item3", "ShopItem")["m_StyleId"] = 1; },
         "expected every style id once, got 1 twice"},
        {"a kind the shop does not sell",
         [](json& s) { CopySet(s, "Shop/Panel/Card/Pages/Cups/Item32", "ShopItem")["m_Kind"] = "hat"; },
         "m_Kind: expected one of \"ball\", \"line\", \"cannon\" or \"cup\""},
        {"a ball look nobody paints",
         [](json& s) {
             CopySet(s, "Shop/Panel/Card/Pages/Balls/Item5", "ShopItem")["m_Look"] = "ball-stipe";
         },
         "m_Look: expected the name of a mesh, got \"ball-stipe\""},
        {"a line pattern nobody paints",
         [](json& s) { CopySet(s, "Shop/Panel/Card/Pages/Lines/Item16", "ShopItem")["m_Look"] = "ribbon"; },
         "m_Look: expected the name of a line pattern, got \"ribbon\""},
        {"a map without tiles", [](json& s) { Component(s, "Map", "LevelMapUI")["m_Tiles"] = json::array(); },
         "m_Tiles: expected at least one tile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's copy, so that each case starts from unedited content and
        // shows the effect of its own change only.
        fs::remove_all(dir.Path() / "content");
        const std::string faults = FaultsWith(c.change);
        // Searches within the text, so further faults caused by the same change do not fail the
        // case.
        EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
    }
}

} // namespace
} // namespace brimful

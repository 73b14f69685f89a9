/*
 * Gives content tests a temporary folder, a minimal scene and level as JSON, and a loader that
 * reads from that folder. A test takes the JSON, changes it, writes both files and then calls
 * Faults, which loads the scene and returns its faults as text. The scene includes the level by
 * path and the level uses the scene's Cup template, so both files must be in place before the
 * load. The free functions search and print the returned lines.
 */
#pragma once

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
namespace fs = std::filesystem;
using nlohmann::json;

// A content root in a temporary folder with a small, valid scene that each case breaks one way.
class ContentLoaderTest : public ::testing::Test {
protected:
    // The process id and the test name keep runs in parallel processes apart. A parameterised
    // test's name contains a slash, so the root can be a nested path, which create_directories
    // handles.
    ContentLoaderTest()
        : m_Root(fs::temp_directory_path() /
                 ("brimful-content-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(m_Root / "scenes");
        fs::create_directories(m_Root / "levels");
        m_Loader.SetRules(&GameContentRules::Check);
        m_Loader.SetClipMaker(&GameContentRules::MakeClip);
    }
    ~ContentLoaderTest() override { fs::remove_all(m_Root); }

    // Its m_Cannons list is empty, so a level used unchanged gives one fault, the missing cannon.
    // Node paths are written from the level's root: the Resets child names the cup as
    // Contents/Cup.
    static json Level() {
        return json::parse(R"({
          "name": "Level01",
          "components": [{"type": "Level", "m_LevelCompleteChecker": "Checker", "m_LevelObjectsParent": "Contents",
                          "m_Cannons": [], "m_Cups": ["Contents/Cup"], "m_Resettables": ["Resets"], "m_RecordScore": 5}],
          "children": [
            {"name": "Checker", "components": [{"type": "LevelCompleteChecker", "m_Level": ".", "m_LevelWonParticles": "Checker"},
                                               {"type": "ParticleEffect"}]},
            {"name": "Resets", "components": [{"type": "Resettable", "OnReset": [{"node": "Contents/Cup", "call": "Cup.LevelReset"}]}]},
            {"name": "Contents", "children": [{"name": "Cup", "template": "Cup"}]}
          ]})");
    }
    // Tests reach into this by index and expect those indexes in the messages, so changing the
    // order of nodes, templates or components breaks them.
    static json Scene() {
        return json::parse(R"({
          "name": "game",
          "assets": {"materials": [{"name": "Wall", "color": "#7ec8e3"}]},
          "templates": [{"name": "Cup", "node": {"name": "Cup",
            "components": [{"type": "Shape2D", "m_Kind": "Box", "m_IsTrigger": true},
                           {"type": "Cup", "m_BallsToWin": 10, "m_BallsInCupText": "Label", "m_BallsInCupParticle": "Fx",
                            "m_CupCompletedParticle": "Fx", "m_BallInCupAudioPlayer": "Sound", "m_3StarsParent": "Stars",
                            "m_3StarsFillImage": "Stars", "m_StarsParticlesGO": ["Stars", "Stars", "Stars"],
                            "m_StarsExplosions": ["Fx", "Fx", "Fx"], "m_3StarsScore": 20}],
            "children": [{"name": "Label", "components": [{"type": "TextLabel"}]},
                         {"name": "Fx", "components": [{"type": "ParticleEffect"}]},
                         {"name": "Sound", "components": [{"type": "SoundSource"}, {"type": "AudioPlayer", "m_AudioSource": "Sound"}]},
                         {"name": "Stars", "components": [{"type": "UiImage"}]}]}}],
          "nodes": [{"name": "Levels", "children": [{"include": "levels/level-01.json"}]}]
        })");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load. It creates the file but not its folder, which the constructor has made.
    void Write(const std::string& file, const std::string& text) { std::ofstream(m_Root / file) << text; }
    // A bare string literal would convert equally well to either overload and not compile, so
    // callers wrap raw text in std::string.
    void Write(const std::string& file, const json& j) { Write(file, j.dump()); }

    // Loads the scene; the faults it was refused with, one line each.
    std::vector<std::string> Faults() {
        ContentReport report;
        auto scene = m_Loader.LoadScene(m_Engine, "scenes/game.json", report);
        std::vector<std::string> lines;
        for (const auto& f : report.Faults()) lines.push_back(report.Format(f));
        // Holds in both directions: faults mean no scene, and no scene means at least one fault.
        EXPECT_EQ(scene == nullptr, !lines.empty()) << "a refused file must give no scene";
        return lines;
    }

    // Must stay above m_Loader, whose initializer reads it; members are initialized in the order
    // they are declared.
    fs::path m_Root;
    Engine m_Engine;
    ContentLoader m_Loader{GameComponents(), m_Root.string()};
};

// Matches part of a line, so the expected text may leave out the file, the path or the end of the
// message.
inline bool HasLine(const std::vector<std::string>& lines, const std::string& expected) {
    for (const auto& l : lines)
        if (l.find(expected) != std::string::npos) return true;
    return false;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

} // namespace brimful

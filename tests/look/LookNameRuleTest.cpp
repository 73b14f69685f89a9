/*
 * Checks that a look name the game does not have is reported as a content fault with its file and
 * field. The first tests build a single component in an empty scene and call CheckGameLookNames
 * directly. The ShippedContentTest ones copy the real content to a temporary directory, misspell a
 * name there and load it with the game's rules, which shows that the check also runs during
 * loading. Misspell has to come before Load, and its result is asserted, since a text that is not
 * found would leave nothing to detect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>

#include "content/GameComponents.h"
#include "content/GameContentRules.h"
#include "look/GameLooks.h"
#include "look/LookNameRule.h"
#include "platform/Engine.h"
#include "platform/content/ContentLoader.h"
#include "platform/gl/draw/LookRegistry.h"
#include "platform/render/AssetLibrary.h"
#include "platform/render/MeshView.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiImage.h"
#include "support/CaseName.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;

// One named look in content and whether the game has it.
struct NameCase {
    const char* component; // MeshView, SpriteView, UiImage
    const char* name;
    bool known;
};

class LookNameRuleTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LookNameRuleTest, AnUnknownNameIsAFaultAtItsField) {
    const NameCase c = GetParam();
    Engine engine;
    Scene scene(engine, "names");
    SceneNode& node = scene.CreateNode("Piece");
    Component* named = nullptr;
    // Held as a string so that the comparisons below compare the text and not the pointers.
    const std::string component = c.component;
    if (component == "MeshView") {
        auto& mesh = node.AddComponent<MeshView>();
        mesh.m_Mesh = c.name;
        named = &mesh;
    } else if (component == "SpriteView") {
        auto& sprite = node.AddComponent<SpriteView>();
        sprite.m_Sprite = &scene.Get<AssetLibrary>().AddSprite(c.name);
        named = &sprite;
    } else {
        auto& image = node.AddComponent<UiImage>();
        image.m_Sprite = &scene.Get<AssetLibrary>().AddSprite(c.name);
        named = &image;
    }
    // Tells the check where the component came from. The fault's path is expected to be this one
    // with the field added, such as /children/2/components/1/m_Mesh.
    const ContentOrigins origins{{named, {"levels/level-09.json", "/children/2/components/1"}}};
    ContentReport report;
    CheckGameLookNames(scene, origins, report);
    if (c.known) {
        // The message after << is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(report.Ok()) << report.Format(report.Faults().front());
        return;
    }
    // An assertion, not an expectation, because front() below needs a fault to exist.
    ASSERT_EQ(report.Faults().size(), 1u);
    const ContentReport::Fault& fault = report.Faults().front();
    EXPECT_EQ(fault.file, "levels/level-09.json");
    EXPECT_EQ(fault.path,
              std::string("/children/2/components/1/") + (component == "MeshView" ? "m_Mesh" : "m_Sprite"));
    EXPECT_NE(fault.message.find(std::string("\"") + c.name + "\""), std::string::npos) << fault.message;
}

// What is known depends on the component: pencil is fine for a mesh or a sprite but not for a
// UiImage. Case matters, so Saw is refused, and flag-13 lies just past the last flag.
INSTANTIATE_TEST_SUITE_P(
    Names, LookNameRuleTest,
    ::testing::Values(NameCase{"MeshView", "canon", false}, NameCase{"MeshView", "cannon", true},
                      NameCase{"MeshView", "box", true}, NameCase{"MeshView", "pencil", true},
                      NameCase{"MeshView", "Saw", false}, NameCase{"SpriteView", "gaer", false},
                      NameCase{"SpriteView", "pencil", true}, NameCase{"SpriteView", "flag-07", true},
                      NameCase{"UiImage", "flag-13", false}, NameCase{"UiImage", "panel", true},
                      NameCase{"UiImage", "tick", true}, NameCase{"UiImage", "pencil", false}),
    [](const auto& info) {
        // Test names may not hold spaces or hyphens, which "SpriteView flag-07" would bring in.
        return testing::CaseName(std::string(info.param.component) + " " + info.param.name);
    });

TEST(LookNameRuleTest, AGaugeInTheWorldDrawsNoSpriteSoItsNameIsNotChecked) {
    Engine engine;
    Scene scene(engine, "gauge");
    auto& image = scene.CreateNode("Gauge").AddComponent<UiImage>();
    // This flag is what exempts the image. No origins are needed, as no fault is expected.
    image.m_WorldSpace = true;
    image.m_Sprite = &scene.Get<AssetLibrary>().AddSprite("anything");
    ContentReport report;
    CheckGameLookNames(scene, {}, report);
    EXPECT_TRUE(report.Ok());
}

TEST(LookNameRuleTest, TheEngineAloneKnowsOnlyThePlainBox) {
    const LookRegistry engineOnly;
    EXPECT_TRUE(engineOnly.KnowsMesh(LookRegistry::kPlainMesh));
    for (const char* name : {"cup", "saw", "cannon", "rail", "pencil", "finger", "circle", "star"})
        EXPECT_FALSE(engineOnly.KnowsMesh(name)) << name;
    for (const char* name : {"coin", "gear", "star", "flag-01", "panel", "pencil"})
        EXPECT_FALSE(engineOnly.KnowsSprite(name)) << name;
}

// The game's content as shipped, and copies with one name misspelt, loaded as the game loads them.
class ShippedContentTest : public ::testing::Test {
protected:
    // The process id and test name keep tests that run at the same time in separate directories.
    // Anything left there by an earlier run is removed first, and the misspellings touch only the
    // copy.
    ShippedContentTest()
        : m_Root(fs::temp_directory_path() /
                 ("brimful-look-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(m_Root);
        fs::copy(BRIMFUL_TEST_CONTENT_DIR, m_Root, fs::copy_options::recursive);
    }
    ~ShippedContentTest() override { fs::remove_all(m_Root); }

    // Replaces the first occurrence of `from` in the file; false when there is none.
    bool Misspell(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(m_Root / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find(from);
        if (at == std::string::npos) return false;
        text.replace(at, from.size(), to);
        // The old text has been read in full before this opens the file and empties it. The
        // temporary stream is closed at the end of the statement, so a following Load reads the
        // finished file.
        std::ofstream(m_Root / file) << text;
        return true;
    }
    ContentReport Load(const std::string& file) {
        Engine engine;
        ContentLoader loader(GameComponents(), m_Root.string());
        loader.SetRules(&GameContentRules::Check);
        loader.SetClipMaker(&GameContentRules::MakeClip);
        ContentReport report;
        // The scene itself is not kept; the report is what the tests look at.
        loader.LoadScene(engine, file, report);
        return report;
    }
    // The faults naming the given field.
    static std::vector<ContentReport::Fault> FaultsAt(const ContentReport& report, const std::string& field) {
        std::vector<ContentReport::Fault> found;
        // Matches the end of the path. The length is compared first because the subtraction is
        // unsigned and would wrap round for a path shorter than the field.
        for (const auto& f : report.Faults())
            if (f.path.size() >= field.size() &&
                f.path.compare(f.path.size() - field.size(), field.size(), field) == 0)
                found.push_back(f);
        return found;
    }

    fs::path m_Root;
};

TEST_F(ShippedContentTest, EveryShippedSceneNamesOnlyLooksTheGameHas) {
    for (const char* scene : {"scenes/boot.json", "scenes/game.json"}) {
        const ContentReport report = Load(scene);
        EXPECT_TRUE(report.Ok()) << scene << ": " << report.Format(report.Faults().front());
    }
}

TEST_F(ShippedContentTest, AMisspeltMeshOrSpriteIsRefusedWithItsFileAndPath) {
    ASSERT_TRUE(Misspell("levels/level-01.json", R"("m_Mesh": "finger")", R"("m_Mesh": "fingr")"));
    ASSERT_TRUE(Misspell("scenes/game.json", R"("m_Sprite": "gear")", R"("m_Sprite": "gaer")"));
    // The misspelt name is also put in the scene's list of sprites, so the m_Sprite reference
    // still has an entry to match and the fault is about the look.
    ASSERT_TRUE(Misspell("scenes/game.json", R"("sprites": [)", R"("sprites": ["gaer", )"));
    // Loading the game scene also reports faults in the level files, so one load covers both
    // misspellings.
    const ContentReport report = Load("scenes/game.json");
    const struct {
        const char* field;
        const char* file;
        const char* pathStart;
        const char* name;
    } cases[] = {{"/m_Mesh", "levels/level-01.json", "/children/", "\"fingr\""},
                 {"/m_Sprite", "scenes/game.json", "/nodes/", "\"gaer\""}};
    for (const auto& c : cases) {
        const auto faults = FaultsAt(report, c.field);
        ASSERT_EQ(faults.size(), 1u) << c.field;
        EXPECT_EQ(faults[0].file, c.file);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(faults[0].path.rfind(c.pathStart, 0), 0u) << faults[0].path;
        EXPECT_NE(faults[0].message.find(c.name), std::string::npos) << faults[0].message;
    }
}

// A template's mesh is reported where each copy of it is placed, once per place.
TEST_F(ShippedContentTest, AMisspeltMeshInATemplateIsRefusedInEveryLevelThatPlacesIt) {
    // Only the first use in the scene file is changed, yet the faults are expected in the level
    // files that place the template.
    ASSERT_TRUE(Misspell("scenes/game.json", R"("m_Mesh": "cannon")", R"("m_Mesh": "canon")"));
    const ContentReport report = Load("scenes/game.json");
    const auto faults = FaultsAt(report, "/m_Mesh");
    ASSERT_FALSE(faults.empty());
    std::set<std::string> places;
    for (const auto& f : faults) {
        EXPECT_EQ(f.file.rfind("levels/level-", 0), 0u) << f.file;
        EXPECT_NE(f.message.find("\"canon\""), std::string::npos) << f.message;
        // The insertion reports false when the same file and path are already in the set.
        EXPECT_TRUE(places.insert(f.file + f.path).second) << "reported twice: " << f.file << f.path;
    }
    // Pins one exact place, so a path that is merely unique but wrong does not pass.
    EXPECT_EQ(places.count("levels/level-01.json/children/2/children/0/children/0/components/0/m_Mesh"), 1u);
}

} // namespace
} // namespace brimful

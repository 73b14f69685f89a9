/*
 * Spoils a valid scene and level in many ways and checks that loading reports the right fault in
 * time. A table of cases drives one parameterized test: a case gets both values as copies, changes
 * them and writes the files, and the test then searches the reported faults for the case's text.
 * Helpers splice in raw text where a json value could not hold the input. Further tests cover a
 * scene outside the content folder and check that repeated includes, a moderate fan-out and the
 * game's own scene stay clear of the limits.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "ContentFixture.h"
#include "platform/content/NodeBuilder.h"
#include "platform/json/StrictJson.h"
#include "platform/scene/SceneNode.h"

namespace brimful {
namespace {

// Each case writes files a designer (or a shared level) could produce; the loader must refuse them
// with the file and JSON path, quickly and without exhausting memory or the stack.
struct HostileCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    // Writes the scene and level (and any other files) into the content root.
    void (*Write)(ContentLoaderTest& t, json scene, json level);
    const char* expected;
};

json J(const char* text) {
    return json::parse(text);
}

// `depth` node descriptions inside each other, as text: the JSON library writes and frees such a
// value recursively, which a stack with the sanitizers' larger frames does not hold.
std::string NestedNodesText(int depth) {
    // The innermost node has no children, so there are depth + 1 nodes: depth 1 gives {"name":
    // "Deep", "children": [{"name": "Deep"}]}. A level of nodes costs two levels of JSON, an
    // object and an array.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "Deep", "children": [)";
    text += R"({"name": "Deep"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

// `depth` arrays inside each other around the number 1, as text.
std::string NestedArraysText(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + "1" +
           std::string(static_cast<std::size_t>(depth), ']');
}

// The value's text with its one "@RAW@" string replaced by raw text.
std::string WithRaw(const json& value, const std::string& raw) {
    std::string text = value.dump();
    // The 7 covers the placeholder and both quotes, so the raw text lands as bare JSON and not as
    // a string. Without a placeholder in the value, find gives npos and replace throws.
    text.replace(text.find("\"@RAW@\""), 7, raw);
    return text;
}

// Templates T0..T{levels}: each holds ten copies of the next, so T0 makes 10^levels nodes.
void AddFanOut(json& scene, int levels) {
    // The bound is inclusive because the last template is the leaf. With levels = 3 the scene
    // gains only T0 to T3, yet one instance of T0 makes 1 + 10 + 100 + 1000 = 1,111 nodes.
    for (int i = 0; i <= levels; ++i) {
        json node = {{"name", "T" + std::to_string(i)}};
        if (i < levels)
            for (int k = 0; k < 10; ++k)
                node["children"].push_back(
                    {{"name", "C" + std::to_string(k)}, {"template", "T" + std::to_string(i + 1)}});
        scene["templates"].push_back({{"name", "T" + std::to_string(i)}, {"node", node}});
    }
}

// Opens parts of the fixture to the table's lambdas, which are not members of it. The class needs
// HostileCase as its parameter type and so comes after it, which is why the cases take a
// ContentLoaderTest& and cast it down. The cast holds because the cases run only from this class's
// TEST_P.
class HostileContentTest : public ContentLoaderTest, public ::testing::WithParamInterface<HostileCase> {
public:
    using ContentLoaderTest::Write;
    void WriteBoth(const json& scene, const json& level) {
        Write("scenes/game.json", scene);
        Write("levels/level-01.json", level);
    }
    // The level's text with one value replaced by raw text no JSON library writes on its own.
    void WriteLevelWithRaw(json level, const std::string& key, const std::string& raw) {
        level["components"][0][key] = "@RAW@";
        std::string text = level.dump();
        text.replace(text.find("\"@RAW@\""), 7, raw);
        Write("levels/level-01.json", text);
    }
    fs::path Root() const { return m_Root; }
};

// The expected paths depend on the shape of the fixture's Scene() and Level(). The scene has one
// template, so an added one is /templates/1; the level's children[2] has one child, so an added
// one is /children/2/children/1. Changing the fixture shifts these paths.
const HostileCase kHostile[] = {
    {"NumberBeyondDouble",
     [](ContentLoaderTest& t, json s, json l) {
         auto& h = static_cast<HostileContentTest&>(t);
         h.Write("scenes/game.json", s);
         // Beyond the largest double, about 1.8e308. A json value could at best hold infinity,
         // which dump() writes as null, so the number goes in as raw text.
         h.WriteLevelWithRaw(l, "m_RecordScore", "1e400");
     },
     "levels/level-01.json: /components/0/m_RecordScore: the number is out of range"},
    {"UnsignedMaxIsNotMinusOne",
     [](ContentLoaderTest& t, json s, json l) {
         auto& h = static_cast<HostileContentTest&>(t);
         h.Write("scenes/game.json", s);
         // This is 2^64 - 1, which has the bits of -1 as a signed 64-bit integer. The fault must
         // quote the number as it was written.
         h.WriteLevelWithRaw(l, "m_RecordScore", "18446744073709551615");
     },
     "levels/level-01.json: /components/0/m_RecordScore: expected an integer, got 18446744073709551615"},
    {"LayerBeyondInt",
     [](ContentLoaderTest& t, json s, json l) {
         l["children"][0]["layer"] = 4294967297ull; // reads as 1 when cut to an int
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "levels/level-01.json: /children/0/layer: expected an integer from 0 to 31"},
    {"FloatBeyondFloat",
     [](ContentLoaderTest& t, json s, json l) {
         // Positive and finite as a double but far above the largest float, about 3.4e38, so
         // checking the double for > 0 is not enough.
         s["camera"] = {{"size", 1e300}};
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "scenes/game.json: /camera/size: expected a number > 0"},
    {"PositionFarAway",
     [](ContentLoaderTest& t, json s, json l) {
         l["children"][2]["children"][0]["position"] = {1e19, 0};
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "levels/level-01.json: /children/2/children/0/position: expected [x, y] or [x, y, z] within 10000"},
    {"NumberForTheSceneName",
     [](ContentLoaderTest& t, json s, json l) {
         s["name"] = 5;
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "scenes/game.json: /name: expected the scene's name as a string"},
    {"NumberForAPartNameOfATemplateThatIsSet",
     [](ContentLoaderTest& t, json s, json l) {
         s["templates"][0]["node"]["children"][0]["name"] = 5;
         l["children"][2]["children"][0]["set"] = {{"Label:TextLabel", {{"m_Text", "x"}}}};
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "scenes/game.json: /templates/0/node/children/0/name: expected the node's name as a string"},
    {"NumberForAComponentTypeOfATemplateThatIsSet",
     [](ContentLoaderTest& t, json s, json l) {
         s["templates"][0]["node"]["components"][0]["type"] = 7;
         l["children"][2]["children"][0]["set"] = {{"Cup", {{"m_BallsToWin", 3}}}};
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "scenes/game.json: /templates/0/node/components/0: expected a component object with a string \"type\""},
    {"SetIntoANestedInstanceWhoseSetIsNotAnObject",
     [](ContentLoaderTest& t, json s, json l) {
         // Pair holds a Cup instance with a set of its own, the number 3. The level's set for Pair
         // reaches that inner instance through "Cup:Cup", so the two sets meet and one of them is
         // no object.
         s["templates"].push_back(J(
             R"({"name": "Pair", "node": {"name": "Pair", "children": [{"name": "Cup", "template": "Cup", "set": 3}]}})"));
         l["children"][2]["children"].push_back(
             J(R"({"name": "P", "template": "Pair", "set": {"Cup:Cup": {"m_BallsToWin": 2}}})"));
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "/set: expected {\"path:Type\": {fields}}"},
    {"NumberForAWaveName",
     [](ContentLoaderTest& t, json s, json l) {
         s["assets"]["sounds"] = J(R"([{"name": "shot", "recipe": {"wave": 5}}])");
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "scenes/game.json: /assets/sounds/0/recipe/wave: expected the name of a wave"},
    {"SoundOfTenThousandNotes",
     [](ContentLoaderTest& t, json s, json l) {
         json notes = json::array();
         for (int i = 0; i < 10000; ++i) notes.push_back({440, 0, 8});
         s["assets"]["sounds"] = json::array({{{"name", "long"}, {"recipe", {{"notes", notes}}}}});
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "scenes/game.json: /assets/sounds/0/recipe/notes: expected an array of at most 64 notes"},
    {"TemplateContainsItself",
     [](ContentLoaderTest& t, json s, json l) {
         // The case adds no node that uses Loop, so the cycle has to be found from the template
         // itself.
         s["templates"].push_back(J(
             R"({"name": "Loop", "node": {"name": "Loop", "children": [{"name": "Again", "template": "Loop"}]}})"));
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "scenes/game.json: /templates/1/node/children/0/template: the template contains itself (Loop > Loop)"},
    {"TemplatesContainEachOther",
     [](ContentLoaderTest& t, json s, json l) {
         s["templates"].push_back(
             J(R"({"name": "A", "node": {"name": "A", "children": [{"name": "B", "template": "B"}]}})"));
         s["templates"].push_back(
             J(R"({"name": "B", "node": {"name": "B", "children": [{"name": "A", "template": "A"}]}})"));
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "the template contains itself (A > B > A)"},
    {"TemplateInstanceOfItselfAtItsRoot",
     [](ContentLoaderTest& t, json s, json l) {
         // The reference sits on the template's root node, so a search through children alone
         // would miss this cycle.
         s["templates"].push_back(J(R"({"name": "Self", "node": {"name": "Self", "template": "Self"}})"));
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "scenes/game.json: /templates/1/node/template: the template contains itself (Self > Self)"},
    {"ChildrenNested2000Deep",
     [](ContentLoaderTest& t, json s, json l) {
         // The placeholder is swapped for the nested text below. The expected text holds only the
         // first steps of the path, so it does not fix the depth at which reading stops.
         l["children"][2]["children"].push_back("@RAW@");
         auto& h = static_cast<HostileContentTest&>(t);
         h.Write("scenes/game.json", s);
         h.Write("levels/level-01.json", WithRaw(l, NestedNodesText(2000)));
     },
     "levels/level-01.json: /children/2/children/1/children/0/children/0"},
    {"ValuesNested2000Deep",
     [](ContentLoaderTest& t, json s, json l) {
         l["children"][2]["children"][0]["set"] = {{"Cup", {{"m_3StarsScore", "@RAW@"}}}};
         auto& h = static_cast<HostileContentTest&>(t);
         h.Write("scenes/game.json", s);
         h.Write("levels/level-01.json", WithRaw(l, NestedArraysText(2000)));
     },
     "nested more than 64 levels deep"},
    {"TemplatesCopiedInsideEachOther200Deep",
     [](ContentLoaderTest& t, json s, json l) {
         // N0 holds N1, and so on to N199, which has no child. The templates lie side by side, so
         // the JSON stays shallow; there is no cycle, and N0 makes only 200 nodes. The depth of
         // the built tree is the one thing left to refuse.
         for (int i = 0; i < 200; ++i) {
             json node = {{"name", "N" + std::to_string(i)}};
             if (i + 1 < 200)
                 node["children"] = {{{"name", "Next"}, {"template", "N" + std::to_string(i + 1)}}};
             s["templates"].push_back({{"name", "N" + std::to_string(i)}, {"node", node}});
         }
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "nodes nested more than 64 deep"},
    {"LevelIncludesItselfTenTimes",
     [](ContentLoaderTest& t, json s, json l) {
         for (int i = 0; i < 10; ++i)
             l["children"][2]["children"].push_back({{"include", "levels/level-01.json"}});
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "levels/level-01.json: /children/2/children/1/include: the file includes itself (levels/level-01.json > "
     "levels/level-01.json)"},
    {"FilesIncludeEachOther",
     [](ContentLoaderTest& t, json s, json l) {
         // The fault belongs to the file whose include closes the circle, here levels/other.json,
         // and the chain ends with the repeated file.
         l["children"][2]["children"].push_back({{"include", "levels/other.json"}});
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
         static_cast<HostileContentTest&>(t).Write(
             "levels/other.json",
             J(R"({"name": "Other", "children": [{"include": "levels/level-01.json"}]})"));
     },
     "levels/other.json: /children/0/include: the file includes itself (levels/level-01.json > "
     "levels/other.json > "
     "levels/level-01.json)"},
    {"TemplateFanningOutToAMillionNodes",
     [](ContentLoaderTest& t, json s, json l) {
         // Six levels turn seven small templates into 1,111,111 nodes. There is no cycle and the
         // nesting is shallow, so the count of nodes is what has to stop the build.
         AddFanOut(s, 6);
         l["children"][2]["children"].push_back({{"name", "Many"}, {"template", "T0"}});
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "nodes in one build (a template or include that multiplies?)"},
    {"IncludeOfADevice",
     [](ContentLoaderTest& t, json s, json l) {
         // The device never reaches an end of file, so the path has to be refused before anything
         // tries to read it whole.
         s["nodes"][0]["children"][0]["include"] = "../../../../../../../../dev/zero";
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "../../../../../../../../dev/zero: /: outside the content folder"},
    {"IncludeByAbsolutePath",
     [](ContentLoaderTest& t, json s, json l) {
         s["nodes"][0]["children"][0]["include"] = "/dev/zero";
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "/dev/zero: /: outside the content folder"},
    {"IncludeThroughALinkLeadingOut",
     [](ContentLoaderTest& t, json s, json l) {
         auto& h = static_cast<HostileContentTest&>(t);
         // By its text this path lies inside the content folder; only resolving the link shows
         // where it leads. The levels folder must exist already, since create_symlink throws
         // otherwise.
         fs::create_symlink("/dev/zero", h.Root() / "levels/zero.json");
         s["nodes"][0]["children"][0]["include"] = "levels/zero.json";
         h.WriteBoth(s, l);
     },
     "levels/zero.json: /: outside the content folder"},
    {"IncludeOfAPipe",
     [](ContentLoaderTest& t, json s, json l) {
         auto& h = static_cast<HostileContentTest&>(t);
         // Opening a pipe for reading normally blocks until a writer opens it, so the file type
         // has to be checked first. A failing ASSERT_EQ leaves only this lambda, not the test.
         ASSERT_EQ(::mkfifo((h.Root() / "levels/pipe.json").c_str(), 0600), 0);
         s["nodes"][0]["children"][0]["include"] = "levels/pipe.json";
         h.WriteBoth(s, l);
     },
     "levels/pipe.json: /: not a regular file"},
    {"IncludeOfAFolder",
     [](ContentLoaderTest& t, json s, json l) {
         s["nodes"][0]["children"][0]["include"] = "levels";
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "levels: /: not a regular file"},
    {"FileOverTheSizeLimit",
     [](ContentLoaderTest& t, json s, json l) {
         l["note"] = std::string(3u << 20, 'x');
         static_cast<HostileContentTest&>(t).WriteBoth(s, l);
     },
     "levels/level-01.json: /: larger than 2097152 bytes"},
    {"DuplicateKey",
     [](ContentLoaderTest& t, json s, json l) {
         auto& h = static_cast<HostileContentTest&>(t);
         h.Write("scenes/game.json", s);
         // Ends the first value and adds the same key again. By default nlohmann::json accepts
         // such text and silently keeps one of the values.
         h.WriteLevelWithRaw(l, "m_RecordScore", "5, \"m_RecordScore\": 6");
     },
     "levels/level-01.json: /components/0/m_RecordScore: the key appears twice in one object"},
    {"BytesAfterANul",
     [](ContentLoaderTest& t, json s, json l) {
         auto& h = static_cast<HostileContentTest&>(t);
         // The length 12 counts the NUL and the 11 characters after it. Without it the string
         // would end at the NUL and add nothing.
         h.Write("scenes/game.json", s.dump() + std::string("\0{\"more\": 1}", 12));
         h.Write("levels/level-01.json", l);
     },
     "scenes/game.json: /: a NUL byte at offset"},
};

// The clock starts after the case has written its files, so the cost of building large inputs does
// not count against the limit.
TEST_P(HostileContentTest, IsRefusedWithFileAndPathQuickly) {
    GetParam().Write(*this, Scene(), Level());
    const auto start = std::chrono::steady_clock::now();
    const auto faults = Faults();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(HasLine(faults, GetParam().expected)) << Joined(faults);
    EXPECT_LT(seconds, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Content, HostileContentTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// A cycle is a file included from within itself. These includes stand next to each other, so a
// check that merely remembered files seen before would fail here. Other faults are allowed.
TEST_F(ContentLoaderTest, TheSameLevelIncludedTwiceSideBySideIsNoCycle) {
    json scene = Scene();
    scene["nodes"][0]["children"].push_back({{"include", "levels/level-01.json"}});
    Write("scenes/game.json", scene);
    Write("levels/level-01.json", Level());
    const auto faults = Faults();
    EXPECT_FALSE(HasLine(faults, "includes itself")) << Joined(faults);
}

// The same fan-out as in the million-node case, with three levels instead of six. A single fault,
// about the cannon, shows that the nodes raised none.
TEST_F(ContentLoaderTest, FanOutBelowTheNodeLimitStillLoads) {
    json scene = Scene();
    AddFanOut(scene, 3); // 1,111 nodes
    json level = Level();
    level["children"][2]["children"].push_back({{"name", "Many"}, {"template", "T0"}});
    Write("scenes/game.json", scene);
    Write("levels/level-01.json", level);
    const auto faults = Faults();
    // The small level has no cannon; that stays its only fault.
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_NE(faults[0].find("expected at least one cannon"), std::string::npos) << faults[0];
}

TEST_F(ContentLoaderTest, ASceneNamedByAbsolutePathStillIncludesOnlyFromTheContentFolder) {
    const fs::path elsewhere = m_Root.string() + "-elsewhere.json";
    json scene = Scene();
    // Climbs one step from the content folder and names the scene file itself. That file exists,
    // so the refusal is due to where it lies and not to a failed open.
    scene["nodes"][0]["children"].push_back(
        {{"include", "../" + m_Root.filename().string() + "-elsewhere.json"}});
    std::ofstream(elsewhere) << scene.dump();
    Write("levels/level-01.json", Level());
    ContentReport report;
    auto loaded = m_Loader.LoadScene(m_Engine, elsewhere.string(), report);
    fs::remove(elsewhere);
    std::vector<std::string> lines;
    for (const auto& f : report.Faults()) lines.push_back(report.Format(f));
    // The scene itself is read; its include of a file beside the content folder is not.
    EXPECT_TRUE(HasLine(lines, "-elsewhere.json: /: outside the content folder")) << Joined(lines);
    EXPECT_TRUE(HasLine(lines, "expected at least one cannon")) << Joined(lines);
}

// The game's own content stays well inside every bound.
TEST(ContentLimitsTest, TheGameSceneIsFarBelowTheLimits) {
    Engine engine;
    ContentLoader loader(GameComponents(), BRIMFUL_TEST_CONTENT_DIR);
    loader.SetRules(&GameContentRules::Check);
    ContentReport report;
    auto scene = loader.LoadScene(engine, "scenes/game.json", report);
    ASSERT_NE(scene, nullptr) << (report.Ok() ? "" : report.Format(report.Faults()[0]));
    std::size_t nodes = 0;
    // An explicit stack instead of recursion. A node is pushed once, as a root or by its parent,
    // and counted when popped, so the order does not matter.
    std::vector<SceneNode*> open(scene->Roots().begin(), scene->Roots().end());
    while (!open.empty()) {
        SceneNode* n = open.back();
        open.pop_back();
        ++nodes;
        for (SceneNode* c : n->Children()) open.push_back(c);
    }
    // Asking for a quarter of the limit makes this test fail long before the game's scene would be
    // refused.
    EXPECT_LT(nodes, static_cast<std::size_t>(NodeBuilder::kMaxNodes) / 4);
    EXPECT_LT(fs::file_size(fs::path(BRIMFUL_TEST_CONTENT_DIR) / "scenes/game.json"),
              StrictJson::kMaxFileBytes / 4);
}

} // namespace
} // namespace brimful

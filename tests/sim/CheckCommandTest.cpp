/*
 * Runs Simulator::Check on files with one planted fault and on valid ones, and checks both the
 * status and the place it reports. Each entry of kCases writes its file under a temporary
 * directory, beside a copy of the game's content, and hands back the file and the JSON pointer of
 * its fault. The shared test expects status 2 and a line naming both, or status 0 if the pointer
 * is empty. A separate test checks the original content as it stands.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/Simulator.h"
#include "services/TempDirectory.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

void WriteJson(const fs::path& file, const json& j) {
    // The cases write into folders such as "mine" that do not exist yet, and opening a stream does
    // not create them.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << j.dump(1);
}

// Sets the first field of that name found in the document; returns its JSON pointer.
std::string Break(json& document, const std::string& field, const json& value) {
    // Flattening lists the leaf values by pointer, so {"a": {"b": 1}} gives "/a/b". The entries
    // are sorted as text, which makes "first" mean first in that order: "/10" comes before "/2".
    const json flat = document.flatten();
    for (const auto& [pointer, old] : flat.items()) {
        const std::string suffix = "/" + field;
        // The slash in the suffix forces a match on the whole field name. The length must be
        // greater than the suffix, so a field at the top level of the document does not count.
        if (pointer.size() > suffix.size() &&
            pointer.compare(pointer.size() - suffix.size(), suffix.size(), suffix) == 0) {
            document[json::json_pointer(pointer)] = value;
            return pointer;
        }
    }
    // The empty pointer returned here would make the case look like a valid file, so the failure
    // is recorded first.
    ADD_FAILURE() << "no field " << field;
    return {};
}

struct CheckCase {
    const char* name;
    // Writes the file to check under `dir` (a copy of the content root is at dir/content) and returns
    // it, with the JSON path of the fault it holds (empty: the file is valid).
    std::function<fs::path(const fs::path& dir, std::string& faultPath)> make;
};

// GoogleTest finds this function through the namespace of CheckCase and prints the case's name
// where it would otherwise dump the object's bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

// The original content is only read from; the faulty files go into the temporary directory.
const fs::path kContent = BRIMFUL_TEST_CONTENT_DIR;

const CheckCase kCases[] = {
    {"a level file outside the content, its cup target a word",
     [](const fs::path& dir, std::string& at) {
         json level = ReadJson(kContent / "levels/level-05.json");
         at = Break(level, "m_BallsToWin", "ten");
         WriteJson(dir / "mine/level-05.json", level);
         return dir / "mine/level-05.json";
     }},
    {"a level file of the content that the game scene includes",
     [](const fs::path& dir, std::string& at) {
         // This replaces the level in the copied content, so the fault can also be reached through
         // the scene that includes it. The report must still start with the level file that was
         // given.
         json level = ReadJson(kContent / "levels/level-05.json");
         at = Break(level, "m_BallsToWin", "ten");
         WriteJson(dir / "content/levels/level-05.json", level);
         return dir / "content/levels/level-05.json";
     }},
    {"a new level file that no scene includes yet",
     [](const fs::path& dir, std::string& at) {
         json level = ReadJson(kContent / "levels/level-02.json");
         at = Break(level, "m_BallsToWin", "ten");
         WriteJson(dir / "content/levels/level-99.json", level);
         return dir / "content/levels/level-99.json";
     }},
    {"a level file with a name of its own",
     [](const fs::path& dir, std::string& at) {
         json level = ReadJson(kContent / "levels/level-12.json");
         at = Break(level, "m_BallToShoot", json::array({1, 2}));
         WriteJson(dir / "shared-level.json", level);
         return dir / "shared-level.json";
     }},
    {"a scene file outside the content",
     [](const fs::path& dir, std::string& at) {
         json scene = ReadJson(kContent / "scenes/game.json");
         at = Break(scene, "m_LevelToRestart", "three");
         WriteJson(dir / "scenes-of-mine/game.json", scene);
         return dir / "scenes-of-mine/game.json";
     }},
    {"an input script",
     [](const fs::path& dir, std::string& at) {
         // Pointers count from 0, so the bad "press" in the second step is at "/steps/1/press";
         // the first step is valid.
         const json script = json::parse(R"({"steps": [{"stroke": [[-2, 0], [2, -1]], "seconds": 0.3},
                                                       {"press": "middle", "seconds": 1}]})");
         at = "/steps/1/press";
         WriteJson(dir / "play.json", script);
         return dir / "play.json";
     }},
    {"a file that is none of the three",
     [](const fs::path& dir, std::string& at) {
         // No single field is to blame here, so the fault is expected at the root of the document.
         at = "/";
         WriteJson(dir / "notes.json", json{{"colour", "blue"}});
         return dir / "notes.json";
     }},
    {"a valid level file outside the content",
     [](const fs::path& dir, std::string&) {
         // The pointer is left empty, which sends the test down the branch for valid files.
         WriteJson(dir / "mine/level-07.json", ReadJson(kContent / "levels/level-07.json"));
         return dir / "mine/level-07.json";
     }},
    {"a valid script outside the content",
     [](const fs::path& dir, std::string&) {
         // A solution of the game serves as the valid script.
         WriteJson(dir / "mine/play.json", ReadJson(kContent / "solutions/level-07.json"));
         return dir / "mine/play.json";
     }},
};

class CheckCommandTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckCommandTest, ChecksTheFileGivenAndNamesEachFaultByFileAndPath) {
    testing::TempDirectory dir;
    // The copy must come before make(), because some cases overwrite or add level files inside it.
    fs::copy(kContent, dir.Path() / "content", fs::copy_options::recursive);
    std::string faultPath;
    const fs::path file = GetParam().make(dir.Path(), faultPath);
    // Created after make(), so the planted file is in place before the simulator can read the
    // content.
    Simulator sim((dir.Path() / "content").string());
    std::ostringstream out;
    const int status = sim.Check({file.string()}, out);
    if (faultPath.empty()) {
        EXPECT_EQ(status, 0) << out.str();
        EXPECT_NE(out.str().find("content is valid"), std::string::npos) << out.str();
    } else {
        EXPECT_EQ(status, 2) << out.str();
        // A field set on a copy of a template may be reported where the copy's component is; either
        // way the path runs from the node down to the field.
        const std::size_t set = faultPath.find("/set/");
        const std::string node = set == std::string::npos ? faultPath : faultPath.substr(0, set);
        const std::string field = set == std::string::npos ? "" : faultPath.substr(faultPath.rfind('/'));
        const std::string start = file.string() + ": " + node;
        bool found = false;
        std::istringstream lines(out.str());
        // A line counts if it begins with the file and the node and has the field followed by ": "
        // somewhere after them. For an empty field that leaves just the ": " to be found.
        for (std::string line; std::getline(lines, line);)
            found = found ||
                    (line.rfind(start, 0) == 0 && line.find(field + ": ", start.size()) != std::string::npos);
        EXPECT_TRUE(found) << "wanted " << start << "..." << field << "\ngot:\n" << out.str();
    }
}

// The cases are numbered because their descriptions contain spaces and commas, which GoogleTest
// does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Files, CheckCommandTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CheckCommand, TheGamesOwnContentIsValid) {
    Simulator sim(kContent.string());
    std::ostringstream out;
    // With no files given the content root itself is checked. The second call names a level, a
    // scene and a script together, so all three kinds must pass in one run.
    EXPECT_EQ(sim.Check({}, out), 0) << out.str();
    EXPECT_EQ(
        sim.Check({(kContent / "levels/level-05.json").string(), (kContent / "scenes/game.json").string(),
                   (kContent / "solutions/level-05.json").string()},
                  out),
        0)
        << out.str();
}

} // namespace
} // namespace brimful

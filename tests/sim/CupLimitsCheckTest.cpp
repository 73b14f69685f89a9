/*
 * Checks that the simulator's Check command holds a cup's ball target and three-star count to
 * their limits. Each case copies the whole test content into a temporary directory, writes its two
 * numbers into the cup of level 5, and runs Check on that one edited file. A valid pair must give
 * status 0; a faulty one must give status 2 and a line naming the file and the field at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// A cup's target and three-star count as a level file sets them.
struct CupCase {
    const char* name;
    long long ballsToWin;
    long long threeStars;
    const char* fault; // the field `check` names, with what it expected; empty: the level is valid
};

// The three-star count must be above the target and neither may pass 100000. Rows sit right at the
// edges: 10 against 10 fails and 11 passes, 100001 fails and 100000 passes. In the row with 100001
// and 100002 the order is right, so the target's upper limit is what gets named.
const CupCase kCupCases[] = {
    {"ThreeStarsAtTheSmallestInt", 10, -2147483648LL, "m_3StarsScore: expected an integer > m_BallsToWin"},
    {"ThreeStarsNegative", 10, -1, "m_3StarsScore: expected an integer > m_BallsToWin"},
    {"ThreeStarsAtTheTarget", 10, 10, "m_3StarsScore: expected an integer > m_BallsToWin"},
    {"ThreeStarsPastAnyCup", 10, 100001, "m_3StarsScore: expected an integer <= 100000"},
    {"TargetPastAnyCup", 100001, 100002, "m_BallsToWin: expected an integer <= 100000"},
    {"ThreeStarsOneAboveTheTarget", 10, 11, ""},
    {"BothAtTheirBounds", 99999, 100000, ""},
};

class CupLimitsCheckTest : public ::testing::TestWithParam<CupCase> {};

TEST_P(CupLimitsCheckTest, CheckRefusesACupWhoseThirdStarIsNotBeyondItsTarget) {
    const CupCase& c = GetParam();
    testing::TempDirectory dir;
    fs::copy(kContent, dir.Path() / "content", fs::copy_options::recursive);
    const fs::path file = dir.Path() / "content/levels/level-05.json";
    json level;
    std::ifstream(file) >> level;
    std::string cupPointer;
    // Flattening turns the level into a map from JSON pointer to leaf value, so the cup is found
    // at whatever depth it lies. Cutting the field's name off "/x/Cup/m_BallsToWin" leaves
    // "/x/Cup", the base for both edits.
    const json flat = level.flatten();
    for (const auto& [pointer, value] : flat.items())
        if (cupPointer.empty() && pointer.ends_with("/Cup/m_BallsToWin"))
            cupPointer = pointer.substr(0, pointer.size() - std::string("/m_BallsToWin").size());
    ASSERT_FALSE(cupPointer.empty()) << "level 5 sets no cup target";
    level[json::json_pointer(cupPointer + "/m_BallsToWin")] = c.ballsToWin;
    level[json::json_pointer(cupPointer + "/m_3StarsScore")] = c.threeStars;
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the simulator reads it.
    std::ofstream(file) << level.dump(1);

    Simulator sim((dir.Path() / "content").string());
    std::ostringstream out;
    const int status = sim.Check({file.string()}, out);
    if (std::string(c.fault).empty()) {
        EXPECT_EQ(status, 0) << out.str();
        return;
    }
    EXPECT_EQ(status, 2) << out.str();
    bool named = false;
    std::istringstream lines(out.str());
    // File, pointer and fault must stand on the same line, and the line must start with the file's
    // path.
    for (std::string line; std::getline(lines, line);)
        named =
            named || (line.rfind(file.string() + ": /", 0) == 0 && line.find(c.fault) != std::string::npos);
    EXPECT_TRUE(named) << "wanted " << file.string() << ": /.../" << c.fault << "\ngot:\n" << out.str();
}

INSTANTIATE_TEST_SUITE_P(Cups, CupLimitsCheckTest, ::testing::ValuesIn(kCupCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimful

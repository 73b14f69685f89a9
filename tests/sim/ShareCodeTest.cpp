/*
 * Tests the share code, a short text that carries a level, the identity of its level file and a
 * script rounded to thousandths. Helpers here take codes apart and build new ones with a matching
 * checksum, so that a refusal can be traced to the fault meant and not to the checksum. The stored
 * solutions are encoded, decoded and played through the Simulator, while a table of broken codes
 * checks each fault and message. The last tests run the share and replay commands as separate
 * processes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimProgram.h"
#include "app/common/ScriptFile.h"
#include "app/common/ShareCode.h"
#include "app/sim/Simulator.h"
#include "services/TempDirectory.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Fault = ShareCode::Fault;
using Step = InputScript::Step;

const fs::path kContent = BRIMFUL_TEST_CONTENT_DIR;

// The code's text alphabet and its bytes, written here on their own so the tests can build codes
// the game never writes (a newer version, a crafted size) with a checksum that matches.
const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Turns the text after the prefix back into bytes, six bits a character with the high bits first.
// "QUI" is 16, 20, 8: the 18 bits give 0x41 and 0x42, and the two left over are dropped. The code
// must begin with the prefix and hold characters of the alphabet only, as nothing is checked here.
std::string BytesOf(const std::string& code) {
    std::string bytes;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : code.substr(ShareCode::kPrefix.size())) {
        // Old bits run off the top of the 32, which does no harm: at most 12 bits are still
        // waiting to be used after this step.
        bits = (bits << 6) | static_cast<std::uint32_t>(kAlphabet.find(c));
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>((bits >> held) & 0xff));
        }
    }
    return bytes;
}

std::string CodeOf(const std::string& bytes) {
    return ShareCode::TextOf(bytes);
}

// A code of the given version byte and body, with its length and a matching checksum.
std::string Signed(std::uint8_t version, const std::string& body) {
    std::string bytes(1, static_cast<char>(version));
    // Writes the length seven bits at a time, low bits first, with the top bit set while more
    // follow: 300 becomes 0xac 0x02. The test for the end comes after the push, so an empty body
    // still gets its one zero byte.
    for (std::size_t n = body.size();; n >>= 7) {
        bytes.push_back(static_cast<char>((n & 0x7f) | (n >= 0x80 ? 0x80 : 0)));
        if (n < 0x80) break;
    }
    bytes += body;
    // The checksum covers the version and the length as well as the body, so it must be taken
    // before its own four bytes are added. They go in low byte first.
    const std::uint32_t crc = ShareCode::Crc32(bytes);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(crc >> (8 * i)));
    return CodeOf(bytes);
}

// The body of a real code: what lies between the length and the checksum.
std::string BodyOf(const std::string& code) {
    const std::string bytes = BytesOf(code);
    // Starts after the version byte and stops on the last byte of the length, the first without
    // its top bit. With 26 bytes and a length of one byte, at is 1 and the body is 26 - 1 - 1 - 4
    // = 20 bytes.
    std::size_t at = 1;
    while (static_cast<std::uint8_t>(bytes[at]) & 0x80) ++at;
    return bytes.substr(at + 1, bytes.size() - at - 1 - 4);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failure
// the caller goes on with whatever script the load left.
InputScript Load(const fs::path& file) {
    InputScript script;
    std::ostringstream err;
    EXPECT_TRUE(ScriptFile::Load(file.string(), script, err)) << err.str();
    return script;
}

// Compares the floats exactly, which holds when both sides come to the same grid value. The sizes
// are asserted before the indexing that relies on them; a failed ASSERT leaves this helper but not
// the test that called it. Notes are not compared.
void ExpectSameSteps(const InputScript& a, const InputScript& b) {
    ASSERT_EQ(a.steps.size(), b.steps.size());
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        EXPECT_EQ(a.steps[i].kind, b.steps[i].kind) << "step " << i;
        EXPECT_EQ(a.steps[i].seconds, b.steps[i].seconds) << "step " << i;
        ASSERT_EQ(a.steps[i].points.size(), b.steps[i].points.size()) << "step " << i;
        for (std::size_t k = 0; k < a.steps[i].points.size(); ++k)
            EXPECT_EQ(a.steps[i].points[k], b.steps[i].points[k]) << "step " << i << " point " << k;
    }
}

// Gives 0 when the level file has no identity, after recording the failure.
std::uint32_t IdentityOf(int level) {
    ContentReport report;
    const auto identity = ShareCode::LevelIdentity(ShareCode::LevelFile(kContent, level), report);
    EXPECT_TRUE(identity.has_value());
    return identity.value_or(0);
}

// Has to stay below kContent: globals of one file are initialised from top to bottom.
const std::string kLevel3 = (kContent / "solutions/level-03.json").string();

TEST(ShareCode, Crc32IsTheCommonOne) {
    // The well-known check value of CRC-32 for these nine digits.
    EXPECT_EQ(ShareCode::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(ShareCode::Crc32(""), 0u);
}

TEST(ShareCode, AScriptGoesToTheGridAndLosesOnlyItsNote) {
    InputScript script;
    script.note = "a note";
    // The values sit close to the grid of thousandths on either side: 1.2344 goes down to 1.234,
    // -5.6786 goes to -5.679, 99.9996 reaches the round 100 and -0.0004 becomes 0. One step of
    // each kind is present.
    script.steps = {{Step::Kind::Stroke, {{1.2344f, -5.6786f}, {0.0006f, 99.9996f}, {-100, 100}}, 0.3334f},
                    {Step::Kind::Cancel, {}, 0},
                    {Step::Kind::Wait, {}, 0.0161f},
                    {Step::Kind::Press, {{-0.0004f, 0.0006f}}, 12.3456f}};
    // Any identity will do here: Decode gets no content folder to compare it with and hands it
    // back as it stood in the code.
    const ShareCode::Decoded decoded = ShareCode::Decode(ShareCode::Encode(4, 0xdeadbeef, script));
    ASSERT_TRUE(decoded.Ok()) << decoded.message;
    EXPECT_EQ(decoded.level, 4);
    EXPECT_EQ(decoded.levelIdentity, 0xdeadbeefu);
    EXPECT_TRUE(decoded.script.note.empty());
    InputScript expected;
    expected.steps = {{Step::Kind::Stroke, {{1.234f, -5.679f}, {0.001f, 100}, {-100, 100}}, 0.333f},
                      {Step::Kind::Cancel, {}, 0},
                      {Step::Kind::Wait, {}, 0.016f},
                      {Step::Kind::Press, {{0, 0.001f}}, 12.346f}};
    ExpectSameSteps(decoded.script, expected);
    // Quantised must agree with a trip through a code, since other tests use it to say what a
    // decoded script should be.
    ExpectSameSteps(ShareCode::Quantised(script), expected);
    // A script on the grid is its own quantised script.
    ExpectSameSteps(ShareCode::Quantised(expected), expected);
}

TEST(ShareCode, ALevelFileKeepsItsIdentityWhenLaidOutAnewAndLosesItWhenAValueChanges) {
    testing::TempDirectory dir;
    const json level = json::parse(std::ifstream(ShareCode::LevelFile(kContent, 3)));
    const auto identity = [&](const json& document, int indent) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before LevelIdentity reads it. Each call overwrites the same file.
        std::ofstream(dir.Path() / "level.json") << document.dump(indent);
        ContentReport report;
        return ShareCode::LevelIdentity(dir.Path() / "level.json", report);
    };
    EXPECT_EQ(identity(level, 1), IdentityOf(3));
    // An indent of -1 writes the document on one line, the furthest from the indented layout
    // above.
    EXPECT_EQ(identity(level, -1), IdentityOf(3));
    json moved = level;
    // An added key is enough to change the identity.
    moved["moved"] = 1;
    EXPECT_NE(identity(moved, 1), IdentityOf(3));
    EXPECT_NE(IdentityOf(3), IdentityOf(4));
    ContentReport report;
    // A missing file gives no identity and also leaves a fault in the report.
    EXPECT_FALSE(ShareCode::LevelIdentity(dir.Path() / "missing.json", report).has_value());
    EXPECT_FALSE(report.Ok());
}

// Every stored solution: its code reads back as its quantised script, and plays to the win the
// solution itself plays, with the same score and stars.
class EverySolution : public ::testing::TestWithParam<std::string> {};

TEST_P(EverySolution, RoundTripsThroughItsCodeToTheSameWin) {
    const fs::path file = kContent / "solutions" / GetParam();
    // Takes the two digits after "level-": "level-03.json" gives "03" and so level 3. A solution's
    // file name must keep that form.
    const int level = std::stoi(GetParam().substr(6, 2));
    const InputScript script = Load(file);
    const std::string code = ShareCode::Encode(level, IdentityOf(level), script);
    const ShareCode::Decoded decoded = ShareCode::Decode(code);
    ASSERT_TRUE(decoded.Ok()) << decoded.message;
    EXPECT_EQ(decoded.level, level);
    EXPECT_EQ(decoded.levelIdentity, IdentityOf(level));
    ExpectSameSteps(decoded.script, ShareCode::Quantised(script));
    EXPECT_LE(code.size(), 128u) << code; // short enough to type or send in a message

    Simulator sim(kContent.string());
    std::ostringstream err;
    // One replay reads the solution file as it is and the other plays the decoded script, so equal
    // outcomes show that the rounding did not change the game.
    const auto original = sim.Replay(level, file.string(), 1, "", err);
    const auto shared = sim.Replay(level, decoded.script, "code", 1, "", err);
    ASSERT_TRUE(original && shared) << err.str();
    EXPECT_EQ(shared->result, "won");
    EXPECT_EQ(shared->score, original->score);
    EXPECT_EQ(shared->stars, original->stars);
    // Equal frame counts are the strictest of these checks: the same score could still come from a
    // win at another moment.
    EXPECT_EQ(shared->frames, original->frames);
}

std::vector<std::string> SolutionNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kContent / "solutions"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
    // A directory is listed in no set order; sorting keeps the order of the tests the same from
    // run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest allows only letters, digits and underscores in these names, so "level-03.json"
// becomes "level_03".
INSTANTIATE_TEST_SUITE_P(Stored, EverySolution, ::testing::ValuesIn(SolutionNames()), [](const auto& info) {
    std::string name = fs::path(info.param).stem().string();
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// The name becomes part of the test's name, so it must be unique and without spaces or dashes. The
// message is a part of the full text, not the whole.
struct RefusedCase {
    const char* name;
    std::string code;
    Fault fault;
    const char* message;
};

std::string Level3Code() {
    return ShareCode::Encode(3, IdentityOf(3), Load(kLevel3));
}

std::vector<RefusedCase> RefusedCases() {
    const std::string good = Level3Code();
    std::string flipped = good;
    // Picks 'B' when the character is already 'A', so the code is sure to change.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    // The last character with a spare bit set: a code whose bytes are not a multiple of three has
    // spare bits there (a level number of two bytes, in place of one, moves the count on by one).
    std::string endBits = (good.size() - ShareCode::kPrefix.size()) % 4 != 0
                              ? good
                              : ShareCode::Encode(200, IdentityOf(3), Load(kLevel3));
    // Or-ing 1 into the character's number sets its lowest bit, which is spare here: 'I' (8) would
    // become 'J' (9). The bytes stay the same and their checksum still matches, so the decoder has
    // to look at the spare bits themselves.
    endBits.back() = kAlphabet[kAlphabet.find(endBits.back()) | 1];
    const std::string body = BodyOf(good);
    // level 3, identity 0, then a step count or a stroke head far beyond the caps
    const std::string head = std::string("\x03\0\0\0\0", 5);
    // The bodies go through Signed so that the checksum passes and the later checks are reached.
    // Numbers are read seven bits at a time: c0 84 3d is 64 + 4 * 128 + 61 * 16384 = 1000000
    // steps, and c0 b8 02 is 40000, a stroke head reported as 10002 points. Literals with zero
    // bytes inside need their length given, or the string would end at the first zero.
    return {
        {"Empty", "", Fault::Empty, "empty"},
        {"OtherPrefix", "xx-" + good.substr(3), Fault::NotACode, "starts with \"bf-\""},
        {"PaddedBase64", good + "=", Fault::BadCharacter, "0x3d at character"},
        {"PlainBase64Character", good.substr(0, 10) + "+" + good.substr(11), Fault::BadCharacter, "0x2b"},
        {"FlippedCharacter", flipped, Fault::Damaged, "checksum does not match"},
        {"SpareBitsOfTheLastCharacter", endBits, Fault::Damaged, "damaged"},
        {"LastFourCharactersCut", good.substr(0, good.size() - 4), Fault::CutShort, "cut short"},
        {"PrefixOnly", std::string(ShareCode::kPrefix), Fault::CutShort, "cut short"},
        {"OneCharacterOver", good + "AAAA", Fault::Damaged, "longer than it says"},
        {"NewerVersion", Signed(2, body), Fault::NewerFormat, "made by a newer version"},
        {"NoVersion", Signed(0, body), Fault::Damaged, "no format version"},
        {"TooManySteps", Signed(1, head + "\xc0\x84\x3d"), Fault::TooLarge, "1000000 steps"},
        {"TooManyPoints", Signed(1, head + "\x01" + "\xc0\xb8\x02"), Fault::TooLarge, "10002 points"},
        {"VarintOverflow", Signed(1, head + "\xff\xff\xff\xff\xff\x01"), Fault::Damaged, "damaged"},
        {"StepsCutShortInsideTheChecksum", Signed(1, head + "\x02\x02\x10"), Fault::Damaged, "cut short"},
        {"BytesAfterTheLastStep", Signed(1, body + "\x02"), Fault::Damaged, "bytes follow its last step"},
        {"PointBeyondTheField", Signed(1, head + std::string("\x01\x01\x01\xe8\xc7\x0c\x00", 7)),
         Fault::Damaged, "script is refused"},
        {"CancelFirst", Signed(1, head + "\x01\x03"), Fault::Damaged, "a cancel follows"},
        {"NoLevel", Signed(1, std::string("\0\0\0\0\0\0", 6)), Fault::Damaged, "names no level"},
        {"TooLong", std::string(ShareCode::kPrefix) + std::string(ShareCode::kMaxCodeChars, 'A'),
         Fault::TooLarge, "longer than"},
    };
}

class RefusedCode : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCode, IsRefusedWithItsFaultAndMessage) {
    const ShareCode::Decoded decoded = ShareCode::Decode(GetParam().code);
    EXPECT_EQ(decoded.fault, GetParam().fault) << decoded.message;
    EXPECT_NE(decoded.message.find(GetParam().message), std::string::npos) << decoded.message;
    // A refused code must not leave a half-read script behind.
    EXPECT_TRUE(decoded.script.steps.empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, RefusedCode, ::testing::ValuesIn(RefusedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Tries four other characters at each place, the prefix included, and each shorter length from
// nothing up to one character less. The whole code is decoded first, since the refusals would
// prove nothing if it were bad already.
TEST(ShareCode, EveryChangeOfOneCharacterAndEveryCutIsRefused) {
    const std::string good = Level3Code();
    ASSERT_TRUE(ShareCode::Decode(good).Ok());
    for (std::size_t i = 0; i < good.size(); ++i)
        for (const char c : {'A', 'f', '9', '_'}) {
            if (good[i] == c) continue;
            std::string changed = good;
            changed[i] = c;
            EXPECT_FALSE(ShareCode::Decode(changed).Ok()) << "character " << i << " as " << c;
        }
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(ShareCode::Decode(good.substr(0, n)).Ok()) << "cut to " << n;
}

// The command line: share prints the code, replay --code plays it as replay plays the quantised
// script, and a refused code exits 2 before any play.
class ShareCommandLine : public ::testing::Test {
protected:
    testing::TempDirectory dir;

    // Checks the exit status and returns standard output, with standard error in the failure text
    // and in err when given. The limit is 120 seconds in place of the usual 60; a program stopped
    // for time has status -1, which fails the check.
    static std::string Run(const std::vector<std::string>& args, int expectedStatus,
                           std::string* err = nullptr) {
        const auto ended = testing::RunSim(args, 120);
        EXPECT_EQ(ended.status, expectedStatus) << ended.err;
        if (err) *err = ended.err;
        return ended.out;
    }
};

// A recorded play is kept to thousandths; its code plays it to the same frame and score, where
// lines moved by a few thousandths would play another game.
TEST_F(ShareCommandLine, ACodeReplaysAsItsScriptFileDoes) {
    InputScript script = Load(kLevel3);
    for (Step& step : script.steps) {
        // The shifts are whole thousandths, so 0.5 becomes 0.504, which a grid of hundredths would
        // lose.
        for (Vec2& p : step.points) p = p + Vec2{0.004f, -0.003f};
        step.seconds += 0.004f;
    }
    const fs::path recorded = dir.Path() / "recorded.json";
    ASSERT_TRUE(ScriptFile::Save(recorded.string(), LevelScript{3, script}));

    std::string code = Run({"share", "--level", "3", "--script", recorded.string()}, 0);
    ASSERT_FALSE(code.empty());
    code.pop_back(); // the newline
    // The expected code is made from the file read back, the same input the program had, and not
    // from the script in memory.
    EXPECT_EQ(code, ShareCode::Encode(3, IdentityOf(3), Load(recorded)));
    const json shared = json::parse(Run({"replay", "--code", code}, 0));
    const json direct = json::parse(Run({"replay", "--level", "3", "--script", recorded.string()}, 0));
    // Compares the whole printed outcomes, so any field that differs fails the test.
    EXPECT_EQ(shared, direct);
    EXPECT_EQ(shared["result"], "won");
}

TEST_F(ShareCommandLine, AScriptThatDoesNotWinGetsNoCode) {
    const fs::path file = dir.Path() / "wait.json";
    ASSERT_TRUE(ScriptFile::Save(file.string(), LevelScript{3, Simulator::PressOnlyScript()}));
    std::string err;
    // Exit status 1 tells a script that does not win from the bad arguments and codes below, which
    // exit with 2. Nothing may be printed as a code.
    EXPECT_EQ(Run({"share", "--level", "3", "--script", file.string()}, 1, &err), "");
    EXPECT_NE(err.find("does not win level 3"), std::string::npos) << err;
}

TEST_F(ShareCommandLine, ABadCodeExitsTwoWithWhy) {
    const std::string good = Level3Code();
    InputScript level3 = Load(kLevel3);
    // Two of the codes are sound in themselves and fail later: flipping one bit of the identity
    // makes it belong to another level file, and level 999 is not in the content. In "bf-AAAA!"
    // the '!' is character 8, counted from 1 with the prefix included.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"replay", "--code", good.substr(0, good.size() - 6)}, "cut short"},
        {{"replay", "--code", "bf-AAAA!"}, "0x21 at character 8"},
        {{"replay", "--code", ShareCode::Encode(3, IdentityOf(3) ^ 1, level3)},
         "made for another version of level 3"},
        {{"replay", "--code", ShareCode::Encode(999, 0, level3)},
         "the code is for level 999; the content has"},
        {{"replay", "--code", good, "--level", "3"}, "no --level"},
        {{"replay", "--code", good, "--seed", "4"}, "no --seed"},
        {{"replay", "--all", "--code", good}, "no --code"},
        {{"share", "--level", "999", "--script", kLevel3}, "the content has"},
    };
    for (const auto& c : cases) {
        std::string err;
        // The third argument labels a failure, so each case needs at least three.
        EXPECT_EQ(Run(c.args, 2, &err), "") << c.args[2];
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST_F(ShareCommandLine, ACodeForAChangedLevelFileIsRefused) {
    const fs::path content = dir.Path() / "content";
    // Works on a copy, so that the change below does not touch the content the other tests read.
    fs::copy(kContent, content, fs::copy_options::recursive);
    json level = json::parse(std::ifstream(ShareCode::LevelFile(content, 3)));
    level["designerNote"] = "changed";
    std::ofstream(ShareCode::LevelFile(content, 3)) << level.dump(1);
    std::string err;
    // Level3Code takes its identity from the unchanged content while --content names the changed
    // copy; that difference is what must be refused.
    Run({"replay", "--content", content.string(), "--code", Level3Code()}, 2, &err);
    EXPECT_NE(err.find("made for another version of level 3"), std::string::npos) << err;
}

} // namespace
} // namespace brimful

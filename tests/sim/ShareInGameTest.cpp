/*
 * Tests share codes from the player's side. A win played in the real game must show a code on its
 * panel, and the simulator, run as its own process, must play that code back to the same score and
 * stars. The ShareLink tests then follow a code the other way: CodeIn finds it in pasted text or a
 * link, and Open decodes it and checks it against the content. The last test joins both ends by
 * opening a link that ShareCodeWriter made.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/common/ShareCode.h"
#include "app/common/ShareCodeWriter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "progress/RealGameTest.h"
#include "screens/ShareCodeUI.h"
#include "sim/SimProgram.h"

namespace brimful {
namespace {

const std::string kContent = BRIMFUL_TEST_CONTENT_DIR;

// The win panel's share code of a win played in the game plays back the same win, with its score.
class ShareInGameTest : public testing::RealGameTest {};

TEST_F(ShareInGameTest, TheWinPanelsCodePlaysTheWinBackWithItsScore) {
    for (const int level : {2, 5}) {
        SCOPED_TRACE(level);
        // A fatal failure inside a helper ends only the helper; this wrapper ends the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(OpenAt(level));
        InputScript solution;
        ASSERT_NO_FATAL_FAILURE(LoadSolution(level, solution));
        session.Play(solution);
        ASSERT_TRUE(session.Won());
        // The reference points into the open scene, so it must not be used after the scene is
        // replaced at the end of the loop.
        const ShareCodeUI& share = *GetScene().FindComponent<ShareCodeUI>();
        const std::string code = share.Code();
        // rfind with position 0 can match only at the start, which makes this a test for the
        // prefix.
        ASSERT_EQ(code.rfind("bf-", 0), 0u) << code;
        EXPECT_TRUE(GetScene().FindPath("Screens/Win/Panel/Help/Share")->ActiveSelf());
        const std::string shown(
            GetScene().FindPath("Screens/Win/Panel/Help/Share/Code")->GetComponent<TextLabel>()->Text());
        // The label shows the code broken up by Wrapped, while Code() gives the plain text that is
        // decoded and replayed below.
        EXPECT_EQ(shown, ShareCodeUI::Wrapped(code));

        const ShareCode::Decoded decoded = ShareCode::Decode(code);
        ASSERT_TRUE(decoded.Ok()) << decoded.message;
        EXPECT_EQ(decoded.level, level);
        const auto replayed = testing::RunSim({"replay", "--code", code}, 120);
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        const auto outcome = nlohmann::json::parse(replayed.out);
        EXPECT_EQ(outcome["result"], "won");
        EXPECT_EQ(outcome["score"], session.GetOutcome().score);
        EXPECT_EQ(outcome["stars"], session.GetOutcome().stars);
        // Comes after the last use of the share component, and clears the scene before the next
        // level is opened.
        runtime.GetEngine().ReplaceScene(nullptr);
    }
}

TEST(ShareLinkTest, TheCodeIsFoundInWhatAPlayerPastesOrOpens) {
    struct Case {
        const char* text;
        const char* code;
    };
    // The code ends at '&', at '#' or at white space, and in "?barcode=7#code=bf-AbC" the "code="
    // inside "barcode=" must not be taken for the key. An empty value gives an empty code.
    const Case cases[] = {
        {"bf-AbC_d-9", "bf-AbC_d-9"},
        {"  bf-AbC\n", "bf-AbC"},
        {"https://example.org/brimful/index.html#code=bf-AbC", "bf-AbC"},
        {"https://example.org/?code=bf-AbC", "bf-AbC"},
        {"https://example.org/?lang=en&code=bf-AbC&from=mail", "bf-AbC"},
        {"https://example.org/?code=bf-AbC#top", "bf-AbC"},
        {"https://example.org/?barcode=7#code=bf-AbC", "bf-AbC"},
        {"#code=", ""},
        {"https://example.org/index.html",
         "https://example.org/index.html"}, // no code: refused by the reader
    };
    for (const Case& c : cases) EXPECT_EQ(ShareLink::CodeIn(c.text), c.code) << c.text;
}

// A code that cannot play says why, in words a player reads, and plays nothing.
TEST(ShareLinkTest, ADamagedOrForeignCodeIsRefusedWithAClearMessage) {
    InputScript script;
    InputScript::Step press;
    press.kind = InputScript::Step::Kind::Press;
    press.points.push_back({0, -1});
    press.seconds = 2;
    script.steps.push_back(press);
    ContentReport report;
    const auto identity = ShareCode::LevelIdentity(ShareCode::LevelFile(kContent, 2), report);
    ASSERT_TRUE(identity);
    const std::string good = ShareCode::Encode(2, *identity, script);
    std::string damaged = good;
    // Swaps the middle character for one that is sure to differ, so the code no longer matches its
    // checksum.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    struct Case {
        std::string text, says;
    };
    // The last two codes are encoded properly and decode well; they are refused only when compared
    // with the content, so each must get its own message and not the general one.
    const Case cases[] = {
        {damaged, "this share code cannot be played: "},
        {"https://example.org/index.html", "this share code cannot be played: "},
        {ShareCode::Encode(2, *identity ^ 1u, script), "made on another version of level 2"},
        {ShareCode::Encode(999, *identity, script), "for level 999, which this game does not have"},
    };
    for (const Case& c : cases) {
        const ShareLink::Opened opened = ShareLink::Open(c.text, kContent);
        EXPECT_FALSE(opened.Ok()) << c.text;
        EXPECT_NE(opened.message.find(c.says), std::string::npos) << opened.message;
    }
    // The unchanged code must open, which shows that the refusals above come from the changes and
    // not from the script.
    const ShareLink::Opened opened = ShareLink::Open("https://example.org/#code=" + good, kContent);
    ASSERT_TRUE(opened.Ok()) << opened.message;
    EXPECT_EQ(opened.win.level, 2);
}

TEST(ShareLinkTest, TheWebsWriterGivesALinkThatOpensTheWin) {
    ShareCodeWriter writer(kContent);
    writer.SetLinkPrefix("https://example.org/brimful/index.html#code=");
    InputScript script;
    InputScript::Step press;
    press.kind = InputScript::Step::Kind::Press;
    press.points.push_back({0, -1});
    press.seconds = 2;
    script.steps.push_back(press);
    const std::string link = writer.CodeOf(3, script);
    // The code has to follow the prefix directly, with nothing between them.
    ASSERT_EQ(link.rfind("https://example.org/brimful/index.html#code=bf-", 0), 0u) << link;
    const ShareLink::Opened opened = ShareLink::Open(link, kContent);
    ASSERT_TRUE(opened.Ok()) << opened.message;
    EXPECT_EQ(opened.win.level, 3);
    // The link prefix is still set here, yet the result must be wholly empty and not a link
    // without a code.
    EXPECT_EQ(writer.CodeOf(999, script), ""); // no such level file: no code
}

} // namespace
} // namespace brimful

/*
 * Boots the whole game on a prepared save file and reads which notice, if any, it puts on screen.
 * The tests replace the file with plain text, leave a first game's save alone, or have that first
 * game store impossible values before a second one boots.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "screens/SaveNoticeUI.h"
#include "screens/WalletUIPanel.h"
#include "services/TempDirectory.h"
#include "store/ContentGame.h"

namespace brimful {
namespace {

using testing::ContentGame;

// The game on a save file that a first game wrote (or damage replaced), then booted again.
class SaveNoticeAtStartTest : public ::testing::Test {
protected:
    static std::string ShownNotice(ContentGame& game) {
        for (int i = 0; i < 3; ++i) game.GetEngine().Frame(ContentGame::kFrame);
        const SaveNoticeUI* notice = game.GetEngine().CurrentScene()->FindComponent<SaveNoticeUI>();
        // Empty stands for nothing shown, whether the scene has no notice or its panel is hidden.
        if (notice == nullptr || !notice->m_Panel->ActiveSelf()) return "";
        return std::string(notice->m_Text->Text());
    }

    testing::TempDirectory dir;
    std::filesystem::path path = dir.Path() / "save.db";
};

TEST_F(SaveNoticeAtStartTest, ADamagedSaveSetAsideIsToldOnScreen) {
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the game boots.
    std::ofstream(path) << "not a save at all, just some words in a file that is long enough";
    ContentGame game(path);
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(ShownNotice(game), SaveNoticeUI::kDamagedMessage);
}

TEST_F(SaveNoticeAtStartTest, AnIntactSaveIsPlayedWithoutANotice) {
    {
        // The first game is gone by the end of this block, before the second opens the same file.
        ContentGame first(path);
        ASSERT_TRUE(first.Boot());
    }
    ContentGame game(path);
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(ShownNotice(game), "");
}

TEST_F(SaveNoticeAtStartTest, ImpossibleStoredValuesAreShownAsFirstRunValuesWithANotice) {
    {
        ContentGame first(path);
        ASSERT_TRUE(first.Boot());
        first.Store().SetInt("Coins", -15);
        first.Store().SetInt("LeaderboardRank", -15);
    }
    ContentGame game(path);
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(ShownNotice(game), SaveNoticeUI::kImplausibleMessage);
    const WalletUIPanel* wallet = game.GetEngine().CurrentScene()->FindComponent<WalletUIPanel>();
    EXPECT_EQ(wallet->m_CoinsText->Text(), "10");
    EXPECT_EQ(game.Store().GetInt("LeaderboardRank"), 50000);
}

} // namespace
} // namespace brimful

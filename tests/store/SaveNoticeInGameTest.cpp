/*
 * Boots the whole game on a save in a temporary folder and checks whether the notice panel is on
 * screen. NoticeShown runs some frames and then looks at the panel and its text. The writable and
 * the read-only save differ only in the file mode, which has to be set before the game opens the
 * save.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "screens/SaveNoticeUI.h"
#include "services/TempDirectory.h"
#include "store/ContentGame.h"

namespace brimful {
namespace {

using testing::ContentGame;
using testing::TempDirectory;

class SaveNoticeInGameTest : public ::testing::Test {
protected:
    ~SaveNoticeInGameTest() override { chmod(m_Path.c_str(), 0644); }

    // The game scene's notice panel after a few frames of play.
    static bool NoticeShown(ContentGame& game) {
        for (int i = 0; i < 3; ++i) game.GetEngine().Frame(ContentGame::kFrame);
        const SaveNoticeUI* notice = game.GetEngine().CurrentScene()->FindComponent<SaveNoticeUI>();
        // The null checks come first, so a scene without the component, panel or text counts as no
        // notice.
        return notice && notice->m_Panel && notice->m_Panel->ActiveSelf() && notice->m_Text &&
               notice->m_Text->Text() == SaveNoticeUI::kMessage;
    }

    TempDirectory m_Dir;
    std::filesystem::path m_Path = m_Dir.Path() / "save.db";
};

TEST_F(SaveNoticeInGameTest, AWritableSaveShowsNoNotice) {
    ContentGame game(m_Path);
    ASSERT_TRUE(game.Boot());
    // Proves the component is there, because NoticeShown would also return false without it.
    ASSERT_NE(game.GetEngine().CurrentScene()->FindComponent<SaveNoticeUI>(), nullptr);
    EXPECT_FALSE(NoticeShown(game));
}

TEST_F(SaveNoticeInGameTest, AReadOnlySaveIsPlayedWithTheNoticeOnScreen) {
    {
        // The first game ends with this block, so the save is closed before its mode changes.
        ContentGame first(m_Path);
        ASSERT_TRUE(first.Boot());
        first.WinOne();
    }
    ASSERT_EQ(chmod(m_Path.c_str(), 0444), 0);
    ContentGame game(m_Path);
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(game.Store().GetInt("CurrentLevel"), 2);
    EXPECT_TRUE(NoticeShown(game));
    game.WinOne();
    EXPECT_EQ(game.Store().GetInt("CurrentLevel"), 3); // played on from memory
}

} // namespace
} // namespace brimful

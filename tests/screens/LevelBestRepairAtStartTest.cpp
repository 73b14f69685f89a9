/*
 * Checks that booting the game resets saved level bests that could not have been earned, and tells
 * the player so. A probe game first gives the highest score the level allows. Each case then boots
 * a game on its own save, writes one value, closes it and boots a second game on the same save.
 * The second boot does the repair, seen in the notice and in the stored value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/Level.h"
#include "levels/LevelCompleteChecker.h"
#include "levels/LevelsManager.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "screens/SaveNoticeUI.h"
#include "services/TempDirectory.h"
#include "store/ContentGame.h"

namespace brimful {
namespace {

using testing::ContentGame;

// A save whose level bests were written by an earlier game (or damaged), booted again.
class LevelBestRepairAtStartTest : public ::testing::Test {
protected:
    // Runs three frames before looking. An empty string stands for no notice, whether the
    // component is absent or its panel is hidden.
    static std::string ShownNotice(ContentGame& game) {
        for (int i = 0; i < 3; ++i) game.GetEngine().Frame(ContentGame::kFrame);
        const SaveNoticeUI* notice = game.GetEngine().CurrentScene()->FindComponent<SaveNoticeUI>();
        if (notice == nullptr || !notice->m_Panel->ActiveSelf()) return "";
        return std::string(notice->m_Text->Text());
    }
    // The most the level whose bests are saved under 23 can score, as the game bounds it.
    int MostOfLevel23() {
        // The probe has a save file of its own, so booting it leaves the saves of the cases
        // untouched.
        ContentGame game(dir.Path() / "probe.db");
        EXPECT_TRUE(game.Boot());
        const LevelsManager* levels = game.GetEngine().CurrentScene()->FindComponent<LevelsManager>();
        const std::vector<int> slots = levels->SaveSlots();
        // The save slots run parallel to m_Levels, so the position of 23 in the list is the index
        // of its level, which need not be 23 itself.
        const auto saved = std::find(slots.begin(), slots.end(), 23);
        EXPECT_NE(saved, slots.end());
        return levels->m_Levels.at(static_cast<std::size_t>(saved - slots.begin()))
            ->m_LevelCompleteChecker->MostLevelScore();
    }

    testing::TempDirectory dir;
    std::filesystem::path path = dir.Path() / "save.db";
};

TEST_F(LevelBestRepairAtStartTest, BestsNoPlayOfTheirLevelCouldGiveAreReadAsZeroWithANotice) {
    const int most = MostOfLevel23();
    // The plain score of 30 in the table has to lie below the bound, or that row would no longer
    // be an ordinary value.
    ASSERT_GT(most, 30);
    struct Case {
        const char* name;
        const char* key;
        int stored;
        int read;
    };
    // The bounds are inclusive: the most itself is kept and one more is read as 0, just as 3 stars
    // are kept and 4 are not.
    const Case cases[] = {
        {"a negative best score", "LevelBestScore23", -13, 0},
        {"a best score above the level's most", "LevelBestScore23", most + 1, 0},
        {"the level's most", "LevelBestScore23", most, most},
        {"a plain best score", "LevelBestScore23", 30, 30},
        {"more than three stars", "LevelBestStars23", 4, 0},
        {"negative stars", "LevelBestStars23", -1, 0},
        {"three stars", "LevelBestStars23", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path save = dir.Path() / (std::string(c.name) + ".db");
        {
            // The inner scope closes this game before the next one opens the same save.
            ContentGame first(save);
            ASSERT_TRUE(first.Boot());
            // Written after the boot, so the value reaches the save without passing the check made
            // at start.
            first.Store().SetInt(c.key, c.stored);
        }
        ContentGame game(save);
        ASSERT_TRUE(game.Boot());
        // The notice is expected exactly when the value read differs from the one stored, so the
        // rows for kept values also prove that no notice appears.
        EXPECT_EQ(ShownNotice(game), c.read == c.stored ? "" : SaveNoticeUI::kImplausibleMessage);
        EXPECT_EQ(game.Store().GetInt(c.key), c.read);
        EXPECT_TRUE(game.Store().HasKey(c.key)); // the level stays won
    }
}

} // namespace
} // namespace brimful

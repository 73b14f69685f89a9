/*
 * Checks the notice that appears when the store reports that progress is no longer kept: it shows
 * once per run, stays up for its set time and hides itself. The fixture's constructor wires it to
 * a hidden panel and a time of two seconds, so tests only flip the store's flag and run frames.
 */
#include <gtest/gtest.h>

#include "platform/ui/TextLabel.h"
#include "progress/GameSceneFixture.h"
#include "screens/SaveNoticeUI.h"

namespace brimful {
namespace {

class SaveNoticeTest : public testing::GameSceneFixture {
protected:
    SaveNoticeTest() {
        notice = &Add<SaveNoticeUI>("SaveNotice");
        panel = &Node("Panel", &notice->Node());
        panel->SetActive(false);
        text = &Label("Text", panel);
        notice->m_Panel = panel;
        notice->m_Text = text;
        notice->m_ShowSeconds = 2.0f;
    }

    SaveNoticeUI* notice = nullptr;
    SceneNode* panel = nullptr;
    TextLabel* text = nullptr;
};

TEST_F(SaveNoticeTest, StaysHiddenWhileProgressIsKept) {
    Start();
    Frames(10);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(notice->HasTold());
}

TEST_F(SaveNoticeTest, TellsOnceWhenProgressStopsBeingKeptThenHidesAfterItsTime) {
    Start();
    Frames(3);
    store.SetKeepsProgress(false); // a write failed mid-run
    Frames(1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(text->Text(), SaveNoticeUI::kMessage);
    Frames(60); // one second
    EXPECT_TRUE(panel->ActiveSelf());
    // 131 frames since the failure, past the 120 that two seconds take.
    Frames(70);
    EXPECT_FALSE(panel->ActiveSelf());
    // Still not kept, and never told again in this run.
    Frames(300);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(notice->HasTold());
}

TEST_F(SaveNoticeTest, ShowsTheNoticeHeldInRealTimeWhateverTheGameTimeScale) {
    store.SetKeepsProgress(false);
    Start();
    engine.Time().SetTimeScale(1.25f);
    Frames(1);
    ASSERT_TRUE(panel->ActiveSelf());
    // A notice held in game time would be gone by now; twenty more frames pass two real seconds.
    Frames(110); // 1.83 real seconds, 2.3 game seconds
    EXPECT_TRUE(panel->ActiveSelf());
    Frames(20);
    EXPECT_FALSE(panel->ActiveSelf());
}

} // namespace
} // namespace brimful

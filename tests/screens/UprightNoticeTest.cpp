/*
 * Checks when the notice asking for an upright screen appears and what it does to play. The
 * fixture builds the pause panel and the notice, then starts on a portrait screen. Tests change
 * the canvas's size and pixel ratio and step frames, after which the notice reacts. Showing it
 * during play also pauses the game, while hiding it does not resume.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EventsManager.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UprightNotice.h"
#include "progress/GameSceneFixture.h"
#include "screens/PauseUIPanel.h"

namespace brimful {
namespace {

// A screen: device pixels and device pixels per CSS pixel.
struct ScreenCase {
    const char* name;
    Vec2Int pixels;
    float ratio;
    bool asksToTurn;
};

class UprightNoticeTest : public testing::GameSceneFixture {
protected:
    void SetUp() override {
        pause = &Add<PauseUIPanel>("Pause");
        pause->m_Panel = &Node("PausePanel", &pause->Node());
        notice = &Add<UprightNotice>("Upright");
        notice->m_Panel = &Node("NoticePanel", &notice->Node());
        // This is 360 x 640 in CSS pixels, an upright screen, so each test starts with no reason
        // to show the notice.
        Screen({1080, 1920}, 3);
        Start();
        Frames(1);
    }
    // Size and ratio belong together, because the height that matters is in CSS pixels: 1170
    // device pixels at ratio 3 are 390.
    void Screen(Vec2Int pixels, float ratio) {
        GetScene().Get<UiCanvas>().SetScreenSize(pixels);
        GetScene().Get<UiCanvas>().SetPixelsPerCssPixel(ratio);
    }
    bool NoticeShown() const { return notice->m_Panel->ActiveSelf(); }

    PauseUIPanel* pause = nullptr;
    UprightNotice* notice = nullptr;
};

class UprightNoticeShapeTest : public UprightNoticeTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(UprightNoticeShapeTest, AsksToTurnOnlyWhenTheScreenIsOnItsSideAndTooShort) {
    Screen(GetParam().pixels, GetParam().ratio);
    Frames(1);
    EXPECT_EQ(NoticeShown(), GetParam().asksToTurn);
    EXPECT_EQ(notice->IsShown(), GetParam().asksToTurn);
}

// Being wider than tall is not enough. A 1920 x 1080 window at ratio 1 is on its side but tall
// enough, while 1200 x 540 is too short. The small portrait phone is upright, so its small size
// does not matter.
INSTANTIATE_TEST_SUITE_P(
    Screens, UprightNoticeShapeTest,
    ::testing::Values(ScreenCase{"LandscapePhone", {2532, 1170}, 3, true},     // 844 x 390 CSS
                      ScreenCase{"SmallLandscapePhone", {1280, 720}, 2, true}, // 640 x 360 CSS
                      ScreenCase{"SmallPortraitPhone", {640, 1136}, 2, false}, // 320 x 568 CSS
                      ScreenCase{"TallPortraitPhone", {1080, 2400}, 3, false},
                      ScreenCase{"DesktopWindowWide", {1920, 1080}, 1, false},
                      ScreenCase{"DesktopWindowShort", {1200, 540}, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UprightNoticeTest, TurningAwayPausesPlayAndTurningBackKeepsItWhereItWas) {
    bus->OnGameStarted();
    // A scale other than 1 shows that Resume restores the earlier value and does not simply set
    // normal speed.
    engine.Time().SetTimeScale(1.25f);
    Screen({2532, 1170}, 3);
    Frames(2);
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(engine.Time().TimeScale(), 0);

    Screen({1170, 2532}, 3);
    Frames(2);
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(pause->IsPaused()) << "play goes on only when the player resumes";
    pause->Resume();
    EXPECT_EQ(engine.Time().TimeScale(), 1.25f);
}

// OnGameStarted is not raised here, so there is no play to pause, yet the notice still shows.
TEST_F(UprightNoticeTest, TurningAwayBetweenLevelsPausesNothing) {
    Screen({2532, 1170}, 3);
    Frames(2);
    EXPECT_TRUE(NoticeShown());
    EXPECT_FALSE(pause->IsPaused());
}

} // namespace
} // namespace brimful

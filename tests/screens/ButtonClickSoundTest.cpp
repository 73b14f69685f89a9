/*
 * Checks that a click on a UiButton plays its sound once, ahead of the callbacks, and that a press
 * which is no click plays nothing. The fixture builds one button and drives it with simulated
 * finger touches over several frames, counting both plays and callbacks. A separate test loads the
 * game's real scene and checks the wiring of every button found there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/GameComponents.h"
#include "content/GameContentRules.h"
#include "platform/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiButton.h"
#include "progress/GameSceneFixture.h"

namespace brimful {
namespace {

// Canvas and screen both 1080 x 1920: a 200 x 100 button at the centre.
constexpr Vec2 kOnButton{540, 960};
// The button reaches 50 above and below its centre, from y 910 to 1010, so 1200 is well outside.
constexpr Vec2 kOffButton{540, 1200};

class ButtonClickSoundTest : public testing::GameSceneFixture {
protected:
    void SetUp() override {
        SceneNode& node = Node("Button");
        node.SetLayer(SceneNode::kUiLayer);
        button = &node.AddComponent<UiButton>();
        button->m_Rect.size = {200, 100};
        click = &Add<SoundSource>("Click");
        button->m_ClickSound = click;
        // Records the play count from inside the callback, because a count read after the tap
        // could not tell which came first.
        button->m_OnClick.Add(button, "Count", [this] {
            ++clicks;
            playsSeenByCallback = click->PlayCount();
        });
    }
    // The frame between down and up lets the press be handled on its own before the release
    // arrives.
    void Tap(Vec2 down, Vec2 up) {
        touches.FingerDown(0, down);
        Frames(1);
        touches.FingerUp(0, up);
        Frames(2);
    }

    UiButton* button = nullptr;
    SoundSource* click = nullptr;
    int clicks = 0;
    // No play count is negative, so -1 means that the callback has not run.
    int playsSeenByCallback = -1;
};

TEST_F(ButtonClickSoundTest, EachClickPlaysTheSoundOnceBeforeTheCallbacks) {
    Start();
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(click->PlayCount(), 1);
    EXPECT_EQ(playsSeenByCallback, 1) << "the sound starts before the button's callbacks run";
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(click->PlayCount(), 2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonClickSoundTest, PressesThatAreNotClicksStaySilent) {
    struct Case {
        const char* name;
        Vec2 down, up;
    };
    // The counters are not reset between the cases; both expect 0, so a click in either one shows
    // up.
    const Case cases[] = {{"released off the button", kOnButton, kOffButton},
                          {"pressed off the button", kOffButton, kOnButton}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tap(c.down, c.up);
        EXPECT_EQ(click->PlayCount(), 0);
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(ButtonClickSoundTest, AButtonWithoutASoundStillClicks) {
    // The source stays in the scene but is no longer linked to the button, so its count must
    // remain 0.
    button->m_ClickSound = nullptr;
    Start();
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(click->PlayCount(), 0);
}

// The game's own screens: every button clicks audibly, and sits on the user-interface layer as a
// raycast target, where a touch that begins on it is never taken for a stroke or a press to fire.
TEST(GameScreenButtonsTest, EveryButtonClicksAndCatchesItsTouches) {
    Engine engine;
    ContentLoader loader(GameComponents(), BRIMFUL_TEST_CONTENT_DIR);
    loader.SetRules(&GameContentRules::Check);
    ContentReport report;
    std::unique_ptr<Scene> scene = loader.LoadScene(engine, "scenes/game.json", report);
    for (const auto& fault : report.Faults()) ADD_FAILURE() << report.Format(fault);
    ASSERT_NE(scene, nullptr);
    std::vector<UiButton*> buttons;
    scene->FindComponents(buttons);
    // The lower bound also keeps the loop below from passing on an empty list.
    ASSERT_GE(buttons.size(), 8u) << "start, gear, sound, haptics, restart, undo, continue, try again";
    for (const UiButton* b : buttons) {
        SCOPED_TRACE(b->Node().Name());
        EXPECT_FALSE(b->m_OnClick.Empty());
        // Stops the test here on null, since the next check dereferences the sound.
        ASSERT_NE(b->m_ClickSound, nullptr);
        EXPECT_NE(b->m_ClickSound->Clip(), nullptr);
        EXPECT_EQ(b->Node().Layer(), SceneNode::kUiLayer);
        EXPECT_TRUE(b->m_RaycastTarget);
    }
}

} // namespace
} // namespace brimful

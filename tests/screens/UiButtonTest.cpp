/*
 * Checks when a finger on the screen counts as a click on a button. Each test places buttons on
 * the UI layer, feeds finger events into the fixture's touch input and steps frames so the canvas
 * handles them. Clicks land in counters owned by the test, and IsPressed shows the state in
 * between. Together the cases fix three rules: press and release must both hit the button, the
 * topmost raycast target takes the finger, and hiding a button cancels its press.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "progress/GameSceneFixture.h"

namespace brimful {
namespace {

// Canvas and screen both 1080 x 1920: a 200 x 100 button at the centre spans x 440..640, y 910..1010.
constexpr Vec2 kInside{540, 960};
// Still on the button, 10 units short of its right and upper limits, so a press and its release
// can differ in position and still click.
constexpr Vec2 kInsideToo{630, 1000};
constexpr Vec2 kOutside{540, 1100};

class UiButtonTest : public testing::GameSceneFixture {
protected:
    // The button keeps a pointer to the counter, so the caller's variable must outlive any click
    // that can still arrive.
    UiButton& MakeButton(const char* name, int order, int& clicks) {
        SceneNode& node = Node(name);
        node.SetLayer(SceneNode::kUiLayer);
        UiButton& button = node.AddComponent<UiButton>();
        button.m_Rect.size = {200, 100};
        button.m_Order = order;
        button.m_OnClick.Add(&button, "Count", [c = &clicks] { ++*c; });
        return button;
    }
    // The frame between down and up lets the press be handled before the release. No move event is
    // sent, so the release position alone tells where the finger ended.
    void Tap(Vec2 down, Vec2 up) {
        touches.FingerDown(0, down);
        Frames(1);
        touches.FingerUp(0, up);
        Frames(2);
    }
};

TEST_F(UiButtonTest, APressThatBeginsAndEndsOnTheButtonClicksOnce) {
    struct Case {
        const char* name;
        Vec2 down;
        Vec2 up;
        int clicks;
    };
    const Case cases[] = {{"inside", kInside, kInsideToo, 1},
                          {"released outside", kInside, kOutside, 0},
                          {"pressed outside", kOutside, kInside, 0}};
    int clicks = 0;
    MakeButton("Button", 0, clicks);
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        Tap(c.down, c.up);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(UiButtonTest, TheFingerMayWanderOffAndBackWhileHeld) {
    int clicks = 0;
    UiButton& button = MakeButton("Button", 0, clicks);
    Start();
    touches.FingerDown(0, kInside);
    Frames(1);
    EXPECT_TRUE(button.IsPressed());
    // Leaving the button does not cancel the press for good; what counts is where the finger is
    // when it lifts.
    touches.FingerMove(0, kOutside);
    Frames(1);
    touches.FingerMove(0, kInsideToo);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    touches.FingerUp(0, kInsideToo);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(UiButtonTest, OnlyTheTopmostElementUnderTheFingerIsPressed) {
    int below = 0, above = 0;
    UiButton& lower = MakeButton("Lower", 1, below);
    MakeButton("Upper", 2, above);
    Start();
    Tap(kInside, kInside);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    // A plain element on top covers the lower button too.
    SceneNode& cover = Node("Cover");
    UiElement& element = cover.AddComponent<UiElement>();
    element.m_Rect.size = {1080, 1920};
    element.m_Order = 5;
    Tap(kInside, kInside);
    // The sum is still 1 from the first tap: the cover took the second one although it has no
    // click action of its own.
    EXPECT_EQ(above + below, 1);
    element.m_RaycastTarget = false; // a decoration the finger passes through
    Tap(kInside, kInside);
    EXPECT_EQ(above, 2);
    EXPECT_FALSE(lower.IsPressed());
}

TEST_F(UiButtonTest, AButtonHiddenWhileHeldDoesNotClick) {
    int clicks = 0;
    UiButton& button = MakeButton("Button", 0, clicks);
    Start();
    touches.FingerDown(0, kInside);
    Frames(1);
    // Hidden before the finger lifts, so the release finds no visible button. Showing it again
    // must neither deliver the click late nor leave it pressed.
    button.Node().SetActive(false);
    touches.FingerUp(0, kInside);
    Frames(1);
    button.Node().SetActive(true);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());
}

} // namespace
} // namespace brimful

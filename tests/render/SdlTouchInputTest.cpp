/*
 * Checks how SDL mouse, finger and window events turn into touches, using hand-built events and no
 * real window. Each event goes through m_Input into m_Touches, and the tests read phase and
 * position after BeginFrame has opened the next frame. Expected positions are playfield pixels
 * with y counted upwards, whereas SDL counts from the top-left.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/desktop/SdlTouchInput.h"
#include "platform/input/TouchSource.h"

namespace brimful {
namespace {

// A 400 x 400 point window on a display of two pixels per point: an 800 x 800 drawable with the
// 450 x 800 playfield in its middle (bars of 175 pixels left and right).
class SdlTouchInputTest : public ::testing::Test {
protected:
    void SetUp() override { m_Input.SetLayout({400, 400}, {800, 800}, {175, 0, 450, 800}); }

    // Motion and button events use different members of the SDL_Event union, so the coordinates
    // must go into the one that matches the type. A motion event ignores the button argument.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Opens a frame and returns its single touch. The tests finish reading one result before they
    // call this again.
    const Touch& Frame() {
        m_Touches.BeginFrame();
        EXPECT_EQ(m_Touches.TouchCount(), 1);
        return m_Touches.GetTouch(0);
    }

    // Declared before m_Input, whose constructor takes it: members are built in declaration order.
    TouchSource m_Touches;
    SdlTouchInput m_Input{m_Touches};
};

TEST_F(SdlTouchInputTest, LeftButtonIsTheFirstTouchInPlayfieldPixelsFromTheBottom) {
    m_Input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 200, 100));
    const Touch& down = Frame();
    EXPECT_EQ(down.fingerId, 0);
    EXPECT_EQ(down.phase, TouchPhase::Began);
    // Point (200, 100) from the top-left is pixel (400, 600) from the bottom-left, 175 into the bars.
    EXPECT_EQ(down.position, (Vec2{225, 600}));

    m_Input.Handle(Mouse(SDL_MOUSEMOTION, 250, 300));
    const Touch& moved = Frame();
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    // Point (250, 300) is pixel (500, 600) from the top-left, so x is 500 - 175 = 325 and y is 800
    // - 600 = 200.
    EXPECT_EQ(moved.position, (Vec2{325, 200}));

    m_Input.Handle(Mouse(SDL_MOUSEBUTTONUP, 250, 300));
    EXPECT_EQ(Frame().phase, TouchPhase::Ended);
    EXPECT_FALSE(m_Input.IsTouching());
}

TEST_F(SdlTouchInputTest, MouseMovesWithoutAPressAndOtherButtonsAreNoTouch) {
    m_Input.Handle(Mouse(SDL_MOUSEMOTION, 10, 10));
    m_Input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    // SDL gives this mouse id to mouse events it makes up from touches; counting them would report
    // one finger twice.
    m_Input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    m_Touches.BeginFrame();
    EXPECT_EQ(m_Touches.TouchCount(), 0);
}

TEST_F(SdlTouchInputTest, OnlyTheFirstFingerCountsUntilItLifts) {
    m_Input.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    m_Input.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    const Touch& down = Frame();
    // Finger coordinates are fractions of the window: 0.5 * 800 - 175 = 225, and 800 - 0.25 * 800
    // = 600.
    EXPECT_EQ(down.position, (Vec2{225, 600}));

    m_Input.Handle(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    m_Input.Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    EXPECT_EQ(Frame().phase, TouchPhase::Stationary) << "the second finger is ignored";

    m_Input.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    EXPECT_EQ(Frame().position, (Vec2{225, 400}));
    m_Input.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    EXPECT_EQ(Frame().phase, TouchPhase::Ended);

    // With the first finger gone, a new finger is the first touch again.
    m_Input.Handle(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));
    EXPECT_EQ(Frame().phase, TouchPhase::Began);
}

TEST_F(SdlTouchInputTest, LosingFocusCancelsTheTouch) {
    m_Input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 200, 200));
    // Lets the press show as a touch first, so that the cancel falls in a later frame.
    Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    m_Input.Handle(focus);
    EXPECT_EQ(Frame().phase, TouchPhase::Cancelled);
    // The button coming up later is not a second end.
    m_Input.Handle(Mouse(SDL_MOUSEBUTTONUP, 200, 200));
    m_Touches.BeginFrame();
    EXPECT_EQ(m_Touches.TouchCount(), 0);
}

} // namespace
} // namespace brimful

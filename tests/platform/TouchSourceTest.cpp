/*
 * Checks how finger events that arrive between frames become one phase per touch and frame. Short
 * scripts stand for the events: a script is fed in, BeginFrame() turns the events into the state
 * of that frame, and the first touch is written down as a short string to compare.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/input/TouchSource.h"

namespace brimful {
namespace {

// What finger 0 is doing after a frame: "B" began, "M" moved, "S" stationary, "E" ended,
// "C" cancelled, "-" no touch; with its position.
std::string Describe(const TouchSource& touches) {
    if (touches.TouchCount() == 0) return "-";
    // The argument is a place in the list and not a finger id. Here both are 0, since the scripts
    // use a single finger.
    const Touch& t = touches.GetTouch(0);
    // Stays in the result if the phase is none of those below, so that the comparison fails
    // visibly.
    const char* phase = "?";
    switch (t.phase) {
    case TouchPhase::Began:
        phase = "B";
        break;
    case TouchPhase::Moved:
        phase = "M";
        break;
    case TouchPhase::Stationary:
        phase = "S";
        break;
    case TouchPhase::Ended:
        phase = "E";
        break;
    case TouchPhase::Cancelled:
        phase = "C";
        break;
    }
    return std::string(phase) + std::to_string(static_cast<int>(t.position.x));
}

// Finger 0's events before one frame: "D10" down at x 10, "M20" move, "U30" up, "C" cancel.
void Feed(TouchSource& touches, const std::string& script) {
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
        // A bare "C" carries no position, and std::stof throws on an empty string, so one-letter
        // tokens get 0.
        const Vec2 at{token.size() > 1 ? std::stof(token.substr(1)) : 0.0f, 0};
        switch (token[0]) {
        case 'D':
            touches.FingerDown(0, at);
            break;
        case 'M':
            touches.FingerMove(0, at);
            break;
        case 'U':
            touches.FingerUp(0, at);
            break;
        case 'C':
            touches.FingerCancel(0);
            break;
        }
    }
}

// Both lists have one entry per frame, and an empty script is a frame without events.
struct PhaseCase {
    const char* name;
    std::vector<std::string> frames;
    std::vector<std::string> expected;
};

class TouchSourcePhaseTest : public ::testing::TestWithParam<PhaseCase> {};

// A touch shows one phase per frame, so what does not fit waits. With "U10 D50 M55" in one frame,
// that frame shows only E10; the new touch appears in the next as B55, its move already taken in.
TEST_P(TouchSourcePhaseTest, TurnsFingerEventsIntoOnePhasePerFrame) {
    TouchSource touches;
    std::vector<std::string> seen;
    for (const std::string& frame : GetParam().frames) {
        // The events must come before BeginFrame(), which makes them visible, and the touches are
        // read only after it.
        Feed(touches, frame);
        touches.BeginFrame();
        seen.push_back(Describe(touches));
    }
    EXPECT_EQ(seen, GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TouchSourcePhaseTest, ::testing::Values(
    PhaseCase{"DownHoldMoveUp", {"D10", "", "M20", "U30", ""}, {"B10", "S10", "M20", "E30", "-"}},
    PhaseCase{"DownAndUpInOneFrameShowBeganThenEnded", {"D10 U15", "", ""}, {"B10", "E15", "-"}},
    PhaseCase{"MovesInTheFrameOfTheDownStayBegan", {"D10 M12", ""}, {"B12", "S12"}},
    PhaseCase{"AMoveToTheSamePlaceIsStationary", {"D10", "M10"}, {"B10", "S10"}},
    PhaseCase{"CancelledIsShownOnceThenGone", {"D10", "C", ""}, {"B10", "C10", "-"}},
    PhaseCase{"ANewTouchOfTheSameFingerAfterAnEndBeginsInTheNextFrame",
              {"D10", "U10 D50 M55", "", "U55", ""}, {"B10", "E10", "B55", "E55", "-"}},
    PhaseCase{"EventsOfAFingerThatIsNotDownAreIgnored", {"M10 U10", ""}, {"-", "-"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(TouchSourceTest, KeepsFingersInTheOrderTheyCameDown) {
    TouchSource touches;
    // The ids come down in falling order, so a list sorted by id would give 2 before 4 and fail.
    touches.FingerDown(4, {1, 1});
    touches.FingerDown(2, {2, 2});
    touches.BeginFrame();
    ASSERT_EQ(touches.TouchCount(), 2);
    EXPECT_EQ(touches.GetTouch(0).fingerId, 4);
    EXPECT_EQ(touches.GetTouch(1).fingerId, 2);
    touches.FingerUp(4, {1, 1});
    // The first of these frames shows finger 4 as ended and the second drops it, which moves
    // finger 2 up to place 0.
    touches.BeginFrame();
    touches.BeginFrame();
    ASSERT_EQ(touches.TouchCount(), 1);
    EXPECT_EQ(touches.GetTouch(0).fingerId, 2);
    EXPECT_EQ(touches.GetTouch(0).phase, TouchPhase::Stationary);
}

} // namespace
} // namespace brimful

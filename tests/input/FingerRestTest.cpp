/*
 * Feeds made-up finger paths to FingerRest and checks when it takes a finger as resting and when
 * as travelling. Play starts a touch at the origin at time 0, reports one position a frame and
 * returns the state after the last. While the finger rests, Since and Point stay at touch-down;
 * once it travels, both follow its latest move.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "input/FingerRest.h"

namespace brimful {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A finger's reports, one a frame at 60 Hz from touch-down: where it is at frame n (n from 1).
using Reports = std::function<Vec2(int frame)>;

// A since of 0 means the finger has rested from touch-down on; any later time means that travel
// was recognised.
struct Played {
    float since = 0;
    Vec2 point;
    bool settingOff = false; // at the last frame
};

Played Play(const Reports& at, int frames) {
    FingerRest rest;
    rest.Begin({0, 0}, 0);
    float now = 0;
    for (int n = 1; n <= frames; ++n) {
        now = static_cast<float>(n) * kFrame;
        rest.Move(at(n), now);
    }
    return {rest.Since(), rest.Point(), rest.IsSettingOff(now)};
}

Reports Along(Vec2 perFrame) {
    return [perFrame](int n) { return perFrame * static_cast<float>(n); };
}

TEST(FingerRestTest, ATremblingFingerRestsHoweverItJumps) {
    // The fixed seed gives the same jumps on every run.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> within(-0.1f, 0.1f);
    std::vector<Vec2> jumps;
    for (int i = 0; i < 100; ++i) jumps.push_back({within(random), within(random)});
    struct Case {
        const char* name;
        Reports at;
    };
    const Case cases[] = {
        {"jumps of 0.1 ten times a second", [&](int n) { return jumps[static_cast<std::size_t>(n / 6)]; }},
        {"back and forth every frame",
         [](int n) {
             return Vec2{n % 2 == 0 ? 0.05f : -0.05f, 0};
         }},
        {"round a small square every frame",
         [](int n) {
             const Vec2 corners[] = {{0, 0}, {0.03f, 0}, {0.03f, 0.03f}, {0, 0.03f}};
             return corners[n % 4];
         }},
        {"stepping a frame, resting two, along one course",
         [](int n) {
             // Whole-number division: frames 3, 4 and 5 all report 0.01 and frame 6 reports 0.02.
             // The finger gets 0.2 away in 60 frames, yet its steps never follow on consecutive
             // frames, so it still rests.
             return Vec2{0.01f * (n / 3), 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = Play(c.at, 60);
        EXPECT_EQ(played.since, 0);
        EXPECT_EQ(played.point, Vec2(0, 0));
    }
}

TEST(FingerRestTest, TravelAtAnySpeedEndsTheRestAtItsFifthMove) {
    for (float speed : {0.3f, 1.0f, 6.0f}) {
        SCOPED_TRACE(testing::Message() << speed << " units/s");
        const Reports at = Along({speed * kFrame, 0});
        const Played one = Play(at, 1);
        EXPECT_FALSE(one.settingOff);
        const Played two = Play(at, 2);
        // Two moves on one course count as setting off, but the rest itself holds until the fifth.
        EXPECT_TRUE(two.settingOff);
        EXPECT_EQ(two.since, 0);
        EXPECT_EQ(Play(at, 4).since, 0);
        const Played five = Play(at, 5);
        EXPECT_FLOAT_EQ(five.since, 5 * kFrame);
        EXPECT_EQ(five.point, at(5));
        const Played more = Play(at, 30);
        EXPECT_FLOAT_EQ(more.since, 30 * kFrame);
        EXPECT_TRUE(more.settingOff);
    }
}

TEST(FingerRestTest, ARunEndsWhereItPausesOrTurnsAndMustCoverTheTravelDistance) {
    struct Case {
        const char* name;
        Reports at;
        int frames;
        bool travels;
    };
    // 0.005 units a frame, so five moves cover 0.025. The creep cases move a fifth of that: 0.005
    // after five frames is too little, 0.025 after twenty-five is enough.
    const float step = 0.3f * kFrame;
    const Case cases[] = {
        {"four moves, a pause of three frames, four moves",
         [step](int n) {
             // Frames 5 to 7 stay at step 4, then frame 8 goes on to step 5. Eight moves in all,
             // but neither run reaches five.
             return Vec2{step * static_cast<float>(n <= 4 ? n : n < 8 ? 4 : n - 3), 0};
         },
         11, false},
        {"four moves, one frame's pause, then on",
         [step](int n) {
             return Vec2{step * static_cast<float>(n <= 4 ? n : n == 5 ? 4 : n - 1), 0};
         },
         7, true},
        {"four moves right, then four up",
         [step](int n) {
             return n <= 4 ? Vec2{step * static_cast<float>(n), 0}
                           : Vec2{4 * step, step * static_cast<float>(n - 4)};
         },
         8, false},
        {"a wavering course",
         [step](int n) {
             // The course swings about 27 degrees to either side and still counts as one run,
             // unlike the right-angle turn above.
             return Vec2{step * static_cast<float>(n), n % 2 == 0 ? 0 : step * 0.5f};
         },
         8, true},
        {"a creep of a thousandth a frame, five frames", Along({0.001f, 0}), 5, false},
        {"the same creep, twenty-five frames", Along({0.001f, 0}), 25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = Play(c.at, c.frames);
        EXPECT_EQ(played.since > 0, c.travels);
    }
}

TEST(FingerRestTest, AFingerIsNoLongerSettingOffOnceItsRunHasPaused) {
    FingerRest rest;
    rest.Begin({0, 0}, 0);
    rest.Move({0.005f, 0}, kFrame);
    rest.Move({0.010f, 0}, 2 * kFrame);
    EXPECT_TRUE(rest.IsSettingOff(2 * kFrame));
    EXPECT_TRUE(rest.IsSettingOff(3 * kFrame));
    // One frame without a move is forgiven; three frames after the last move the run is over.
    EXPECT_FALSE(rest.IsSettingOff(5 * kFrame));
    rest.Move({0.010f, 0}, 6 * kFrame); // the same point again is no move
    EXPECT_FALSE(rest.IsSettingOff(6 * kFrame));

    // A new touch drops the old run and starts its rest at its own time and place.
    rest.Begin({1, 1}, 10);
    EXPECT_FALSE(rest.IsSettingOff(10));
    EXPECT_EQ(rest.Since(), 10);
    EXPECT_EQ(rest.Point(), Vec2(1, 1));
}

} // namespace
} // namespace brimful

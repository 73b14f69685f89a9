/*
 * Plays finger gestures on freshly booted games and checks whether each one fires balls, draws a
 * line, or does both in turn. A gesture is a function from seconds to a world position; GestureRig
 * samples it once a frame, feeds the screen position to the runtime's touches and steps the
 * session. Events on the bus count lines and mark the first shot, while the balls fired come from
 * comparing the cannons' stock before and after. Path builders supply strokes after a rest and
 * trembling holds, and the tests judge the resulting Outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "input/InputDetector.h"
#include "input/SplineLine.h"
#include "input/SplinesDrawer.h"
#include "levels/Level.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "support/TestSize.h"

namespace brimful {
namespace {

// One gesture made on level 3 of the real game (ten balls), just booted, frame by frame as a finger
// makes it: the finger comes down, goes where the gesture says at each frame's moment and is lifted.
class GestureRig {
public:
    // Where a gesture's finger is, seconds after it came down.
    using Path = std::function<Vec2(float seconds)>;

    struct Outcome {
        int ballsFired = 0;
        int linesDrawn = 0;
        float firstShotAfter = -1; // seconds from touch-down to the shooting; -1: never
        int ballsAfterLeaving = 0; // fired after the finger was first beyond `leaveRadius`
        Vec2 lineStart, lineEnd;   // of the last line drawn
    };

    // Opening, booting and the first frame must happen in this order, and a failure leaves m_Open
    // false instead of throwing. Callers must check IsOpen before Play, because Play reads the
    // current level without testing it for null.
    GestureRig() : m_Runtime(Options(), nullptr, nullptr), m_Session(m_Runtime) {
        ContentReport report;
        m_Open = m_Runtime.Open(report) && m_Session.Boot(3);
        if (!m_Open) return;
        EventsManager& bus = *EventsManager::Instance;
        m_Subscriptions.Add(bus.LineDrawed(), Delegate<void()>([this] { ++m_Lines; }));
        m_Subscriptions.Add(bus.CannonShooterShooting(), Delegate<void()>([this] { OnShooting(); }));
        Frame(); // the levels manager shows the level at its first frame
        m_Open = m_Session.CurrentLevel() != nullptr;
    }

    bool IsOpen() const { return m_Open; }
    Scene& GetScene() { return *m_Runtime.GetEngine().CurrentScene(); }

    bool IsOverInterface(Vec2 world) {
        return GetScene().FindComponent<InputDetector>()->IsPointerOverUIObject(Screen(world));
    }

    // Plays the gesture for the given seconds, then lifts the finger. `leaveRadius` around
    // `pressPoint` marks where the finger leaves the press, for Outcome::ballsAfterLeaving.
    Outcome Play(const Path& path, float seconds, Vec2 pressPoint = {}, float leaveRadius = 1e9f) {
        // A rig is meant for one gesture: m_Lines and m_FirstShotFrame run on from construction
        // and are not reset here, so a second call would report the first one's line and shot as
        // well.
        Outcome outcome;
        const int balls = BallsLeft();
        // Stays -1 until the finger is first seen beyond the radius. With the default radius of
        // 1e9 that does not happen on these paths, and ballsAfterLeaving keeps its 0.
        int ballsOnLeaving = -1;
        // The constructor has already counted a frame. Frame raises the counter after the
        // session's step, so events during the touch-down's step see 0 and those during step i of
        // the loop see i.
        m_Frame = 0;
        m_Runtime.Touches().FingerDown(0, Screen(path(0)));
        Frame();
        // Rounding matters because a float quotient may fall just under a whole number: 1 s at 60
        // frames a second could come out as 59.99, and truncation would lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / PlaySession::kFrameSeconds));
        for (int i = 1; i <= frames; ++i) {
            const Vec2 at = path(static_cast<float>(i) * PlaySession::kFrameSeconds);
            m_Runtime.Touches().FingerMove(0, Screen(at));
            Frame();
            // The stock is read after the frame in which the finger left, so a ball fired in that
            // very frame does not count as fired after leaving.
            if (ballsOnLeaving < 0 && Vec2::Distance(at, pressPoint) > leaveRadius)
                ballsOnLeaving = BallsLeft();
        }
        m_Runtime.Touches().FingerUp(0, Screen(path(seconds)));
        Frame();
        // The extra frame after the lift lets its effects show before balls and lines are counted.
        Frame();
        outcome.ballsFired = balls - BallsLeft();
        outcome.linesDrawn = m_Lines;
        if (m_FirstShotFrame >= 0)
            outcome.firstShotAfter = static_cast<float>(m_FirstShotFrame) * PlaySession::kFrameSeconds;
        if (ballsOnLeaving >= 0) outcome.ballsAfterLeaving = ballsOnLeaving - BallsLeft();
        const auto& lines = GetScene().FindComponent<SplinesDrawer>()->SpawnedSplineLines();
        // Just a line of exactly two points, a straight stroke, has its ends reported. For
        // anything else lineStart and lineEnd keep their defaults.
        if (!lines.empty() && lines.back()->Points().size() == 2) {
            outcome.lineStart = lines.back()->Points()[0];
            outcome.lineEnd = lines.back()->Points()[1];
        }
        return outcome;
    }

private:
    static GameRuntime::Options Options() {
        GameRuntime::Options options;
        options.contentRoot = BRIMFUL_TEST_CONTENT_DIR;
        options.memoryStore = true;
        return options;
    }

    void Frame() {
        m_Session.Frame();
        ++m_Frame;
    }

    // Frames are counted from the touch-down's frame, 0: frame n comes n/60 s after it.
    void OnShooting() {
        // Later shooting events must not move the mark, since firstShotAfter measures the delay to
        // the first. A first shot in frame 18 is reported as 0.3 s.
        if (m_FirstShotFrame < 0) m_FirstShotFrame = m_Frame;
    }

    Vec2 Screen(Vec2 world) {
        const Vec3 s = GetScene().Get<Camera>().WorldToScreen({world.x, world.y, 0});
        return {s.x, s.y};
    }

    int BallsLeft() {
        int left = 0;
        for (const Cannon* cannon : m_Session.CurrentLevel()->Cannons()) left += cannon->BallsRemaining();
        return left;
    }

    // Declaration order matters here. The session is built on the runtime, so the runtime comes
    // first; the subscriptions, whose delegates capture this rig, come after both and so are
    // destroyed before them.
    GameRuntime m_Runtime;
    PlaySession m_Session;
    Subscriptions m_Subscriptions;
    bool m_Open = false;
    int m_Lines = 0;
    int m_Frame = 0;
    int m_FirstShotFrame = -1;
};

constexpr float kStrokeLength = 2.4f;
const Vec2 kStrokeStart{-1.2f, -3};
const Vec2 kPressPoint{0, -2};

// A finger that rests where it came down, then draws to the right at a steady speed.
GestureRig::Path RestThenDrag(float rest, float speed) {
    return [rest, speed](float t) {
        // The distance is held between 0 and the stroke's length. After a rest of 0.25 s at 1 unit
        // a second, the finger has gone 0 at 0.25 s, 1.0 at 1.25 s, and stays at 2.4 from 2.65 s
        // on.
        const float travelled = std::fmin(kStrokeLength, std::fmax(0.0f, t - rest) * speed);
        return kStrokeStart + Vec2{travelled, 0};
    };
}

// A finger held on one point that trembles by up to `jitter` on each axis, `rate` times a second.
GestureRig::Path Trembling(Vec2 at, float jitter, float rate, unsigned seed) {
    // The offsets are drawn in advance, so the path gives the same point whenever it is asked for
    // the same moment. At 10 a second the 200 offsets last 20 s; after that the last one is held.
    std::vector<Vec2> offsets;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> within(-jitter, jitter);
    for (int i = 0; i < 200; ++i) offsets.push_back({within(random), within(random)});
    return [at, rate, offsets](float t) {
        const auto index = static_cast<std::size_t>(t * rate);
        return at + offsets[std::min(index, offsets.size() - 1)];
    };
}

// Each gesture on a freshly booted game, so none inherits another's balls, lines or panels.
GestureRig::Outcome PlayOnFreshGame(const GestureRig::Path& path, float seconds, Vec2 pressPoint = {},
                                    float leaveRadius = 1e9f) {
    GestureRig rig;
    // GoogleTest's ASSERT macros can only be used in functions returning void, so the failure is
    // recorded with EXPECT and a default Outcome is returned by hand.
    EXPECT_TRUE(rig.IsOpen());
    if (!rig.IsOpen()) return {};
    return rig.Play(path, seconds, pressPoint, leaveRadius);
}

// A touch over the interface might not reach the playfield, which would spoil the other tests'
// results. The points checked are the start and end of the stroke and of the slide from the press
// point.
TEST(GestureTableTest, TheGesturesAreMadeOnThePlayfieldClearOfTheInterface) {
    GestureRig rig;
    ASSERT_TRUE(rig.IsOpen());
    EXPECT_FALSE(rig.IsOverInterface(kStrokeStart));
    EXPECT_FALSE(rig.IsOverInterface(kStrokeStart + Vec2{kStrokeLength, 0}));
    EXPECT_FALSE(rig.IsOverInterface(kPressPoint));
    EXPECT_FALSE(rig.IsOverInterface(kPressPoint + Vec2{kStrokeLength, 0}));
}

TEST(GestureTableTest, AFingerThatMovesDrawsAtAnySpeedAfterAnyShortRest) {
    // Under the sanitizers the table keeps its corners and middle.
    const std::vector<float> speeds =
        kSanitizedBuild ? std::vector<float>{0.3f, 1.0f, 6.0f}
                        : std::vector<float>{0.3f, 0.5f, 0.7f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 6.0f};
    const std::vector<float> rests = kSanitizedBuild
                                         ? std::vector<float>{0.0f, 0.1f, 0.25f}
                                         : std::vector<float>{0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f};
    std::string table = "speed u/s \\ rest s";
    char cell[32];
    for (float rest : rests) {
        std::snprintf(cell, sizeof cell, " | %-7.2f", static_cast<double>(rest));
        table += cell;
    }
    table += "   (balls fired / line drawn)\n";
    for (float speed : speeds) {
        std::snprintf(cell, sizeof cell, "%18.1f", static_cast<double>(speed));
        table += cell;
        for (float rest : rests) {
            SCOPED_TRACE(testing::Message() << speed << " units/s after a rest of " << rest << " s");
            // Time for the rest, the whole stroke and a short stop at its end. At 0.3 units a
            // second after 0.25 s that is 0.25 + 8 + 0.1 = 8.35 s.
            const float seconds = rest + kStrokeLength / speed + 0.1f;
            const GestureRig::Outcome o = PlayOnFreshGame(RestThenDrag(rest, speed), seconds);
            EXPECT_EQ(o.ballsFired, 0);
            EXPECT_EQ(o.linesDrawn, 1);
            if (o.linesDrawn == 1) {
                EXPECT_NEAR(o.lineStart.x, kStrokeStart.x, 0.02f);
                EXPECT_NEAR(o.lineEnd.x, kStrokeStart.x + kStrokeLength, 0.02f);
            }
            std::snprintf(cell, sizeof cell, " | %d / %-3s", o.ballsFired, o.linesDrawn == 1 ? "yes" : "no");
            table += cell;
        }
        table += "\n";
    }
    std::printf("%s", table.c_str());
}

TEST(GestureTableTest, AStillFingerThatTremblesFiresPromptlyAndDrawsNothing) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(testing::Message() << "tremble " << seed);
        // With 0.1 on each axis, two offsets lie at most 0.2 apart on an axis, about 0.28 in all.
        // The finger thus stays within the 0.4 that the sliding test uses as its tap radius, even
        // measured from the touch-down.
        const GestureRig::Outcome o = PlayOnFreshGame(Trembling(kPressPoint, 0.1f, 10, seed), 1.0f);
        // The window runs from frame 15 to frame 21. The lower bound also catches a gesture that
        // fired nothing, whose value is -1.
        EXPECT_GE(o.firstShotAfter, 0.25f);
        EXPECT_LE(o.firstShotAfter, 0.35f);
        EXPECT_GE(o.ballsFired, 3);
        EXPECT_EQ(o.linesDrawn, 0);
        std::printf("tremble %u: fired after %.3f s, %d balls in 1 s\n", seed,
                    static_cast<double>(o.firstShotAfter), o.ballsFired);
    }
}

TEST(GestureTableTest, AHoldThatSlidesAwayStopsFiringAndDrawsFromWhereItLeft) {
    constexpr float kTapRadius = 0.4f;
    struct Case {
        float hold, speed;
    };
    const Case cases[] = {{0.4f, 6.0f}, {0.4f, 0.3f}, {1.0f, 0.3f}, {1.0f, 2.0f}, {1.0f, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.hold << " s, slides at " << c.speed << " units/s");
        const auto path = [c](float t) {
            return kPressPoint + Vec2{std::fmin(kStrokeLength, std::fmax(0.0f, t - c.hold) * c.speed), 0};
        };
        const GestureRig::Outcome o =
            PlayOnFreshGame(path, c.hold + kStrokeLength / c.speed + 0.1f, kPressPoint, kTapRadius);
        EXPECT_GE(o.ballsFired, 1);
        // The level has ten balls, so fewer than ten shows that some were left when firing
        // stopped; otherwise no shots after leaving would prove nothing.
        EXPECT_LT(o.ballsFired, 10);
        EXPECT_EQ(o.ballsAfterLeaving, 0);
        EXPECT_EQ(o.linesDrawn, 1);
        // The finger is seen once a frame, so the line may start up to one frame's travel from the
        // radius. At 6 units a second that is 0.1 plus 0.01 of tolerance, allowing a start between
        // x = 0.29 and 0.51.
        const float frameTravel = c.speed / 60 + 0.01f;
        EXPECT_GE(o.lineStart.x, kPressPoint.x + kTapRadius - frameTravel);
        EXPECT_LE(o.lineStart.x, kPressPoint.x + kTapRadius + frameTravel);
        EXPECT_NEAR(o.lineEnd.x, kPressPoint.x + kStrokeLength, 0.02f);
        std::printf("held %.1f s, slid at %.1f u/s: %d balls, line from x = %.2f to %.2f\n",
                    static_cast<double>(c.hold), static_cast<double>(c.speed), o.ballsFired,
                    static_cast<double>(o.lineStart.x), static_cast<double>(o.lineEnd.x));
    }
}

} // namespace
} // namespace brimful

// The game's balls poured at speed through a closed box of the game's walls and drawn lines: no
// ball may be found outside the box, and no ball's path from one frame to the next may cross a
// wall face or a drawn line.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "CrowdArena.h"
#include "cannons/Ball.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace brimful {
namespace {

constexpr float kPourSpeed = 30.0f; // half a metre a frame: through a drawn line in one step without sweeping
constexpr int kInsideCheckEvery = 10;

int StressFrames() {
    const char* text = std::getenv("BRIMFUL_STRESS_FRAMES");
    const int frames = text != nullptr ? std::atoi(text) : 0;
    return frames > 0 ? frames : 150;
}

bool Crosses(Vec2 p, Vec2 q, const CrowdArena::Segment& s) {
    const auto side = [](Vec2 a, Vec2 b, Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    const float d1 = side(s.a, s.b, p), d2 = side(s.a, s.b, q);
    const float d3 = side(p, q, s.a), d4 = side(p, q, s.b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

Vec2 PositionOf(const Ball& ball) {
    const b2Vec2 p = ball.Rb2D().Handle()->GetPosition();
    return {p.x, p.y};
}

// Watches every ball of the arena frame by frame.
class EscapeWatch {
public:
    explicit EscapeWatch(const CrowdArena& arena) : m_Arena(arena) {}

    void AfterFrame(int frame) {
        m_Fresh.clear();
        for (const Ball* ball : m_Arena.JustPoured()) m_Fresh.insert(ball);
        for (const Ball* ball : m_Arena.LiveBallList()) {
            const Vec2 now = PositionOf(*ball);
            auto last = m_Last.find(ball);
            if (last != m_Last.end() && m_Fresh.count(ball) == 0)
                for (const CrowdArena::Segment& barrier : m_Arena.Barriers())
                    if (Crosses(last->second, now, barrier)) ++m_Crossings;
            m_Last[ball] = now;
            if (frame % kInsideCheckEvery == 0 && !CrowdArena::Inside(now)) ++m_Outside;
        }
    }
    int Crossings() const { return m_Crossings; }
    int Outside() const { return m_Outside; }

private:
    const CrowdArena& m_Arena;
    std::unordered_map<const Ball*, Vec2> m_Last;
    std::unordered_set<const Ball*> m_Fresh;
    int m_Crossings = 0;
    int m_Outside = 0;
};

struct StressRun {
    int peakBalls = 0;
    int crossings = 0;
    int outside = 0;
};

StressRun Pour(int balls, bool continuous, int frames) {
    CrowdArena arena(balls, kPourSpeed);
    arena.Physics().World().SetContinuousPhysics(continuous);
    EscapeWatch watch(arena);
    StressRun run;
    for (int frame = 0; frame < frames; ++frame) {
        arena.Frame();
        watch.AfterFrame(frame);
        run.peakBalls = std::max(run.peakBalls, arena.LiveBalls());
    }
    run.crossings = watch.Crossings();
    run.outside = watch.Outside();
    return run;
}

TEST(CrowdStressTest, EightThousandBallsPouredAtSpeedStayInsideTheLinesAndWalls) {
    const int frames = StressFrames();
    const StressRun run = Pour(8000, true, frames);
    // A short run (the sanitizers' build) ends while the box is still being filled.
    EXPECT_EQ(run.peakBalls, std::min(8000, frames * CrowdArena::RowSize()));
    EXPECT_EQ(run.crossings, 0);
    EXPECT_EQ(run.outside, 0);
}

// Without the swept collision, a ball half a metre a frame passes through a drawn line: the watch
// has to see it, or the test above could not fail.
TEST(CrowdStressTest, WithoutSweptCollisionTheWatchSeesBallsGetThrough) {
    const StressRun run = Pour(1000, false, 120);
    EXPECT_GT(run.crossings, 0);
    EXPECT_GT(run.outside, 0);
}

} // namespace
} // namespace brimful

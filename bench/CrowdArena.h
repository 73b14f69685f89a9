#pragma once

#include <string>
#include <vector>

#include "app/common/GameRuntime.h"
#include "platform/Vec.h"

namespace brimful {

class Ball;
class PhysicsWorld2D;
class Prefab;
class Scene;

// A crowd of the game's balls in the real game scene: the game booted from its content on a save in
// memory, the shown level put away, and in its place a closed box of the game's pieces: two walls
// (the level block), a ceiling and a V-shaped floor of drawn lines, and drawn ramps zig-zagging
// inside. Balls are poured in under the ceiling, thrown down at speed, bounce down the ramps and
// drain into a kill zone at the floor's lowest point; every ball that drained is poured in again,
// so after the first fill the live count is the target at the start of every frame.
class CrowdArena {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kHalfWidth = 16.0f; // inner faces of the walls
    static constexpr float kCeiling = 48.0f;   // the ceiling line
    static constexpr float kFloorSide = 6.0f;  // the floor's height at the walls; its lowest point is 0

    struct Segment {
        Vec2 a;
        Vec2 b;
    };

    // `pourSpeed` is the downward speed each ball is thrown in with; `contentRoot` is the folder the
    // game's content is read from (empty: the build's own).
    CrowdArena(int balls, float pourSpeed, const std::string& contentRoot = {});
    CrowdArena(const CrowdArena&) = delete;
    CrowdArena& operator=(const CrowdArena&) = delete;
    ~CrowdArena();

    // How many balls one frame pours in at most.
    static int RowSize();
    // Fills the box to its count, then runs `frames` more frames.
    void FillAndWarm(int frames);
    // One whole engine frame of one fixed step, with the balls that drained poured in again first.
    void Frame();

    int Balls() const { return m_Balls; }
    int LiveBalls() const;
    int AwakeBalls() const;
    const std::vector<Ball*>& LiveBallList() const;
    PhysicsWorld2D& Physics() { return *m_Physics; }
    Engine& GetEngine() { return m_Runtime.GetEngine(); }

    // Whether a point is inside the box (walls, ceiling and floor).
    static bool Inside(Vec2 p);
    // Every wall face and drawn line a ball must not pass through.
    const std::vector<Segment>& Barriers() const { return m_Barriers; }
    // The balls the last frame poured in (a recycled ball starts its new life at the ceiling).
    const std::vector<Ball*>& JustPoured() const { return m_JustPoured; }
    // Every ball poured in so far, the first fill included.
    long Poured() const { return m_Poured; }

private:
    void PutLevelAway(Scene& scene);
    void BuildBox(Scene& scene);
    void DrawLine(Scene& scene, Vec2 from, Vec2 to);
    void AddWall(Scene& scene, float x);
    void Pour(int most);
    float NextUnit();

    int m_Balls;
    float m_PourSpeed;
    GameRuntime m_Runtime;
    PhysicsWorld2D* m_Physics = nullptr;
    Prefab* m_BallTemplate = nullptr;
    std::vector<Segment> m_Barriers;
    std::vector<Ball*> m_JustPoured;
    long m_Poured = 0;
    unsigned m_Seed = 12345u;
};

} // namespace brimful

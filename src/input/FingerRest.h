#pragma once

#include "platform/Vec.h"

namespace brimful {

// Tells a resting finger from a travelling one, however slowly it travels. A resting finger
// trembles: its point jumps now and then, in no set direction, and the jumps are frames apart. A
// travelling finger is reported moving frame after frame along one course. So only a run of
// moves, each soon after the last and none turning far off the run's course, that carries the
// finger kCreep or more ends a rest; a lone jump of any size is a tremble (how far a touch may
// wander is the caller's to bound).
class FingerRest {
public:
    // Seconds between two moves of one run: a frame or two at 60 Hz, less than a tremble's pause.
    static constexpr float kRunGap = 0.05f;
    // World units a run must carry the finger: two frames of a 0.3 units/s stroke at 60 Hz.
    static constexpr float kCreep = 0.008f;
    // Moves a run needs: one is a jump.
    static constexpr int kRunMoves = 2;
    // Cosine of the widest turn a run may take from its course (60 degrees).
    static constexpr float kMinCourseCos = 0.5f;

    // The finger came down: it rests from now.
    void Begin(Vec2 at, float now);
    // The finger was reported at a new point.
    void Move(Vec2 at, float now);

    // When the current rest began (the touch-down, or the last travelling move), and where.
    float Since() const { return m_Since; }
    Vec2 Point() const { return m_Point; }

private:
    bool ContinuesRun(Vec2 step, float now) const;

    Vec2 m_Last;
    float m_LastTime = 0;
    Vec2 m_RunStart;
    int m_RunMoves = 0;
    float m_Since = 0;
    Vec2 m_Point;
};

} // namespace brimful

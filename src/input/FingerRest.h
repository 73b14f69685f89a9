#pragma once

#include "platform/Vec.h"

namespace brimful {

// Tells a resting finger from a travelling one, however slowly it travels. A resting finger
// trembles: its point jitters, in no set direction. A travelling finger is reported moving frame
// after frame along one course. So moves count as travel only in a run: each soon after the last,
// none turning far off the run's course. A run of kTravelMoves that has carried the finger
// kTravelDistance ends the rest (it starts again from there); a shorter run still going on means
// the finger may be setting off, and IsSettingOff says so. A lone jump of any size is a tremble:
// how far a touch may wander is the caller's to bound.
class FingerRest {
public:
    // Seconds between two moves of one run: up to two frames at 60 Hz, less than a tremble's pause.
    static constexpr float kRunGap = 0.04f;
    // Cosine of the widest turn a run may take from its course (60 degrees).
    static constexpr float kMinCourseCos = 0.5f;
    // A run of this many moves, over this many world units, is travel: a 0.3 units/s stroke at
    // 60 Hz is there in five frames, while a trembling finger seldom keeps a course that long.
    static constexpr int kTravelMoves = 5;
    static constexpr float kTravelDistance = 0.02f;
    // A run of this many moves, its latest within kRunGap, may be the start of travel.
    static constexpr int kSettingOffMoves = 2;

    // The finger came down: it rests from now.
    void Begin(Vec2 at, float now);
    // The finger was reported at a new point.
    void Move(Vec2 at, float now);

    // When the current rest began (the touch-down, or the last move of travel), and where.
    float Since() const { return m_Since; }
    Vec2 Point() const { return m_Point; }
    // The latest moves keep one course and the last is recent: the finger may be setting off.
    bool IsSettingOff(float now) const;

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

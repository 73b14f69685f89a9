/*
 * Groups a finger's moves into runs by timing and direction, and restarts the rest at the current
 * point once a run counts as travel.
 */
#include "input/FingerRest.h"

namespace brimful {

void FingerRest::Begin(Vec2 at, float now) {
    m_Last = at;
    m_LastTime = now;
    m_RunStart = at;
    m_RunMoves = 0;
    m_Since = now;
    m_Point = at;
}

bool FingerRest::ContinuesRun(Vec2 step, float now) const {
    if (m_RunMoves == 0 || now - m_LastTime > kRunGap) return false;
    const Vec2 course = m_Last - m_RunStart;
    const float dot = step.x * course.x + step.y * course.y;
    // Compares cosines without dividing: a step (0, 1) on a course (1, 0) gives 0, below 0.5, and
    // breaks the run.
    return dot >= kMinCourseCos * step.Length() * course.Length();
}

bool FingerRest::IsSettingOff(float now) const {
    return m_RunMoves >= kSettingOffMoves && now - m_LastTime <= kRunGap;
}

void FingerRest::Move(Vec2 at, float now) {
    const Vec2 step = at - m_Last;
    // A repeated point leaves m_LastTime alone, so a still finger's run lapses after kRunGap.
    if (step.SqrLength() == 0) return;
    if (!ContinuesRun(step, now)) {
        // The move that breaks a run is also the first move of the next.
        m_RunStart = m_Last;
        m_RunMoves = 0;
    }
    ++m_RunMoves;
    m_Last = at;
    m_LastTime = now;
    if (m_RunMoves >= kTravelMoves && Vec2::Distance(m_RunStart, at) >= kTravelDistance) {
        m_Since = now;
        m_Point = at;
    }
}

} // namespace brimful

/*
 * Places the gate at its first marker, then after a random delay of at most one second starts an
 * endless back-and-forth tween. While enabled it listens to the gate's AllBallSpawned, pauses the
 * tween at a multiplication and resumes it through a routine. m_Sequence stays null until the
 * motion exists, and the pause relies on that.
 */
#include "pieces/MovingMultiplier.h"

#include "pieces/Multiplier.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/TweenRunner.h"

namespace brimful {

namespace {
constexpr float kMaxStartDelay = 1.0f;
}

void MovingMultiplier::Describe(FieldVisitor& v) {
    v.Visit("m_MultiplierTransform", m_MultiplierTransform);
    v.Field("m_Speed", m_Speed).Above(0);
    v.Visit("m_FromTransform", m_FromTransform);
    v.Visit("m_ToTransform", m_ToTransform);
    v.Ref("m_Multiplier", m_Multiplier);
    v.Operation("CreateSequence", Delegate<void()>::Bind(this, &MovingMultiplier::CreateSequence));
}

void MovingMultiplier::OnEnabled() {
    if (m_Multiplier) m_Multiplier->AllBallSpawned.Add(this, &MovingMultiplier::OnAllBallSpawned);
}

void MovingMultiplier::OnDisabled() {
    if (m_Multiplier) m_Multiplier->AllBallSpawned.Remove(this, &MovingMultiplier::OnAllBallSpawned);
}

void MovingMultiplier::OnFirstActivated() {
    m_MultiplierTransform->SetLocalPosition(m_FromTransform->LocalPosition());
    // The string matches the operation name registered in Describe, so a rename has to change
    // both.
    InvokeLater("CreateSequence", GetEngine().GetRandom().Range(0.0f, kMaxStartDelay));
}

void MovingMultiplier::CreateSequence() {
    const Vec3 to = m_ToTransform->LocalPosition();
    // m_Speed is seconds per unit, so larger is slower: markers 4 apart at 0.5 take 2 seconds one
    // way.
    const float seconds = Vec3::Distance(m_FromTransform->LocalPosition(), to) * m_Speed;
    // Markers at one position leave nothing to travel: the gate stays at its marker.
    if (!(seconds > 0)) return;
    m_Sequence = &GetScene().Get<TweenRunner>().CreateSequence();
    m_Sequence->AppendLocalMove(*m_MultiplierTransform, to, seconds).SetEase(Ease::Linear);
    m_Sequence->SetLoops(-1, LoopType::Yoyo);
}

void MovingMultiplier::OnAllBallSpawned() {
    // Before the delayed start there is no motion to halt, and stopping the routines here would
    // also cancel that start.
    if (m_Sequence == nullptr) return;
    // Drops a resume still pending from an earlier ball, so the halt lasts until 0.2 seconds after
    // the latest one.
    StopAllRoutines();
    m_Sequence->Pause();
    StartRoutine(RoutineRunner::Body::Bind(this, &MovingMultiplier::MoveAfterBallSpawned));
}

Wait MovingMultiplier::MoveAfterBallSpawned(int& step) {
    // The first call, with step 0, returns the wait; the next one resumes the tween and ends the
    // routine.
    if (step++ == 0) return m_WaitForMoving;
    m_Sequence->Play();
    return Wait::Done();
}

} // namespace brimful

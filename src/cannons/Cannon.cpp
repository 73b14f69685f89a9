/*
 * Fires a counted supply of balls from a barrel that can sweep between two angles, and reminds an
 * idle player to shoot. StartShooting starts a routine that fires one ball, waits, then starts its
 * own successor until the count runs out or StopShooting ends it. Each frame turns the barrel and
 * advances the reminder timer, which each shot sets back to zero. The pulse sequence is made once
 * at first activation, before the frame and shooting code use it.
 */
#include "cannons/Cannon.h"

#include <algorithm>
#include <cmath>

#include "cannons/AudioPlayer.h"
#include "cannons/Ball.h"
#include "core/EventsManager.h"
#include "core/ReducedMotion.h"
#include "platform/physics/Body2D.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/TextLabel.h"

namespace brimful {

namespace {
constexpr float kPulseScale = 1.25f;
constexpr float kPulseHalfSeconds = 0.5f;
constexpr Vec3 kLabelFacing{0, 180, 180}; // a half turn about x: the label reads right way up
} // namespace

void Cannon::Describe(FieldVisitor& v) {
    v.Field("m_ShootingCannonRot", m_ShootingCannonRot).Range(-90, 90, "an angle");
    v.Visit("m_IsRotating", m_IsRotating);
    v.Visit("m_RotatingSpeed", m_RotatingSpeed);
    // RotateCannon divides by this value, so it must be positive, but only when the barrel sweeps.
    v.Require("m_RotatingSpeed", !m_IsRotating || m_RotatingSpeed > 0, "a number > 0");
    v.Field("m_RotationClamping", m_RotationClamping)
        .Require([](Vec2 clamp) { return std::abs(clamp.x) <= 90 && std::abs(clamp.y) <= 90; },
                 "angles from -90 to 90");
    v.Field("m_LaunchForce", m_LaunchForce).AtLeast(0);
    v.Field("m_BallToShoot", m_BallToShoot).AtLeast(0);
    v.Visit("m_BallTemplate", m_BallTemplate);
    v.Visit("m_ShootingCannon", m_ShootingCannon);
    v.Visit("m_BallsSpawningPoint", m_BallsSpawningPoint);
    v.Ref("m_ExampleBall", m_ExampleBall);
    v.Visit("m_BallsRemainingParent", m_BallsRemainingParent);
    v.Visit("m_TapRemainderGO", m_TapRemainderGO);
    v.Ref("m_BallsRemainingText", m_BallsRemainingText);
    v.Ref("m_MuzzleParticles", m_MuzzleParticles);
    v.Ref("m_ShootingBallAudioPlayer", m_ShootingBallAudioPlayer);
    v.Operation("StartShooting", Delegate<void()>::Bind(this, &Cannon::StartShooting));
    v.Operation("StopShooting", Delegate<void()>::Bind(this, &Cannon::StopShooting));
    v.Operation("LevelReset", Delegate<void()>::Bind(this, &Cannon::LevelReset));
}

void Cannon::OnFirstActivated() {
    m_BallsRemaining = m_BallToShoot;
    SetBallsRemainingText();
    CreateSequence();
    SetShootingCannon();
    m_BallsRemainingParent->SetWorldEuler(kLabelFacing);
}

void Cannon::OnFrame() {
    RotateCannon();
    // An empty cannon still sweeps but never reminds, as there is nothing left to shoot.
    if (m_BallsRemaining < 1) return;
    // The fixed step, not the frame's length: the reminder's delay follows the frame rate.
    m_RemainderTimer += Time().FixedDeltaTime();
    // A calm reminder (reduced motion) is the hint alone, shown once until the next shot.
    if (m_RemainderTimer > m_RemainderInterval && !m_BallsRemainderSequence->IsPlaying() &&
        !(m_IsReminderCalm && m_TapRemainderGO->ActiveSelf())) {
        m_TapRemainderGO->SetActive(true);
        // A calm reminder leaves the sequence paused, so IsPlaying cannot hold this block back;
        // the flag and the visible hint do that instead.
        m_IsReminderCalm = ReducedMotion::IsOn();
        if (!m_IsReminderCalm) m_BallsRemainderSequence->Restart();
    }
}

void Cannon::StartShooting() {
    if (m_BallsRemaining <= 0) return;
    m_TapRemainderGO->SetActive(false);
    // The pulse may be stopped halfway, which would leave the label enlarged.
    m_BallsRemainingParent->SetLocalScale(Vec3::One());
    m_BallsRemainderSequence->Pause();
    StartRoutine(RoutineRunner::Body::Bind(this, &Cannon::ShootingRoutine));
    EventsManager::Instance->OnStartShootingCannon();
}

void Cannon::StopShooting() {
    // This also drops the wait between two shots, so no further ball follows; the remaining count
    // stays as it is.
    StopAllRoutines();
    EventsManager::Instance->OnStopShootingCannon();
}

void Cannon::LevelReset() {
    m_BallsRemaining = m_BallToShoot;
    SetBallsRemainingText();
}

// Step 0 fires and waits, step 1 hands over. With 2 balls left, the first run leaves 1 and starts
// another; that one leaves 0 and the chain ends.
Wait Cannon::ShootingRoutine(int& step) {
    if (step == 1) {
        // Hand over to a fresh routine for the next ball.
        if (m_BallsRemaining >= 1) StartRoutine(RoutineRunner::Body::Bind(this, &Cannon::ShootingRoutine));
        return Wait::Done();
    }
    m_RemainderTimer = 0;
    --m_BallsRemaining;
    // Handed out where it will be placed, so its spawn effect plays at the muzzle.
    const Vec3 muzzle = m_BallsSpawningPoint->WorldPosition();
    m_TempBall = GetScene().Get<ObjectPool>().Spawn<Ball>(*m_BallTemplate, muzzle);
    m_TempBall->Node().SetWorldPosition(muzzle);
    m_TempBall->ActivatePhysics();
    const Vec3 up = m_ExampleBall->Node().Up();
    // The example ball's up direction sets the aim: up (0, 1) with a force of 10 launches at (0,
    // 10).
    m_TempBall->Rb2D().SetVelocity({up.x * m_LaunchForce, up.y * m_LaunchForce});
    if (!ReducedMotion::IsOn()) m_MuzzleParticles->Play();
    m_ShootingBallAudioPlayer->Play();
    SetBallsRemainingText();
    step = 1;
    return m_WaitForShoot;
}

void Cannon::SetBallsRemainingText() {
    m_TextBuffer.Clear().Append(m_BallsRemaining);
    m_BallsRemainingText->SetText(m_TextBuffer.View());
}

void Cannon::SetShootingCannon() {
    m_ShootingCannon->SetLocalEuler({0, 0, m_ShootingCannonRot});
}

void Cannon::CreateSequence() {
    const Vec3 pulse{kPulseScale, kPulseScale, kPulseScale};
    m_BallsRemainderSequence = &GetScene().Get<TweenRunner>().CreateSequence();
    m_BallsRemainderSequence->AppendScale(*m_BallsRemainingParent, pulse, kPulseHalfSeconds)
        .AppendScale(*m_BallsRemainingParent, Vec3::One(), kPulseHalfSeconds)
        .SetLoops(-1, LoopType::Restart)
        .SetAutoKill(false);
    // Paused until a reminder restarts it. It loops without end and is not killed automatically,
    // so the kept pointer can be restarted after each pause.
    m_BallsRemainderSequence->Pause();
}

void Cannon::RotateCannon() {
    if (!m_IsRotating) return;
    m_TimeRot += Time().DeltaTime();
    // Despite its name this is the seconds one sweep takes, so a larger value turns the barrel
    // more slowly.
    const float p = m_TimeRot / m_RotatingSpeed;
    // Ping-pong over a length of 1: 0 -> 1 -> 0 every two sweeps.
    const float q = std::clamp(p - 2.0f * std::floor(p / 2.0f), 0.0f, 2.0f);
    // With 2 seconds a sweep, at 3.5 seconds p and q are 1.75 and t is 0.25, on the way back;
    // limits of -30 and 60 then give -7.5 degrees.
    const float t = 1.0f - std::fabs(q - 1.0f);
    const Vec2 limits = m_RotationClamping;
    m_ShootingCannonRot = limits.x + (limits.y - limits.x) * std::clamp(t, 0.0f, 1.0f);
    SetShootingCannon();
}

} // namespace brimful

/*
 * Declares the cannon's configured parts and the state that its frame callback and its shooting
 * routines share. The configured pointers have to be set in the data, since the methods use them
 * without a check. The ball count, the sweep time and the reminder's state are private and change
 * only through the cannon's own methods.
 */
#pragma once

#include "platform/TextBuffer.h"
#include "platform/Vec.h"
#include "platform/scene/Component.h"
#include "platform/time/Wait.h"

namespace brimful {

class Ball;
class Prefab;
class SceneNode;
class TextLabel;
class ParticleEffect;
class AudioPlayer;
class TweenSequence;

// Holds the level's balls for one cannon and fires them one after another while shooting.
class Cannon : public Component {
    BRIMFUL_COMPONENT(Cannon)
public:
    // Configured.
    float m_ShootingCannonRot = 0;
    bool m_IsRotating = false;
    float m_RotatingSpeed = 1;
    // x is where the sweep begins and y where it turns back; x may be the larger.
    Vec2 m_RotationClamping{-90, 90};
    float m_LaunchForce = 10;
    int m_BallToShoot = 15;
    Prefab* m_BallTemplate = nullptr;
    SceneNode* m_ShootingCannon = nullptr;
    SceneNode* m_BallsSpawningPoint = nullptr;
    Ball* m_ExampleBall = nullptr;
    SceneNode* m_BallsRemainingParent = nullptr;
    SceneNode* m_TapRemainderGO = nullptr;
    TextLabel* m_BallsRemainingText = nullptr;
    ParticleEffect* m_MuzzleParticles = nullptr;
    AudioPlayer* m_ShootingBallAudioPlayer = nullptr;

    void Describe(FieldVisitor& v) override;

    float LaunchForce() const { return m_LaunchForce; }
    int BallsRemaining() const { return m_BallsRemaining; }
    const TweenSequence* BallsRemainderSequence() const { return m_BallsRemainderSequence; }
    float RemainderTimer() const { return m_RemainderTimer; }

    void StartShooting();
    void StopShooting();
    void LevelReset();

protected:
    void OnFirstActivated() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    Wait ShootingRoutine(int& step);
    void SetBallsRemainingText();
    void SetShootingCannon();
    void CreateSequence();
    void RotateCannon();

    // Grows only while m_IsRotating is set and is not reset by LevelReset, so the sweep goes on
    // from where it was.
    float m_TimeRot = 0;
    float m_RemainderInterval = 4;
    float m_RemainderTimer = 0;
    bool m_IsReminderCalm = false; // the reminder showing is the hint alone, without the pulse
    // Null until OnFirstActivated has run.
    TweenSequence* m_BallsRemainderSequence = nullptr;
    Ball* m_TempBall = nullptr;
    int m_BallsRemaining = 0;
    TextBuffer m_TextBuffer;
    WaitForSeconds m_WaitForShoot{0.25f};
};

} // namespace brimful

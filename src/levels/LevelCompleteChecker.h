#pragma once

#include "levels/ILevelResettable.h"
#include "platform/scene/Component.h"

namespace brimful {

class Level;
class BallsManager;
class ParticleEffect;

// Decides whether the current level is won or lost once it has come to rest.
class LevelCompleteChecker : public Component, public ILevelResettable {
    BRIMFUL_COMPONENT(LevelCompleteChecker)
public:
    // Configured.
    Level* m_Level = nullptr;
    ParticleEffect* m_LevelWonParticles = nullptr;

    void Describe(FieldVisitor& v) override;
    void LevelReset() override;

    bool IsLevelComplete() const;
    bool AreCannonsEmpty() const;
    int TotalLevelScore() const;
    int TotalBallsToWin() const;
    bool IsArmed() const { return m_ShouldCheckLevel; }
    float Timer() const { return m_Timer; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnGameStarted();
    void OnBallOnCup();
    void CheckIfLevelIsComplete();

    BallsManager* m_BallsManager = nullptr;
    float m_WaitingTime = 1.5f;
    bool m_ShouldCheckLevel = false;
    float m_Timer = 0;
};

} // namespace brimful

#pragma once

#include "levels/ILevelResettable.h"
#include "platform/scene/Component.h"

namespace brimful {

class Ball;
class Level;
class SceneNode;
class BallsManager;
class ParticleEffect;

// Decides whether the current level is won or lost once it has come to rest. Once every cannon is
// empty, balls that never come to rest (wedged, jittering) do not hold the decision back for good:
// when nothing has changed for kStallSeconds (no ball caught, spawned, despawned or destroyed),
// or kMostSettleSeconds after the cannons ran empty, the cups are judged as they stand.
// A win is told twice: WinSecured as soon as every cup is complete and every cannon empty (nothing
// can undo it), and LevelWon once the balls still in play have landed or settled, or at once when
// the player leaves the win panel (SettleWin), with the score and stars the cups then hold.
class LevelCompleteChecker : public Component, public ILevelResettable {
    BRIMFUL_COMPONENT(LevelCompleteChecker)
public:
    static constexpr float kStallSeconds = 5.0f;
    static constexpr float kMostSettleSeconds = 30.0f;

    // Configured.
    Level* m_Level = nullptr;
    ParticleEffect* m_LevelWonParticles = nullptr;

    void Describe(FieldVisitor& v) override;
    void LevelReset() override;

    bool IsLevelComplete() const;
    bool AreCannonsEmpty() const;
    int TotalLevelScore() const;
    int TotalBallsToWin() const;
    // A level's stars are its weakest cup's: the fewest any of its cups has gained.
    int LevelStars() const;
    // The most its cups could ever hold: every ball its cannons fire, multiplied by every gate of
    // the level once (a gate multiplies a ball at most once).
    int MostLevelScore() const;
    bool IsArmed() const { return m_ShouldCheckLevel; }
    bool IsWinSecured() const { return m_IsWinSecured; }
    // Raises the secured win now, with what the cups hold; nothing when no win is pending.
    void SettleWin();
    float Timer() const { return m_Timer; }
    float StallTimer() const { return m_StallTimer; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnGameStarted();
    void OnBallOnCup();
    void OnBallSpawned(Ball& ball);
    void OnBallGone(SceneNode& node);
    void OnPlayChanged();
    bool IsStalled() const;
    void CheckIfLevelIsComplete();
    void RaiseLevelWon();

    BallsManager* m_BallsManager = nullptr;
    float m_WaitingTime = 1.5f;
    bool m_ShouldCheckLevel = false;
    bool m_IsWinSecured = false;
    float m_Timer = 0;
    // Game seconds, with every cannon empty, since a ball was caught, spawned, despawned or destroyed.
    float m_StallTimer = 0;
    float m_EmptyTimer = 0; // game seconds since every cannon of the level ran empty
};

} // namespace brimful

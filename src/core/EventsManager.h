#pragma once

#include "core/EventChannel.h"
#include "platform/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

namespace brimful {

// Forward declarations are enough because the channels carry these types by reference; a handler
// that uses one must include its header.
class Level;
class Ball;
class SceneNode;

// The one channel through which the game's components tell each other what happened. Raisers and
// subscribers meet only here, through the registered instance.
class EventsManager : public Component {
    BRIMFUL_COMPONENT(EventsManager)
public:
    // The registered bus; made first in its scene (see SingleInstance).
    static SingleInstance<EventsManager> Instance;

    // Subscriber lists, in declared order.
    EventChannel<>& GameStarted() { return m_GameStarted; }
    EventChannel<int, int>& LevelWon() { return m_LevelWon; }
    // Every cup is complete and every cannon empty: the level can only be won. The win itself
    // (LevelWon, with what the cups hold) follows once the balls still in play have landed or settled.
    EventChannel<>& WinSecured() { return m_WinSecured; }
    EventChannel<>& LevelLost() { return m_LevelLost; }
    EventChannel<>& LevelRestart() { return m_LevelRestart; }
    EventChannel<Level&>& LevelChange() { return m_LevelChange; }
    EventChannel<int, bool>& LevelNumberChange() { return m_LevelNumberChange; }
    EventChannel<>& GoNextLevel() { return m_GoNextLevel; }
    EventChannel<>& CoinsChanged() { return m_CoinsChanged; }
    EventChannel<int>& AddToScore() { return m_AddToScore; }
    EventChannel<int>& SubToScore() { return m_SubToScore; }
    EventChannel<int>& ScoreChanged() { return m_ScoreChanged; }
    EventChannel<Vec3>& InputBegan() { return m_InputBegan; }
    EventChannel<Vec3>& InputContinued() { return m_InputContinued; }
    EventChannel<Vec3>& InputEnd() { return m_InputEnd; }
    EventChannel<Vec3>& InputStationary() { return m_InputStationary; }
    EventChannel<Vec3>& InputMoved() { return m_InputMoved; }
    EventChannel<SceneNode&>& BallDespawned() { return m_BallDespawned; }
    EventChannel<Ball&>& BallSpawned() { return m_BallSpawned; }
    EventChannel<>& BallOnCup() { return m_BallOnCup; }
    EventChannel<>& StartShootingCannon() { return m_StartShootingCannon; }
    EventChannel<>& StopShootingCannon() { return m_StopShootingCannon; }
    EventChannel<SceneNode&>& DestroyBall() { return m_DestroyBall; }
    EventChannel<>& CupCompleted() { return m_CupCompleted; }
    EventChannel<>& AllCupsCompleted() { return m_AllCupsCompleted; }
    EventChannel<>& UndoDrawing() { return m_UndoDrawing; }
    EventChannel<>& LineDrawed() { return m_LineDrawed; }
    EventChannel<>& CannonShooterShooting() { return m_CannonShooterShooting; }
    EventChannel<>& CannonShooterStoppedShooting() { return m_CannonShooterStoppedShooting; }

    // Raise methods. The list change has its own name; nothing raises InputMoved.
    void OnGameStarted() { m_GameStarted.Raise(); }
    // A win's stored changes (best score, rank, rewards, level) are one group of the store.
    void OnLevelWon(int score, int stars);
    void OnLevelLost() { m_LevelLost.Raise(); }
    void OnWinSecured() { m_WinSecured.Raise(); }
    void OnLevelRestart() { m_LevelRestart.Raise(); }
    void OnLevelsChange(Level& level) { m_LevelChange.Raise(level); }
    // Raised just before LevelChange: the new level's number and whether it is played again (a
    // replay's win pays nothing and advances nothing).
    void OnLevelNumberChange(int levelNumber, bool isReplay) {
        m_LevelNumberChange.Raise(levelNumber, isReplay);
    }
    void OnGoNextLevel() { m_GoNextLevel.Raise(); }
    void OnCoinsChanged() { m_CoinsChanged.Raise(); }
    void OnAddToScore(int toAdd) { m_AddToScore.Raise(toAdd); }
    void OnSubToScore(int toSub) { m_SubToScore.Raise(toSub); }
    // The running score after a change, for whoever shows it.
    void OnScoreChanged(int score) { m_ScoreChanged.Raise(score); }
    void OnInputBegan(Vec3 pos) { m_InputBegan.Raise(pos); }
    void OnInputContinued(Vec3 pos) { m_InputContinued.Raise(pos); }
    void OnInputEnd(Vec3 pos) { m_InputEnd.Raise(pos); }
    void OnInputStationary(Vec3 pos) { m_InputStationary.Raise(pos); }
    void OnBallDespawned(SceneNode& ball) { m_BallDespawned.Raise(ball); }
    void OnBallSpawned(Ball& ball) { m_BallSpawned.Raise(ball); }
    void OnBallOnCup() { m_BallOnCup.Raise(); }
    void OnStartShootingCannon() { m_StartShootingCannon.Raise(); }
    void OnStopShootingCannon() { m_StopShootingCannon.Raise(); }
    void OnDestroyBall(SceneNode& ball) { m_DestroyBall.Raise(ball); }
    void OnCupCompleted() { m_CupCompleted.Raise(); }
    void OnAllCupsCompleted() { m_AllCupsCompleted.Raise(); }
    void OnUndoDrawing() { m_UndoDrawing.Raise(); }
    void OnLineDrawed() { m_LineDrawed.Raise(); }
    void OnCannonShooterShooting() { m_CannonShooterShooting.Raise(); }
    void OnCannonShooterStoppedShooting() { m_CannonShooterStoppedShooting.Raise(); }

    ~EventsManager() override;

protected:
    // Registration happens here so that components can reach the instance from their own
    // OnEnabled, where they subscribe.
    void OnCreated() override;

private:
    EventChannel<> m_GameStarted;
    EventChannel<int, int> m_LevelWon;
    EventChannel<> m_WinSecured;
    EventChannel<> m_LevelLost;
    EventChannel<> m_LevelRestart;
    EventChannel<Level&> m_LevelChange;
    EventChannel<int, bool> m_LevelNumberChange;
    EventChannel<> m_GoNextLevel;
    EventChannel<> m_CoinsChanged;
    EventChannel<int> m_AddToScore;
    EventChannel<int> m_SubToScore;
    EventChannel<int> m_ScoreChanged;
    EventChannel<Vec3> m_InputBegan;
    EventChannel<Vec3> m_InputContinued;
    EventChannel<Vec3> m_InputEnd;
    EventChannel<Vec3> m_InputStationary;
    EventChannel<Vec3> m_InputMoved;
    EventChannel<SceneNode&> m_BallDespawned;
    EventChannel<Ball&> m_BallSpawned;
    EventChannel<> m_BallOnCup;
    EventChannel<> m_StartShootingCannon;
    EventChannel<> m_StopShootingCannon;
    EventChannel<SceneNode&> m_DestroyBall;
    EventChannel<> m_CupCompleted;
    EventChannel<> m_AllCupsCompleted;
    EventChannel<> m_UndoDrawing;
    EventChannel<> m_LineDrawed;
    EventChannel<> m_CannonShooterShooting;
    EventChannel<> m_CannonShooterStoppedShooting;
};

} // namespace brimful

#include "levels/LevelCompleteChecker.h"

#include "cannons/BallsManager.h"
#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "levels/Level.h"
#include "pieces/Cup.h"
#include "platform/scene/Scene.h"

// ParticleEffect.h needs SceneNode.h ahead of it.
#include "platform/scene/SceneNode.h"

#include "platform/render/ParticleEffect.h"

namespace brimful {

void LevelCompleteChecker::Describe(FieldVisitor& v) {
    v.Ref("m_Level", m_Level);
    v.Ref("m_LevelWonParticles", m_LevelWonParticles);
    v.Operation("LevelReset", Delegate<void()>::Bind(this, &LevelCompleteChecker::LevelReset));
}

void LevelCompleteChecker::OnCreated() {
    m_BallsManager = GetScene().FindComponent<BallsManager>();
}

void LevelCompleteChecker::OnEnabled() {
    EventsManager::Instance->GameStarted().Subscribe(this, &LevelCompleteChecker::OnGameStarted);
    EventsManager::Instance->BallOnCup().Subscribe(this, &LevelCompleteChecker::OnBallOnCup);
}

void LevelCompleteChecker::OnDisabled() {
    EventsManager::Instance->GameStarted().Unsubscribe(this, &LevelCompleteChecker::OnGameStarted);
    EventsManager::Instance->BallOnCup().Unsubscribe(this, &LevelCompleteChecker::OnBallOnCup);
}

void LevelCompleteChecker::LevelReset() {
    m_ShouldCheckLevel = false;
    m_Timer = 0;
}

void LevelCompleteChecker::OnGameStarted() {
    m_Timer = 0;
    m_ShouldCheckLevel = true;
}

void LevelCompleteChecker::OnBallOnCup() {
    m_Timer = 0;
}

void LevelCompleteChecker::OnFrame() {
    if (!m_ShouldCheckLevel) return;
    m_Timer += Time().DeltaTime();
    if (m_Timer < m_WaitingTime) return;
    CheckIfLevelIsComplete();
    m_Timer = 0;
}

bool LevelCompleteChecker::IsLevelComplete() const {
    if (m_Level == nullptr) return true;
    for (const Cup* cup : m_Level->Cups())
        if (!cup->IsCompleted()) return false;
    return true;
}

bool LevelCompleteChecker::AreCannonsEmpty() const {
    if (m_Level == nullptr) return true;
    for (const Cannon* cannon : m_Level->Cannons())
        if (cannon->BallsRemaining() >= 1) return false;
    return true;
}

int LevelCompleteChecker::TotalLevelScore() const {
    int total = 0;
    if (m_Level)
        for (const Cup* cup : m_Level->Cups()) total += cup->BallsInBasket();
    return total;
}

int LevelCompleteChecker::TotalBallsToWin() const {
    int total = 0;
    if (m_Level)
        for (const Cup* cup : m_Level->Cups()) total += cup->BallsToWin();
    return total;
}

void LevelCompleteChecker::CheckIfLevelIsComplete() {
    if (!AreCannonsEmpty()) return;
    if (m_BallsManager && !m_BallsManager->AreBallsStatic()) {
        m_Timer = 0;
        return;
    }
    if (IsLevelComplete() && TotalLevelScore() >= TotalBallsToWin()) {
        const int stars = m_Level && !m_Level->Cups().empty() ? m_Level->Cups().front()->StarsGained() : 0;
        EventsManager::Instance->OnLevelWon(TotalLevelScore(), stars);
        if (m_LevelWonParticles) m_LevelWonParticles->Play();
    } else {
        EventsManager::Instance->OnLevelLost();
    }
    m_ShouldCheckLevel = false;
}

} // namespace brimful

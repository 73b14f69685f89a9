#include "levels/LevelCompleteChecker.h"

#include "cannons/BallsManager.h"
#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "levels/Level.h"
#include "pieces/Cup.h"
#include "platform/scene/Scene.h"

#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneNode.h"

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
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.GameStarted(), &LevelCompleteChecker::OnGameStarted);
    Listen(bus.BallOnCup(), &LevelCompleteChecker::OnBallOnCup);
    Listen(bus.BallSpawned(), &LevelCompleteChecker::OnBallSpawned);
    Listen(bus.BallDespawned(), &LevelCompleteChecker::OnBallGone);
    Listen(bus.DestroyBall(), &LevelCompleteChecker::OnBallGone);
}

void LevelCompleteChecker::LevelReset() {
    m_ShouldCheckLevel = false;
    m_Timer = 0;
    m_StallTimer = 0;
    m_EmptyTimer = 0;
}

void LevelCompleteChecker::OnGameStarted() {
    m_Timer = 0;
    m_ShouldCheckLevel = true;
    m_StallTimer = 0;
    m_EmptyTimer = 0;
}

void LevelCompleteChecker::OnBallOnCup() {
    m_Timer = 0;
    OnPlayChanged();
}

void LevelCompleteChecker::OnBallSpawned(Ball&) {
    OnPlayChanged();
}

void LevelCompleteChecker::OnBallGone(SceneNode&) {
    OnPlayChanged();
}

void LevelCompleteChecker::OnPlayChanged() {
    m_StallTimer = 0;
}

void LevelCompleteChecker::OnFrame() {
    if (!m_ShouldCheckLevel) return;
    const float dt = Time().DeltaTime();
    m_Timer += dt;
    // Both clocks run only once every ball is fired: until then the player is still playing.
    if (AreCannonsEmpty()) {
        m_StallTimer += dt;
        m_EmptyTimer += dt;
    } else {
        m_StallTimer = 0;
        m_EmptyTimer = 0;
    }
    if (m_Timer < m_WaitingTime) return;
    CheckIfLevelIsComplete();
    m_Timer = 0;
}

bool LevelCompleteChecker::IsStalled() const {
    return m_StallTimer >= kStallSeconds || m_EmptyTimer >= kMostSettleSeconds;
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
    // Balls still moving hold the decision back, until the play has stalled.
    if (m_BallsManager && !m_BallsManager->AreBallsStatic() && !IsStalled()) {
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

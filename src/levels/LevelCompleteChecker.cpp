/*
 * Turns play events and frame-by-frame clocks into a won or lost signal. OnGameStarted arms the
 * checker, OnFrame then advances the clocks and runs CheckIfLevelIsComplete once m_WaitingTime has
 * passed, and raising a result disarms it. LevelReset has to come before the next start, because
 * OnGameStarted leaves m_IsWinSecured as it was. Scores and stars are read afresh from the level's
 * cups at each call.
 */
#include "levels/LevelCompleteChecker.h"

#include "cannons/BallsManager.h"
#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "levels/Level.h"
#include "pieces/Cup.h"
#include "pieces/Multiplier.h"
#include "platform/scene/Scene.h"

#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneNode.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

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
    m_IsWinSecured = false;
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
    // A catch also puts the next check off by a full m_WaitingTime; spawned and lost balls restart
    // just the stall clock.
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
    // m_EmptyTimer keeps running, so balls that go on spawning or vanishing cannot keep IsStalled
    // false past kMostSettleSeconds.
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
    if (!m_IsWinSecured && IsLevelComplete() && AreCannonsEmpty()) {
        // Set before the raise: SettleWin needs the flag if a handler calls it, and later frames
        // must not raise WinSecured again.
        m_IsWinSecured = true;
        EventsManager::Instance->OnWinSecured();
        if (!m_ShouldCheckLevel) return; // a handler settled the win or reset the level
    }
    // Checks come about 1.5 s apart. If a last catch zeroes the clocks with the cannons empty and
    // a ball keeps jittering, they fall near 1.5, 3, 4.5 and 6 s, so the 5 s stall limit takes
    // effect at about 6 s.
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
    // Totals alone would not do: cups asking for 10 and 5 that hold 13 and 2 total 15 of 15, yet
    // the level is lost while the second cup is not complete.
    if (IsLevelComplete() && TotalLevelScore() >= TotalBallsToWin()) {
        RaiseLevelWon();
        return;
    }
    m_ShouldCheckLevel = false;
    EventsManager::Instance->OnLevelLost();
}

void LevelCompleteChecker::SettleWin() {
    if (m_ShouldCheckLevel && m_IsWinSecured) RaiseLevelWon();
}

// Disarmed before the raise, so a handler that settles or resets again finds nothing pending.
void LevelCompleteChecker::RaiseLevelWon() {
    m_ShouldCheckLevel = false;
    EventsManager::Instance->OnLevelWon(TotalLevelScore(), LevelStars());
    if (m_LevelWonParticles) m_LevelWonParticles->Play();
}

int LevelCompleteChecker::LevelStars() const {
    // Without the test for no cups, the search below would return the largest int as the star
    // count.
    if (m_Level == nullptr || m_Level->Cups().empty()) return 0;
    int fewest = std::numeric_limits<int>::max();
    for (const Cup* cup : m_Level->Cups()) fewest = std::min(fewest, cup->StarsGained());
    return fewest;
}

int LevelCompleteChecker::MostLevelScore() const {
    if (m_Level == nullptr) return 0;
    constexpr std::int64_t most = std::numeric_limits<int>::max();
    std::int64_t balls = 0;
    // Cannons of 10 and 5 balls with gates of value 1 and 2 give 15 * 2 * 3 = 90. LevelsManager
    // repairs stored bests against this bound, so it must not come out too low.
    for (const Cannon* cannon : m_Level->Cannons()) balls += std::max(0, cannon->m_BallToShoot);
    std::vector<Multiplier*> gates;
    m_Level->Node().GetComponentsInChildren(gates);
    // Capped after each gate, so the 64-bit product does not build up from gate to gate. A value
    // of 0 or less leaves the count unchanged.
    for (const Multiplier* gate : gates) balls = std::min(most, balls * (1 + std::max(0, gate->m_Value)));
    return static_cast<int>(std::min(most, balls));
}

} // namespace brimful

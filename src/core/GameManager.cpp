#include "core/GameManager.h"

#include <cstdint>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "levels/LevelsManager.h"
#include "platform/Engine.h"
#include "platform/haptics/HapticsService.h"
#include "platform/scene/Scene.h"
#include "platform/services/AnalyticsService.h"

namespace brimful {

int GameManager::CoinsReward(int levelNumber) {
    return static_cast<int>(static_cast<std::uint32_t>(levelNumber) *
                            static_cast<std::uint32_t>(kCoinsPerLevelNumber));
}

void GameManager::OnCreated() {
    GetEngine().Time().SetTargetFrameRate(kTargetFrameRate);
    m_LevelsManager = GetScene().FindComponent<LevelsManager>();
}

void GameManager::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    bus.GameStarted().Subscribe(this, &GameManager::OnGameStarted);
    bus.LevelLost().Subscribe(this, &GameManager::OnLevelLost);
    bus.LevelWon().Subscribe(this, &GameManager::OnLevelWon);
}

void GameManager::OnDisabled() {
    EventsManager& bus = *EventsManager::Instance;
    bus.GameStarted().Unsubscribe(this, &GameManager::OnGameStarted);
    bus.LevelLost().Unsubscribe(this, &GameManager::OnLevelLost);
    bus.LevelWon().Unsubscribe(this, &GameManager::OnLevelWon);
}

void GameManager::OnLevelWon(int score, int stars) {
    PlayerProgression& progression = *PlayerProgression::Instance;
    if (m_LevelsManager && m_LevelsManager->CurrentLevelNumber() > 0)
        progression.RecordLevelBest(m_LevelsManager->CurrentLevelNumber(), score, stars);
    if (m_LevelsManager && m_LevelsManager->IsReplay()) {
        // A solved level played again from the map: its bests move, nothing is paid or advanced.
        if (HapticsService* haptics = GetEngine().Haptics()) haptics->Play(HapticPreset::Success);
        SendProgression(ProgressionStatus::Complete);
        return;
    }
    // The reward is for the level just won, read before the advance.
    progression.AddCoins(CoinsReward(progression.GetCurrentLevel()));
    progression.AddStars(stars);
    progression.AdvanceCurrentLevel();
    progression.AddToTalScore(score);
    if (HapticsService* haptics = GetEngine().Haptics()) haptics->Play(HapticPreset::Success);
    SendProgression(ProgressionStatus::Complete);
    // The wallet shows the stored coins and stars, so it hears of the reward.
    EventsManager::Instance->OnCoinsChanged();
}

void GameManager::OnLevelLost() {
    if (HapticsService* haptics = GetEngine().Haptics()) haptics->Play(HapticPreset::Failure);
    SendProgression(ProgressionStatus::Fail);
}

void GameManager::OnGameStarted() {
    SendProgression(ProgressionStatus::Start);
}

void GameManager::SendProgression(ProgressionStatus status) {
    AnalyticsService* analytics = GetEngine().Analytics();
    if (analytics == nullptr) return;
    m_TextBuffer.Clear().Append(PlayerProgression::Instance->GetCurrentLevel());
    analytics->SendProgressionEvent(status, m_TextBuffer.View());
}

} // namespace brimful

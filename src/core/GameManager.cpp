#include "core/GameManager.h"

#include <cstdint>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "platform/Engine.h"
#include "platform/haptics/HapticsService.h"
#include "platform/scene/Scene.h"
#include "platform/services/AnalyticsService.h"

namespace brimful {

int GameManager::CoinsReward(int levelNumber) {
    return static_cast<int>(static_cast<std::uint32_t>(levelNumber) *
                            static_cast<std::uint32_t>(kCoinsPerLevelNumber));
}

int GameManager::TotalScoreGain(int levelNumber, bool isReplay, int score) {
    if (!isReplay) return score;
    return PlayerProgression::Instance->LevelScoreGain(levelNumber, score);
}

void GameManager::OnCreated() {
    GetEngine().Time().SetTargetFrameRate(kTargetFrameRate);
}

void GameManager::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.GameStarted(), &GameManager::OnGameStarted);
    Listen(bus.LevelLost(), &GameManager::OnLevelLost);
    Listen(bus.LevelWon(), &GameManager::OnLevelWon);
    Listen(bus.LevelNumberChange(), &GameManager::OnLevelNumberChange);
}

void GameManager::OnLevelNumberChange(int levelNumber, bool isReplay) {
    m_LevelNumber = levelNumber;
    m_IsReplay = isReplay;
}

void GameManager::OnLevelWon(int score, int stars) {
    PlayerProgression& progression = *PlayerProgression::Instance;
    const int totalGain = TotalScoreGain(m_LevelNumber, m_IsReplay, score);
    if (m_LevelNumber > 0) progression.RecordLevelBest(m_LevelNumber, score, stars);
    if (m_IsReplay) {
        // A solved level played again from the map: its bests move and the total grows by the
        // improvement; no coins or stars are paid and the level to play stays.
        progression.AddToTalScore(totalGain);
        GetEngine().Haptics().Play(HapticPreset::Success);
        SendProgression(ProgressionStatus::Complete);
        return;
    }
    // The reward is for the level just won, read before the advance.
    progression.AddCoins(CoinsReward(progression.GetCurrentLevel()));
    progression.AddStars(stars);
    progression.AdvanceCurrentLevel();
    progression.AddToTalScore(score);
    GetEngine().Haptics().Play(HapticPreset::Success);
    SendProgression(ProgressionStatus::Complete);
    // The wallet shows the stored coins and stars, so it hears of the reward.
    EventsManager::Instance->OnCoinsChanged();
}

void GameManager::OnLevelLost() {
    GetEngine().Haptics().Play(HapticPreset::Failure);
    SendProgression(ProgressionStatus::Fail);
}

void GameManager::OnGameStarted() {
    SendProgression(ProgressionStatus::Start);
}

void GameManager::SendProgression(ProgressionStatus status) {
    m_TextBuffer.Clear().Append(PlayerProgression::Instance->GetCurrentLevel());
    GetEngine().Analytics().SendProgressionEvent(status, m_TextBuffer.View());
}

} // namespace brimful

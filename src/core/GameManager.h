#pragma once

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"
#include "platform/services/AnalyticsService.h"

namespace brimful {

// Turns the outcome of a level into lasting progress, haptics and analytics events.
class GameManager : public Component {
    BRIMFUL_COMPONENT(GameManager)
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr int kCoinsPerLevelNumber = 50;

    // Coins paid for winning the level with this number.
    static int CoinsReward(int levelNumber);
    // What a win with this score adds to the total score, read before the win is recorded: the
    // whole score on the way forward, only the improvement over the level's best on a replay.
    static int TotalScoreGain(int levelNumber, bool isReplay, int score);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnGameStarted();
    void OnLevelLost();
    void OnLevelWon(int score, int stars);
    void OnLevelNumberChange(int levelNumber, bool isReplay);
    void SendProgression(ProgressionStatus status);

    TextBuffer m_TextBuffer;
    int m_LevelNumber = 0; // of the level in play, as the levels manager last announced it; 0: none yet
    bool m_IsReplay = false;
};

} // namespace brimful

#pragma once

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class Leaderboard;
class TextLabel;

// The panel that owns a leaderboard and shows the player's total and best score beside it.
class LeaderboardPanelUI : public Component {
    BRIMFUL_COMPONENT(LeaderboardPanelUI)
public:
    Leaderboard* m_Leaderboard = nullptr;
    TextLabel* m_TotScoreText = nullptr;
    TextLabel* m_MaxScoreText = nullptr;

    void Describe(FieldVisitor& v) override;
    // Called with the level's final score when a win arrives.
    void SetLeaderboard(int score);
    // Called once the win panel has fully faded in.
    void ShowLeaderboard();

protected:
    void OnEnabled() override;

private:
    void OnLevelWon(int score, int stars);
    void ShowTotals(int totalScore, int maxScore);

    TextBuffer m_TextBuffer;
};

} // namespace brimful

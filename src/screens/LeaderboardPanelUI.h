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
    // Called when a win arrives with what it adds to the total score (the level's final score, or a
    // replay's improvement); a replay that beat nothing does not climb.
    void SetLeaderboard(int score, bool climbs = true);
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

#pragma once

#include <vector>

#include "platform/Vec.h"
#include "platform/scene/Component.h"
#include "platform/time/Wait.h"

namespace brimful {

class ListLayout;
class LeaderboardRank;

// A generated leaderboard: lowers the player's stored rank on each win, numbers the rows around
// the player and slides the list by one row pitch per position gained, in real time.
class Leaderboard : public Component {
    BRIMFUL_COMPONENT(Leaderboard)
public:
    static constexpr int m_DistanceBetweenItems = 68;

    ListLayout* m_ListLayout = nullptr;
    Vec2Int m_RangePositionsToGain{5, 30}; // x: fewest positions gained per win, y: most
    int m_ScrollSpeed = 1;
    LeaderboardRank* m_PlayerRank = nullptr;
    std::vector<LeaderboardRank*> m_LeaderboardRanks;
    // How large the player's row grows while the list slides; it must stay inside the panel.
    float m_PlayerRowGrownScale = 1.5f;

    void Describe(FieldVisitor& v) override;

    // `score` joins the player's total; with `climbs` false (a replay that beat nothing) the
    // player keeps their rank.
    void RefreshLeaderboard(int score, bool climbs = true);
    // Numbers the rows around the place where the player's row stands once the slide has arrived:
    // better ranks above it, worse below, each other player's score in order around the player's.
    void SetLeaderboard(int playerRank);
    void ShowLeaderboard();
    // Positions one win with this score gains.
    int PositionsToGain(int score) const;

    int PaddingResetPos() const { return m_PaddingResetPos; }
    int NumberToReach() const { return m_NumberToReach; }
    // The list position (from 0, in layout order) that ends under the player's row.
    int PlayerSlot() const { return m_PlayerSlot; }
    // Points between the neighbours at ranks rank and rank + 1, the same for one install.
    static int ScoreGap(int seed, int rank);

protected:
    void OnCreated() override;

private:
    Wait ScrollToNumberToReach(int& step);
    int SlotUnderPlayerRow() const;
    int ScoreAtDistance(int playerRank, int distance, int seed) const;

    WaitForSecondsRealtime m_WaitFor{0.01f};
    ListLayout* m_LayoutRect = nullptr; // the list whose rectangle is marked for re-layout after each step
    int m_PaddingResetPos = 0;
    int m_NumberToReach = 0;
    int m_PlayerSlot = 0;
    int m_PlayerScore = 0; // the player's shown total, which the other rows are ordered around
};

} // namespace brimful

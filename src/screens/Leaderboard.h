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
    static constexpr int m_RanksBeforePlayer = 6;

    ListLayout* m_ListLayout = nullptr;
    Vec2Int m_RangePositionsToGain{5, 30}; // x: fewest positions gained per win, y: most
    int m_ScrollSpeed = 1;
    LeaderboardRank* m_PlayerRank = nullptr;
    std::vector<LeaderboardRank*> m_LeaderboardRanks;

    void Describe(FieldVisitor& v) override;

    void RefreshLeaderboard(int score);
    void SetLeaderboard(int playerRank);
    void ShowLeaderboard();
    // Positions one win with this score gains.
    int PositionsToGain(int score) const;

    int PaddingResetPos() const { return m_PaddingResetPos; }
    int NumberToReach() const { return m_NumberToReach; }

protected:
    void OnCreated() override;

private:
    Wait ScrollToNumberToReach(int& step);

    WaitForSecondsRealtime m_WaitFor{0.01f};
    ListLayout* m_LayoutRect = nullptr; // the list whose rectangle is marked for re-layout after each step
    int m_PaddingResetPos = 0;
    int m_NumberToReach = 0;
};

} // namespace brimful

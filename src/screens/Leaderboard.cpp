#include "screens/Leaderboard.h"

#include <algorithm>

#include "core/PlayerProgression.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/ListLayout.h"
#include "screens/LeaderboardRank.h"

namespace brimful {

namespace {
constexpr Vec3 kPlayerRowGrown{1.5f, 1.5f, 1.5f};
constexpr float kPlayerRowTweenSeconds = 0.25f;
} // namespace

void Leaderboard::Describe(FieldVisitor& v) {
    v.Ref("m_ListLayout", m_ListLayout);
    v.Field("m_RangePositionsToGain", m_RangePositionsToGain)
        .Require([](Vec2Int r) { return r.x >= 2 && r.x <= 100 && r.y >= 2 && r.y <= 100; },
                 "both bounds from 2 to 100");
    v.Field("m_ScrollSpeed", m_ScrollSpeed).Above(0);
    v.Ref("m_PlayerRank", m_PlayerRank);
    v.Refs("m_LeaderboardRanks", m_LeaderboardRanks);
    v.Operation("ShowLeaderboard", Delegate<void()>::Bind(this, &Leaderboard::ShowLeaderboard));
}

void Leaderboard::OnCreated() {
    m_PaddingResetPos = m_ListLayout->PaddingTop();
    m_LayoutRect = m_ListLayout;
    std::reverse(m_LeaderboardRanks.begin(), m_LeaderboardRanks.end());
}

int Leaderboard::PositionsToGain(int score) const {
    int gain = score / 50 + 10;
    if (gain > m_RangePositionsToGain.y) gain = m_RangePositionsToGain.y;
    // With crossed bounds the minimum wins.
    if (gain < m_RangePositionsToGain.x) gain = m_RangePositionsToGain.x;
    return gain;
}

void Leaderboard::RefreshLeaderboard(int score) {
    // Every slide starts from rest: a slide still running from an earlier win must not go on.
    StopAllRoutines();
    m_ListLayout->SetPaddingTop(m_PaddingResetPos);
    const int gain = PositionsToGain(score);
    PlayerProgression& progression = *PlayerProgression::Instance;
    const int rank = PlayerProgression::WrappingSub(progression.GetLeaderboardRank(), gain);
    progression.SetLeaderboardRank(rank);
    m_NumberToReach = m_ListLayout->PaddingTop() + gain * m_DistanceBetweenItems;
    m_PlayerRank->SetRank(rank, score);
    SetLeaderboard(rank);
}

void Leaderboard::SetLeaderboard(int playerRank) {
    for (std::size_t i = 0; i < m_LeaderboardRanks.size(); ++i)
        m_LeaderboardRanks[i]->SetRank(playerRank + m_RanksBeforePlayer - static_cast<int>(i), 0);
}

void Leaderboard::ShowLeaderboard() {
    StartRoutine(RoutineRunner::Body::Bind(this, &Leaderboard::ScrollToNumberToReach));
    GetScene().Get<TweenRunner>().CreateSequence().AppendScale(m_PlayerRank->Node(), kPlayerRowGrown,
                                                               kPlayerRowTweenSeconds);
}

Wait Leaderboard::ScrollToNumberToReach(int& step) {
    // Each step waits a little real time first, so the slide ignores the game's time scale.
    if (step++ == 0) return m_WaitFor;
    m_ListLayout->SetPaddingTop(m_ListLayout->PaddingTop() + m_ScrollSpeed);
    m_LayoutRect->MarkForRebuild();
    if (m_ListLayout->PaddingTop() < m_NumberToReach) return m_WaitFor;
    m_ListLayout->SetPaddingTop(m_NumberToReach);
    GetScene().Get<TweenRunner>().CreateSequence().AppendScale(m_PlayerRank->Node(), Vec3::One(),
                                                               kPlayerRowTweenSeconds);
    return Wait::Done();
}

} // namespace brimful

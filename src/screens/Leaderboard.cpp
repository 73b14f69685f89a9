/*
 * Fills a list with ranks and generated scores around the player, then slides it beneath the
 * player's own row. RefreshLeaderboard has to come before ShowLeaderboard: it stores the new rank,
 * sets the padding the slide ends at, finds the slot that will then lie under the player's row,
 * and writes the rows for that end position. ShowLeaderboard only animates, raising the top
 * padding step by step while the player's row is grown. Nothing but the padding changes during the
 * slide, so the rows already hold their final ranks when it starts.
 */
#include "screens/Leaderboard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/PlayerProgression.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/ListLayout.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "screens/LeaderboardRank.h"

namespace brimful {

namespace {
// The gap is a remainder plus one, so neighbouring ranks differ by 1 to 7 points before the limits
// are applied.
constexpr int kMaxScoreGap = 7;
constexpr float kPlayerRowTweenSeconds = 0.25f;
} // namespace

void Leaderboard::Describe(FieldVisitor& v) {
    v.Ref("m_ListLayout", m_ListLayout);
    v.Field("m_RangePositionsToGain", m_RangePositionsToGain)
        .Require([](Vec2Int r) { return r.x >= 2 && r.x <= 100 && r.y >= 2 && r.y <= 100; },
                 "both bounds from 2 to 100");
    // The slide ends only when the padding reaches its target, so a speed of zero or less would
    // keep it running for good.
    v.Field("m_ScrollSpeed", m_ScrollSpeed).Above(0);
    v.Ref("m_PlayerRank", m_PlayerRank);
    v.Refs("m_LeaderboardRanks", m_LeaderboardRanks);
    v.Visit("m_PlayerRowGrownScale", m_PlayerRowGrownScale);
    v.Operation("ShowLeaderboard", Delegate<void()>::Bind(this, &Leaderboard::ShowLeaderboard));
}

void Leaderboard::OnCreated() {
    // The authored padding, kept because a slide overwrites it and the next refresh must start
    // from it.
    m_PaddingResetPos = m_ListLayout->PaddingTop();
    m_LayoutRect = m_ListLayout;
    std::reverse(m_LeaderboardRanks.begin(), m_LeaderboardRanks.end());
}

int Leaderboard::PositionsToGain(int score) const {
    // Ten places plus one for each full 50 points, before the bounds: a score of 520 gives 10 + 10
    // = 20.
    int gain = score / 50 + 10;
    if (gain > m_RangePositionsToGain.y) gain = m_RangePositionsToGain.y;
    // With crossed bounds the minimum wins.
    if (gain < m_RangePositionsToGain.x) gain = m_RangePositionsToGain.x;
    return gain;
}

void Leaderboard::RefreshLeaderboard(int score, bool climbs) {
    // Every slide starts from rest: a slide still running from an earlier win must not go on.
    StopAllRoutines();
    // Must precede the m_NumberToReach sum, which starts from the current padding; otherwise the
    // distance of the last slide would be added again.
    m_ListLayout->SetPaddingTop(m_PaddingResetPos);
    const int gain = climbs ? PositionsToGain(score) : 0;
    PlayerProgression& progression = *PlayerProgression::Instance;
    // Rank 1 is the top, so climbing subtracts. Without a climb the gain is 0 and the list ends
    // where it started.
    const int rank = PlayerProgression::WrappingSub(progression.GetLeaderboardRank(), gain);
    progression.SetLeaderboardRank(rank);
    m_NumberToReach = m_ListLayout->PaddingTop() + gain * m_DistanceBetweenItems;
    // Needs m_NumberToReach from the line above, and SetLeaderboard needs both this slot and
    // m_PlayerScore, so the order here matters.
    m_PlayerSlot = SlotUnderPlayerRow();
    m_PlayerScore = PlayerProgression::WrappingAdd(score, progression.GetTotalScore());
    m_PlayerRank->SetRank(rank, score);
    SetLeaderboard(rank);
}

// Where the list's rows will stand when the slide arrives, measured against the player's row.
int Leaderboard::SlotUnderPlayerRow() const {
    const UiElement* list = m_ListLayout->Node().GetComponent<UiElement>();
    const UiElement* player = m_PlayerRank->Node().GetComponent<UiElement>();
    if (list == nullptr || player == nullptr) return 0;
    const UiCanvas& canvas = GetScene().Get<UiCanvas>();
    Vec2 listMin, listSize, playerMin, playerSize;
    canvas.ScreenRect(*list, listMin, listSize);
    canvas.ScreenRect(*player, playerMin, playerSize);
    const float playerCentre = playerMin.y + playerSize.y * 0.5f;
    // Screen y grows upwards, so the list's top edge is its minimum plus its height. Dividing by
    // the scale factor brings the distance into the units of the padding and row height.
    const float belowListTop = (listMin.y + listSize.y - playerCentre) / canvas.ScaleFactor();
    const float rowHeight = static_cast<float>(m_ListLayout->m_RowHeight);
    // Row i has its centre i + 0.5 row heights below the padding. With the player 1250 below the
    // list's top, padding 1000 and rows of 100, that is 250 / 100 - 0.5 = slot 2.
    return static_cast<int>(
        std::lround((belowListTop - static_cast<float>(m_NumberToReach)) / rowHeight - 0.5f));
}

// Depends on nothing but the seed and rank, so the same two ranks keep the same gap between
// refreshes. The mixing is done unsigned, where overflow simply wraps.
int Leaderboard::ScoreGap(int seed, int rank) {
    std::uint32_t x = static_cast<std::uint32_t>(seed) ^ (static_cast<std::uint32_t>(rank) * 0x9e3779b9u);
    x = (x ^ (x >> 16)) * 0x45d9f3bu;
    x = (x ^ (x >> 16)) * 0x45d9f3bu;
    return 1 + static_cast<int>((x ^ (x >> 16)) % kMaxScoreGap);
}

// Rows above the player (distance < 0) score more than the player, rows below less, never below 0.
int Leaderboard::ScoreAtDistance(int playerRank, int distance, int seed) const {
    // Summed in 64 bits, so the gaps cannot overflow before the clamp brings the result back into
    // int range.
    std::int64_t shown = m_PlayerScore;
    for (int step = 1; step <= std::abs(distance); ++step) {
        // Gap n lies between ranks n and n + 1 from either side. For a player at rank 50, the row
        // above uses gap 49 and the row below uses gap 50.
        if (distance < 0)
            shown += ScoreGap(seed, playerRank - step);
        else
            shown -= ScoreGap(seed, playerRank + step - 1);
    }
    return static_cast<int>(std::clamp<std::int64_t>(shown, 0, INT32_MAX));
}

void Leaderboard::SetLeaderboard(int playerRank) {
    const int seed = PlayerProgression::Instance->GetLeaderboardSeed();
    int position = 0;
    for (SceneNode* child : m_ListLayout->Node().Children()) {
        if (!child->ActiveSelf() || child->GetComponent<UiElement>() == nullptr) continue;
        // Counted before the row check, so an active element that is not one of the ranks still
        // takes up a slot. With the player at slot 2, the first child is at distance -2.
        const int distance = position++ - m_PlayerSlot;
        LeaderboardRank* row = child->GetComponent<LeaderboardRank>();
        if (row == nullptr ||
            std::find(m_LeaderboardRanks.begin(), m_LeaderboardRanks.end(), row) == m_LeaderboardRanks.end())
            continue;
        // The player's own row stands over this slot when the slide arrives, so the list's row
        // there shows no rank.
        if (distance == 0)
            row->SetVacant();
        else
            row->SetRank(PlayerProgression::WrappingAdd(playerRank, distance),
                         ScoreAtDistance(playerRank, distance, seed));
    }
}

void Leaderboard::ShowLeaderboard() {
    StartRoutine(RoutineRunner::Body::Bind(this, &Leaderboard::ScrollToNumberToReach));
    const Vec3 grown{m_PlayerRowGrownScale, m_PlayerRowGrownScale, m_PlayerRowGrownScale};
    GetScene().Get<TweenRunner>().CreateSequence().AppendScale(m_PlayerRank->Node(), grown,
                                                               kPlayerRowTweenSeconds);
}

Wait Leaderboard::ScrollToNumberToReach(int& step) {
    // Each step waits a little real time first, so the slide ignores the game's time scale.
    if (step++ == 0) return m_WaitFor;
    // The speed is padding per step, not per second. From 0 to 1000 at 30 a step takes 34 steps,
    // reaching 1020, and the line after the check sets it back to 1000.
    m_ListLayout->SetPaddingTop(m_ListLayout->PaddingTop() + m_ScrollSpeed);
    m_LayoutRect->MarkForRebuild();
    if (m_ListLayout->PaddingTop() < m_NumberToReach) return m_WaitFor;
    m_ListLayout->SetPaddingTop(m_NumberToReach);
    GetScene().Get<TweenRunner>().CreateSequence().AppendScale(m_PlayerRank->Node(), Vec3::One(),
                                                               kPlayerRowTweenSeconds);
    return Wait::Done();
}

} // namespace brimful

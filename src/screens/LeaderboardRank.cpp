/*
 * Fills one leaderboard row through SetRank. The rank label is written for either kind of row,
 * then m_IsPlayerRank picks the branch: a score worked out from PlayerProgression, or a random
 * name and flag from the engine. The texts share one buffer, which is cleared before each.
 */
#include "screens/LeaderboardRank.h"

#include "core/PlayerProgression.h"
#include "platform/Engine.h"
#include "platform/services/NameGenerator.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"

namespace brimful {

void LeaderboardRank::Describe(FieldVisitor& v) {
    v.Ref("m_RankText", m_RankText);
    v.Ref("m_NameText", m_NameText);
    v.Ref("m_ScoreText", m_ScoreText);
    v.Ref("m_FlagImage", m_FlagImage);
    v.Visit("m_PossibleFlags", m_PossibleFlags);
    v.Visit("m_IsPlayerRank", m_IsPlayerRank);
}

void LeaderboardRank::SetRank(int rank, int score) {
    m_RankText->SetText(m_TextBuffer.Clear().Append("#").Append(rank).View());
    // The player's row returns early, so its name and flag stay as the layout set them.
    if (m_IsPlayerRank) {
        const int shown = PlayerProgression::WrappingAdd(score, PlayerProgression::Instance->GetTotalScore());
        m_ScoreText->SetText(m_TextBuffer.Clear().Append(shown).View());
        return;
    }
    m_TextBuffer.Clear();
    GetEngine().Names().AppendRandomName(m_TextBuffer);
    m_NameText->SetText(m_TextBuffer.View());
    const int count = static_cast<int>(m_PossibleFlags.size());
    m_FlagImage->SetSprite(
        m_PossibleFlags[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, count))]);
}

} // namespace brimful

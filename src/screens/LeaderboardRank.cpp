#include "screens/LeaderboardRank.h"

#include <cstdint>

#include "core/PlayerProgression.h"
#include "platform/Random.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/NameGenerator.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"

namespace brimful {

namespace {
// Spreads (seed, rank) over the whole seed range, so neighbouring ranks get unrelated names.
std::uint64_t PersonSeed(int installSeed, int rank) {
    std::uint64_t x = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(installSeed)) << 32) |
                      static_cast<std::uint32_t>(rank);
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
} // namespace

void LeaderboardRank::Describe(FieldVisitor& v) {
    v.Ref("m_RankText", m_RankText);
    v.Ref("m_NameText", m_NameText);
    v.Ref("m_ScoreText", m_ScoreText);
    v.Ref("m_FlagImage", m_FlagImage);
    v.Visit("m_PossibleFlags", m_PossibleFlags);
    v.Visit("m_IsPlayerRank", m_IsPlayerRank);
    v.Require("m_PossibleFlags", m_IsPlayerRank || !m_PossibleFlags.empty(), "at least one flag");
}

void LeaderboardRank::SetRank(int rank, int score) {
    m_RankText->SetText(m_TextBuffer.Clear().Append("#").Append(rank).View());
    if (m_IsPlayerRank) {
        const int shown = PlayerProgression::WrappingAdd(score, PlayerProgression::Instance->GetTotalScore());
        m_ScoreText->SetText(m_TextBuffer.Clear().Append(shown).View());
        return;
    }
    m_ScoreText->SetText(m_TextBuffer.Clear().Append(score).View());
    ShowOtherPlayer(rank);
}

void LeaderboardRank::ShowOtherPlayer(int rank) {
    Random person(PersonSeed(PlayerProgression::Instance->GetLeaderboardSeed(), rank));
    m_TextBuffer.Clear();
    NameGenerator(person).AppendRandomName(m_TextBuffer);
    m_NameText->SetText(m_TextBuffer.View());
    m_FlagImage->Node().SetActive(true);
    const int count = static_cast<int>(m_PossibleFlags.size());
    m_FlagImage->SetSprite(m_PossibleFlags[static_cast<std::size_t>(person.Range(0, count))]);
}

void LeaderboardRank::SetVacant() {
    m_RankText->SetText("");
    m_NameText->SetText("");
    m_ScoreText->SetText("");
    m_FlagImage->Node().SetActive(false);
}

} // namespace brimful

#pragma once

#include <vector>

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class TextLabel;
class UiImage;
class Sprite;

// One row of the leaderboard: the player's own row, or a generated other player.
class LeaderboardRank : public Component {
    BRIMFUL_COMPONENT(LeaderboardRank)
public:
    TextLabel* m_RankText = nullptr;
    TextLabel* m_NameText = nullptr;
    TextLabel* m_ScoreText = nullptr;
    UiImage* m_FlagImage = nullptr;
    std::vector<Sprite*> m_PossibleFlags;
    bool m_IsPlayerRank = false;

    void Describe(FieldVisitor& v) override;
    // The player's row shows score plus the stored total. Another player's row shows score as it
    // is, with the name and flag that this install's seed gives the rank: the same rank is the same
    // person from win to win.
    void SetRank(int rank, int score);
    // The place the player's row covers: an empty bar, so no second row carries the player's rank.
    void SetVacant();

private:
    void ShowOtherPlayer(int rank);

    TextBuffer m_TextBuffer;
};

} // namespace brimful

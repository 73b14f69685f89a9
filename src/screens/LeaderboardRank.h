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
    // Other players' rows keep their configured score; score only feeds the player's row.
    void SetRank(int rank, int score);

private:
    TextBuffer m_TextBuffer;
};

} // namespace brimful

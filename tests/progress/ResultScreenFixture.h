#pragma once

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/render/AssetLibrary.h"
#include "platform/ui/ListLayout.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "progress/GameSceneFixture.h"
#include "screens/Leaderboard.h"
#include "screens/LeaderboardPanelUI.h"
#include "screens/LeaderboardRank.h"
#include "screens/WinUIPanel.h"

namespace brimful::testing {

// Builds the win panel and its leaderboard the way the game scene holds them: the leaderboard
// panel's and the win panel's components on active nodes ahead of the game manager, the panel's
// content (with the leaderboard list) under a node that starts hidden.
class ResultScreenFixture : public GameSceneFixture {
protected:
    struct Row {
        LeaderboardRank* rank;
        TextLabel* rankText;
        TextLabel* nameText;
        TextLabel* scoreText;
        UiImage* flag;
    };
    struct LeaderboardParts {
        LeaderboardPanelUI* panel = nullptr;
        Leaderboard* board = nullptr;
        ListLayout* list = nullptr;
        Row player{};
        std::vector<Row> rows; // in configured order
        TextLabel* totalScore = nullptr;
        TextLabel* maxScore = nullptr;
    };
    struct WinParts {
        WinUIPanel* win = nullptr;
        SceneNode* content = nullptr;
        SceneNode* bestMarker = nullptr;
        OpacityGroup* opacity = nullptr;
        TextLabel* level = nullptr;
        TextLabel* coins = nullptr;
        TextLabel* stars = nullptr;
        TextLabel* score = nullptr;
    };

    Row MakeRow(const std::string& name, SceneNode& parent, bool player) {
        SceneNode& node = Node(name, &parent);
        node.AddComponent<UiElement>();
        LeaderboardRank& rank = node.AddComponent<LeaderboardRank>();
        Row row{&rank, &Label(name + "Rank", &node), &Label(name + "Name", &node),
                &Label(name + "Score", &node), &Add<UiImage>(name + "Flag", &node)};
        rank.m_RankText = row.rankText;
        rank.m_NameText = row.nameText;
        rank.m_ScoreText = row.scoreText;
        rank.m_FlagImage = row.flag;
        rank.m_IsPlayerRank = player;
        if (!player) {
            row.scoreText->SetText("1234"); // other players' scores are content
            auto& assets = GetScene().Get<AssetLibrary>();
            for (const char* flag : {"flag-a", "flag-b", "flag-c"}) {
                Sprite* sprite = assets.FindSprite(flag);
                rank.m_PossibleFlags.push_back(sprite ? sprite : &assets.AddSprite(flag));
            }
        }
        return row;
    }

    // The list with its rows under listParent (a root when null); the panel component is given.
    LeaderboardParts BuildLeaderboard(LeaderboardPanelUI& panel, SceneNode* listParent, int rowCount,
                                      Vec2Int range, int scrollSpeed, int restPadding) {
        LeaderboardParts parts;
        parts.panel = &panel;
        SceneNode& listNode = Node("LeaderboardList", listParent);
        listNode.AddComponent<UiElement>().m_Rect.size = {600, 900};
        parts.list = &listNode.AddComponent<ListLayout>();
        parts.list->SetPaddingTop(restPadding);
        parts.board = &listNode.AddComponent<Leaderboard>();
        parts.board->m_ListLayout = parts.list;
        parts.board->m_RangePositionsToGain = range;
        parts.board->m_ScrollSpeed = scrollSpeed;
        for (int i = 0; i < rowCount; ++i) {
            parts.rows.push_back(MakeRow("Row" + std::to_string(i), listNode, false));
            parts.board->m_LeaderboardRanks.push_back(parts.rows.back().rank);
        }
        SceneNode& playerParent = listParent ? *listParent : Node("PlayerRowHost");
        parts.player = MakeRow("PlayerRow", playerParent, true);
        parts.board->m_PlayerRank = parts.player.rank;
        parts.totalScore = &Label("TotalScore", listParent);
        parts.maxScore = &Label("MaxScore", listParent);
        panel.m_Leaderboard = parts.board;
        panel.m_TotScoreText = parts.totalScore;
        panel.m_MaxScoreText = parts.maxScore;
        return parts;
    }

    // The win panel's component on an active node; its content starts hidden at opacity 0.
    WinParts BuildWinPanel(float delay, float fadeSpeed) {
        WinParts parts;
        parts.win = &Add<WinUIPanel>("WinUI");
        parts.content = &Node("WinPanel");
        parts.content->SetActive(false);
        parts.opacity = &parts.content->AddComponent<OpacityGroup>();
        parts.opacity->SetAlpha(0);
        parts.bestMarker = &Node("BestScoreMarker", parts.content);
        parts.level = &Label("LevelText", parts.content);
        parts.coins = &Label("CoinsReward", parts.content);
        parts.stars = &Label("StarsReward", parts.content);
        parts.score = &Label("ScoreText", parts.content);
        WinUIPanel& w = *parts.win;
        w.m_LevelText = parts.level;
        w.m_CoinsReward = parts.coins;
        w.m_StarsRewardText = parts.stars;
        w.m_ScoreText = parts.score;
        w.m_MaxScoreTextGO = parts.bestMarker;
        w.m_Panel = parts.content;
        w.m_OpacityGroup = parts.opacity;
        w.m_PanelDelay = delay;
        w.m_FadeSpeed = fadeSpeed;
        return parts;
    }

    // The game scene's order: leaderboard panel, win panel (its content holding the list), game
    // manager last, so the panels hear a win before the rewards change the store.
    void BuildResults(int rowCount = 10, Vec2Int range = {5, 30}, int scrollSpeed = 17, int restPadding = 40,
                      float delay = 1.0f, float fadeSpeed = 0.05f) {
        LeaderboardPanelUI& panel = Add<LeaderboardPanelUI>("LeaderboardUI");
        m_Win = BuildWinPanel(delay, fadeSpeed);
        m_Board = BuildLeaderboard(panel, m_Win.content, rowCount, range, scrollSpeed, restPadding);
        m_Win.win->m_LeaderboardPanelUI = &panel;
        m_Manager = &Add<GameManager>("GameManager");
    }

    LeaderboardParts m_Board;
    WinParts m_Win;
    GameManager* m_Manager = nullptr;
};

} // namespace brimful::testing

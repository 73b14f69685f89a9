/*
 * Raises win, loss, start and score events on the scene's bus and checks what they leave in the
 * settings store, the analytics recorder and the haptics device. Most tests start a scene holding
 * a manager, fill in first-run values and then overwrite the keys they care about. Results are
 * read straight after the bus call with no frame run in between, so the handlers must finish their
 * work inside the event. The last test builds a scene without the manager and follows the running
 * score into its label.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/GameManager.h"
#include "core/ScoreManager.h"
#include "progress/GameSceneFixture.h"
#include "screens/ScoreUIPanel.h"

namespace brimful {
namespace {

using testing::GameSceneFixture;
using Event = HeadlessAnalytics::Event;

// The keys compared before and after an event that must change nothing. A stored value missing
// from this list could change without those tests noticing.
const char* const kIntKeys[] = {"CurrentLevel", "Coins",      "Stars",    "HapticsStatus",
                                "SoundStatus",  "TotalScore", "MaxScore", "LeaderboardRank"};

class GameManagerTest : public GameSceneFixture {
protected:
    // The component is added before Start so that its created and enabled calls run with the
    // scene. First-run values come after Start, so a test must set its own values after this call
    // or they may be overwritten.
    void StartWithManager() {
        manager = &Add<GameManager>("GameManager");
        Start();
        WriteFirstRunValues();
    }
    std::map<std::string, int> StoredValues() const {
        std::map<std::string, int> values;
        for (const char* key : kIntKeys) values[key] = store.GetInt(key);
        return values;
    }
    GameManager* manager = nullptr;
};

// The reward is 50 coins times the level just won, not the level reached: winning level 3 with 60
// coins gives 60 + 150 = 210, while the event carries "4". Stars and score are simply added, and a
// negative balance is paid the same way, -30 + 600 = 570.
TEST_F(GameManagerTest, WinningPaysTheLevelJustWonAndReportsTheNextLevel) {
    struct Case {
        int level, coins, stars, total; // stored before the win
        int score, winStars;
        int coinsAfter, starsAfter, levelAfter, totalAfter;
        const char* eventText;
    };
    const Case cases[] = {
        {1, 10, 0, 0, 12, 2, 60, 2, 2, 12, "2"},
        {3, 60, 2, 12, 40, 3, 210, 5, 4, 52, "4"},
        {4, 0, 0, 100, 0, 0, 200, 0, 5, 100, "5"},
        {12, -30, 1, 5, 7, 1, 570, 2, 13, 12, "13"},
    };
    StartWithManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        store.SetInt("CurrentLevel", c.level);
        store.SetInt("Coins", c.coins);
        store.SetInt("Stars", c.stars);
        store.SetInt("TotalScore", c.total);
        store.SetInt("MaxScore", 77);
        // All rows share one scene, so the recorders are emptied before each win; otherwise the
        // count of one event would fail from the second row on.
        analytics.Clear();
        hapticsDevice.Clear();

        bus->OnLevelWon(c.score, c.winStars);

        EXPECT_EQ(store.GetInt("Coins"), c.coinsAfter);
        EXPECT_EQ(store.GetInt("Stars"), c.starsAfter);
        EXPECT_EQ(store.GetInt("CurrentLevel"), c.levelAfter);
        EXPECT_EQ(store.GetInt("TotalScore"), c.totalAfter);
        EXPECT_EQ(store.GetInt("MaxScore"), 77); // the win panel keeps the best score
        ASSERT_EQ(analytics.Events().size(), 1u);
        EXPECT_EQ(analytics.Events()[0].m_Status, ProgressionStatus::Complete);
        EXPECT_EQ(analytics.Events()[0].m_Progression, c.eventText);
        EXPECT_EQ(hapticsDevice.Played(), std::vector<HapticPreset>{HapticPreset::Success});
    }
}

// The single expected event also shows that starting the scene reports nothing by itself, since
// the recorder is not cleared here.
TEST_F(GameManagerTest, ALossChangesNothingStoredAndReportsTheLevelLost) {
    StartWithManager();
    store.SetInt("CurrentLevel", 6);
    const auto before = StoredValues();

    bus->OnLevelLost();

    EXPECT_EQ(StoredValues(), before);
    ASSERT_EQ(analytics.Events().size(), 1u);
    EXPECT_EQ(analytics.Events()[0].m_Status, ProgressionStatus::Fail);
    EXPECT_EQ(analytics.Events()[0].m_Progression, "6");
    EXPECT_EQ(hapticsDevice.Played(), std::vector<HapticPreset>{HapticPreset::Failure});
}

TEST_F(GameManagerTest, EveryStartOfPlayIsReportedWithTheCurrentLevel) {
    StartWithManager();
    store.SetInt("CurrentLevel", 9);
    bus->OnGameStarted();
    bus->OnGameStarted(); // a tutorial and the first touch may both start the same play
    const std::vector<Event> expected{{ProgressionStatus::Start, "9", false},
                                      {ProgressionStatus::Start, "9", false}};
    EXPECT_EQ(analytics.Events(), expected);
    EXPECT_TRUE(hapticsDevice.Played().empty());
}

// The manager plays through the service while the test reads the device behind it. The final count
// is 1 and not 2, so a preset swallowed while the switch was off is not played later.
TEST_F(GameManagerTest, PresetsArePlayedThroughTheHapticsSwitch) {
    StartWithManager();
    haptics.SetActive(false);
    bus->OnLevelWon(5, 1);
    bus->OnLevelLost();
    EXPECT_TRUE(hapticsDevice.Played().empty()); // switched off, the service swallows them
    haptics.SetActive(true);
    bus->OnLevelLost();
    EXPECT_EQ(hapticsDevice.Count(HapticPreset::Failure), 1);
}

TEST_F(GameManagerTest, AsksForSixtyFramesPerSecondWhenCreated) {
    // Set to another value first, so that the 60 read afterwards must come from starting the scene
    // and not from a default.
    engine.Time().SetTargetFrameRate(30);
    StartWithManager();
    EXPECT_EQ(engine.Time().TargetFrameRate(), 60);
}

TEST_F(GameManagerTest, ADisabledManagerHearsNothing) {
    StartWithManager();
    // Disabled only after Start, so this covers a manager that was already listening and has to
    // stop.
    manager->SetEnabled(false);
    const auto before = StoredValues();
    bus->OnGameStarted();
    bus->OnLevelWon(10, 3);
    bus->OnLevelLost();
    EXPECT_EQ(StoredValues(), before);
    EXPECT_TRUE(analytics.Events().empty());
    EXPECT_TRUE(hapticsDevice.Played().empty());
}

TEST_F(GameManagerTest, RunningScoreFollowsAddAndSubAndMayGoNegative) {
    TextLabel& text = Label("ScoreText");
    SceneNode& panel = Node("ScorePanel");
    ScoreUIPanel& scorePanel = Add<ScoreUIPanel>("ScoreUI");
    // The panel's references are wired by hand before Start, because this scene is built from code
    // and nothing else fills them in.
    scorePanel.m_ScoreText = &text;
    scorePanel.m_Panel = &panel;
    ScoreManager& score = Add<ScoreManager>("ScoreManager");
    Start();

    bus->OnAddToScore(5);
    EXPECT_EQ(score.Score(), 5);
    EXPECT_EQ(text.Text(), "5");
    bus->OnSubToScore(12);
    EXPECT_EQ(score.Score(), -7);
    EXPECT_EQ(text.Text(), "-7");
    bus->OnLevelRestart(); // restarts and level switches keep the running score
    // The sum shows that the restart kept the score: -7 + 100007 = 100000, where a reset would
    // have given 100007. It also shows that large numbers get no separators.
    bus->OnAddToScore(100007);
    EXPECT_EQ(text.Text(), "100000");
}

} // namespace
} // namespace brimful

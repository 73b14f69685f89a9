/*
 * Checks PlayerProgression, the player's record, against the settings store beneath it: first-run
 * values, switches, sums, repair of implausible values and the bests of each level. Start brings
 * the scene's record to life as PlayerProgression::Instance; tests then act through the record and
 * read the raw keys, or write the keys and ask the record. A test with a store of its own hands it
 * to the engine before Start, and removes the scene before that local store goes away.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "progress/GameSceneFixture.h"

namespace brimful {
namespace {

using testing::GameSceneFixture;

// Remembers the order in which integer keys are written.
class WriteOrderStore : public MemorySettingsStore {
public:
    // Notes the key and still stores the value, so reading back works. A key written twice is
    // listed twice, so comparing the list also proves that each key was written once.
    void SetInt(std::string_view key, int value) override {
        m_Written.emplace_back(key);
        MemorySettingsStore::SetInt(key, value);
    }
    std::vector<std::string> m_Written;
};

class PlayerProgressionTest : public GameSceneFixture {};

TEST_F(PlayerProgressionTest, FirstPlayIsAnsweredOncePerDeviceAlsoByALaterRecord) {
    Start();
    // The question itself writes the marker, so asking again gets the opposite answer.
    EXPECT_TRUE(progression->IsThisFirstPlay());
    EXPECT_EQ(store.GetString("HasEverPlayedBefore"), std::optional<std::string>("true"));
    EXPECT_FALSE(progression->IsThisFirstPlay());

    // A later run: a new scene with its own record over the same device store.
    NewScene("later");
    Start();
    ASSERT_EQ(PlayerProgression::Instance, progression);
    EXPECT_FALSE(progression->IsThisFirstPlay());
}

// Preferences added after the first saves: an old save without them keeps music on, motion as it
// was and every piece's card unseen; each switch flips and is kept.
TEST_F(PlayerProgressionTest, PreferencesAbsentFromOldSavesReadAsDefaultsAndToggle) {
    Start();
    // Writes neither the music nor the motion key, so the reads below still meet absent keys.
    progression->CreateInitialValues();
    EXPECT_TRUE(progression->GetMusicStatus());
    EXPECT_FALSE(progression->GetReducedMotion());
    EXPECT_FALSE(progression->HasSeenPieceIntro("Saw"));

    // Absent music counts as on, so the first flip has to store 0; absent motion counts as off, so
    // its first flip stores 1.
    progression->ChangeStatusMusic();
    progression->ChangeReducedMotion();
    progression->MarkPieceIntroSeen("Saw");
    EXPECT_EQ(store.GetInt("MusicStatus"), 0);
    EXPECT_EQ(store.GetInt("ReducedMotion"), 1);
    EXPECT_TRUE(progression->HasSeenPieceIntro("Saw"));
    // Each kind has its own mark: seeing the saw's card says nothing about another kind.
    EXPECT_FALSE(progression->HasSeenPieceIntro("BreakWall"));
    EXPECT_FALSE(progression->GetMusicStatus());
    EXPECT_TRUE(progression->GetReducedMotion());

    progression->ChangeStatusMusic();
    progression->ChangeReducedMotion();
    EXPECT_TRUE(progression->GetMusicStatus());
    EXPECT_FALSE(progression->GetReducedMotion());
    engine.ReplaceScene(nullptr);
}

// Counts the reads of one key.
class ReadCountingStore : public MemorySettingsStore {
public:
    int GetInt(std::string_view key) const override {
        if (key == "ReducedMotion") ++m_MotionReads;
        return MemorySettingsStore::GetInt(key);
    }
    // Mutable because GetInt is const yet has to count.
    mutable int m_MotionReads = 0;
};

// Cups and cannons ask for every ball and shot: a frame's asks read the store once, and a switch
// flipped mid-frame is seen at once.
TEST_F(PlayerProgressionTest, ReducedMotionIsReadOnceAFrameAndAFlipIsSeenAtOnce) {
    ReadCountingStore counting;
    engine.SetStore(&counting);
    Start();
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(progression->IsMotionReducedThisFrame());
    // The count runs from before Start, so a separate read while the record starts would fail this
    // as well.
    EXPECT_EQ(counting.m_MotionReads, 1);
    // The answer held for this frame must be replaced by the flip, or the next line would still
    // see false.
    progression->ChangeReducedMotion();
    EXPECT_TRUE(progression->IsMotionReducedThisFrame());
    engine.Frame(kFrame);
    // Counted afresh, because the flip and the engine's frame may have read the key themselves.
    const int before = counting.m_MotionReads;
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(progression->IsMotionReducedThisFrame());
    EXPECT_EQ(counting.m_MotionReads, before + 1);
    // The engine outlives this test's local store, so the scene using that store goes first.
    engine.ReplaceScene(nullptr);
}

TEST_F(PlayerProgressionTest, FirstRunValuesAreWrittenInOrderAndReadBack) {
    WriteOrderStore ordered;
    engine.SetStore(&ordered);
    Start();
    progression->CreateInitialValues();

    // MusicStatus and ReducedMotion are not in the list: they stay absent and read as their
    // defaults.
    const std::vector<std::string> order{"Coins",       "Stars",      "CurrentLevel", "HapticsStatus",
                                         "SoundStatus", "TotalScore", "MaxScore",     "LeaderboardRank"};
    EXPECT_EQ(ordered.m_Written, order);
    EXPECT_EQ(progression->GetCoins(), 10);
    EXPECT_EQ(progression->GetStars(), 0);
    EXPECT_EQ(progression->GetCurrentLevel(), 1);
    EXPECT_TRUE(progression->GetHapticsStatus());
    EXPECT_TRUE(progression->GetSoundStatus());
    EXPECT_EQ(progression->GetTotalScore(), 0);
    EXPECT_EQ(progression->GetMaxScore(), 0);
    EXPECT_EQ(progression->GetLeaderboardRank(), 50000);
    // Writing the values is not playing: the first-run marker is left to IsThisFirstPlay.
    EXPECT_FALSE(ordered.HasKey("HasEverPlayedBefore"));
    engine.ReplaceScene(nullptr);
}

TEST_F(PlayerProgressionTest, BestScoreOnlyRisesOrStays) {
    struct Case {
        int stored;
        int score;
        int expected;
    };
    // The comparison is signed and nothing is clamped to zero: -5 does not replace 0, yet it does
    // replace -20.
    const Case cases[] = {{100, 99, 100}, {100, 100, 100}, {100, 101, 101}, {0, -5, 0}, {-20, -5, -5}};
    Start();
    for (const Case& c : cases) {
        store.SetInt("MaxScore", c.stored);
        progression->SetMaxScore(c.score);
        EXPECT_EQ(store.GetInt("MaxScore"), c.expected) << "stored " << c.stored << ", score " << c.score;
    }
}

TEST_F(PlayerProgressionTest, SwitchesToggleBetweenOneAndZeroAndAbsentKeysReadOff) {
    struct Switch {
        const char* key;
        void (*change)(PlayerProgression&);
        bool (*get)(const PlayerProgression&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointers of the struct.
    const Switch switches[] = {
        {"SoundStatus", [](PlayerProgression& p) { p.ChangeStatusSound(); },
         [](const PlayerProgression& p) { return p.GetSoundStatus(); }},
        {"HapticsStatus", [](PlayerProgression& p) { p.ChangeStatusHaptics(); },
         [](const PlayerProgression& p) { return p.GetHapticsStatus(); }},
    };
    Start();
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.key);
        // CreateInitialValues is left out on purpose here, as it would write both keys. Unlike
        // music, these two read off when absent, so the first change stores 1.
        ASSERT_FALSE(store.HasKey(s.key));
        EXPECT_FALSE(s.get(*progression));
        s.change(*progression);
        EXPECT_EQ(store.GetInt(s.key), 1);
        EXPECT_TRUE(s.get(*progression));
        s.change(*progression);
        EXPECT_EQ(store.GetInt(s.key), 0);
        store.SetInt(s.key, 7); // any value but 0 counts as on
        EXPECT_TRUE(s.get(*progression));
        // The switch goes by on or off and not by arithmetic: 7 is on, so it becomes 0.
        s.change(*progression);
        EXPECT_EQ(store.GetInt(s.key), 0);
    }
}

TEST_F(PlayerProgressionTest, UpdatesReadTheStoreAndWriteTheResultBack) {
    Start();
    progression->CreateInitialValues();
    // Coins begin at 10, so the two calls give 10 + 40 - 75 = -25. Stars go from 0 to 3, the level
    // from 1 to 2 and the total score from 0 to 12.
    progression->AddCoins(40);
    progression->SubCoins(75);
    progression->AddStars(3);
    progression->AdvanceCurrentLevel();
    progression->AddToTalScore(12);
    progression->SetLeaderboardRank(49978);
    EXPECT_EQ(store.GetInt("Coins"), -25); // no lower bound
    EXPECT_EQ(store.GetInt("Stars"), 3);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 2);
    EXPECT_EQ(store.GetInt("TotalScore"), 12);
    EXPECT_EQ(store.GetInt("LeaderboardRank"), 49978);

    // Nothing is cached: a value changed behind the record's back is what it reads.
    store.SetInt("Coins", 500);
    EXPECT_EQ(progression->GetCoins(), 500);
    progression->SetCoins(3);
    EXPECT_EQ(store.GetInt("Coins"), 3);
}

TEST_F(PlayerProgressionTest, SumsWrapLikePlain32BitArithmetic) {
    Start();
    store.SetInt("Coins", INT_MAX);
    // Overflow of a signed int is undefined in C++, so the record cannot rely on a plain int sum
    // to get from 2147483647 to -2147483648.
    progression->AddCoins(1);
    EXPECT_EQ(progression->GetCoins(), INT_MIN);
    progression->SubCoins(1);
    EXPECT_EQ(progression->GetCoins(), INT_MAX);
}

TEST_F(PlayerProgressionTest, MissingKeysReadZeroOnceTheMarkerExists) {
    // With the marker in place and no initial values written, the rank reads 0 and not the
    // first-run 50000.
    store.SetString("HasEverPlayedBefore", "true");
    Start();
    EXPECT_FALSE(progression->IsThisFirstPlay());
    EXPECT_EQ(progression->GetCurrentLevel(), 1); // no level number is the first level
    EXPECT_EQ(progression->GetLeaderboardRank(), 0);
}

TEST_F(PlayerProgressionTest, ALevelNumberThatCannotBeALevelReadsAsTheFirstAndAWinGoesOnToTheSecond) {
    Start();
    for (const int stored : {0, -5, INT_MIN}) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        store.SetInt("CurrentLevel", stored);
        EXPECT_EQ(progression->GetCurrentLevel(), 1);
        // Advancing starts from the level as read and not as stored: -5 reads as 1 and so becomes
        // 2, where adding to the raw value would give -4.
        progression->AdvanceCurrentLevel();
        EXPECT_EQ(store.GetInt("CurrentLevel"), 2);
    }
    store.SetInt("CurrentLevel", INT_MAX); // still a level: it wraps like every sum
    progression->AdvanceCurrentLevel();
    // INT_MAX + 1 is stored as INT_MIN, which cannot be a level and so reads as 1.
    EXPECT_EQ(progression->GetCurrentLevel(), 1);
}

TEST_F(PlayerProgressionTest, ASecondRecordRemovesOnlyItsComponentAndTheFirstStays) {
    SceneNode& other = Node("Other");
    PlayerProgression& second = other.AddComponent<PlayerProgression>();
    TextLabel& neighbour = other.AddComponent<TextLabel>();
    Start();
    EXPECT_EQ(PlayerProgression::Instance, progression);
    // Removal has two steps: the component counts as destroyed at once, but its node lets go of it
    // only when a frame has run.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_FALSE(neighbour.IsDestroyed());
    Frames(1);
    EXPECT_EQ(other.GetComponent<PlayerProgression>(), nullptr);
    EXPECT_EQ(other.GetComponent<TextLabel>(), &neighbour);
    EXPECT_TRUE(other.ActiveInHierarchy());

    // Once its scene is gone the record counts as absent, so the next scene's record takes over.
    engine.ReplaceScene(nullptr);
    EXPECT_EQ(PlayerProgression::Instance, nullptr);
}

TEST_F(PlayerProgressionTest, ARecordReplacingOneRemovedInTheSameFrameBecomesTheInstance) {
    Start();
    progression->Destroy(); // still in memory until the end of the frame; it no longer counts

    // Start is not called again: adding the component to the running scene is enough to make it
    // the instance.
    PlayerProgression& second = Node("Second").AddComponent<PlayerProgression>();

    EXPECT_FALSE(second.IsDestroyed());
    EXPECT_EQ(PlayerProgression::Instance, &second);
    Frames(1); // releases the removed record
    // Releasing the first record must not clear Instance, which by now names the second.
    EXPECT_EQ(PlayerProgression::Instance, &second);
    second.SetCoins(42);
    EXPECT_EQ(store.GetInt("Coins"), 42);
}

} // namespace
} // namespace brimful

namespace brimful {
namespace {

class ImplausibleValuesTest : public testing::GameSceneFixture {};

TEST_F(ImplausibleValuesTest, ValuesNoPlayCouldProduceAreReadAsFirstRunValues) {
    struct Case {
        const char* key;
        int stored;
        int read;
    };
    // Zero coins are plausible, but a rank must be at least 1. CurrentLevel is left alone even at
    // -4, since GetCurrentLevel already reads such a number as the first level.
    const Case cases[] = {
        {"Coins", -15, 10},
        {"Coins", 2000000000, 10},
        {"Coins", 0, 0},
        {"Coins", 160, 160},
        {"Stars", -1, 0},
        {"Stars", 6, 6},
        {"LeaderboardRank", 0, 50000},
        {"LeaderboardRank", -15, 50000},
        {"LeaderboardRank", 60000, 50000},
        {"LeaderboardRank", 1, 1},
        {"LeaderboardRank", 49978, 49978},
        {"TotalScore", -3, 0},
        {"MaxScore", -1, 0},
        {"MaxScore", 40, 40},
        {"CurrentLevel", -4, -4},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " " << c.stored);
        // Puts every key back to a plausible value, so only the case's own key can be replaced and
        // the count is 0 or 1.
        WriteFirstRunValues();
        store.SetInt(c.key, c.stored);
        EXPECT_EQ(progression->ReadImplausibleValuesAsFirstRun(), c.read == c.stored ? 0 : 1);
        EXPECT_EQ(store.GetInt(c.key), c.read);
    }
}

TEST_F(ImplausibleValuesTest, AbsentValuesAreLeftAbsent) {
    Start();
    // Absence has to be told apart from 0: a stored rank of 0 is replaced by 50000, while a
    // missing one must not be created.
    EXPECT_EQ(progression->ReadImplausibleValuesAsFirstRun(), 0);
    EXPECT_FALSE(store.HasKey("LeaderboardRank"));
    EXPECT_FALSE(store.HasKey("Coins"));
}

TEST_F(ImplausibleValuesTest, ARecordSetToCheckReplacesThemWhenItBecomesLive) {
    struct Case {
        bool checks;
        int coins;
        int replaced;
    };
    // Without the check -15 coins stay and nothing is counted. With it both coins and rank are
    // replaced, which makes 2.
    for (const Case c : {Case{false, -15, 0}, Case{true, 10, 2}}) {
        SCOPED_TRACE(c.checks);
        NewScene();
        // Must be set before Start, because the check runs as the record becomes live.
        progression->m_ReadsImplausibleValuesAsFirstRun = c.checks;
        store.SetInt("Coins", -15);
        store.SetInt("LeaderboardRank", -15);
        Start();
        EXPECT_EQ(store.GetInt("Coins"), c.coins);
        EXPECT_EQ(progression->ValuesReadAsFirstRun(), c.replaced);
    }
}

} // namespace
} // namespace brimful

namespace brimful {
namespace {

class LevelBestsTest : public testing::GameSceneFixture {};

TEST_F(LevelBestsTest, EachLevelKeepsItsBestStarsAndBestScoreApart) {
    struct Win {
        int level, score, stars;
        int bestScore, bestStars;
    };
    // Score and stars are kept apart, so the bests may come from different wins: 30 points with 3
    // stars after 40 with 1 leaves 40 and 3.
    const Win wins[] = {{3, 40, 1, 40, 1}, {3, 30, 3, 40, 3}, {3, 55, 2, 55, 3},
                        {3, 0, 0, 55, 3},  {12, 0, 0, 0, 0},  {12, 9, 1, 9, 1}};
    Start();
    EXPECT_FALSE(progression->HasWonLevel(3));
    for (const Win& w : wins) {
        SCOPED_TRACE(::testing::Message() << "level " << w.level << " score " << w.score);
        progression->RecordLevelBest(w.level, w.score, w.stars);
        // Holds even for level 12's first win with no points and no stars, so a win is not judged
        // by a best above zero.
        EXPECT_TRUE(progression->HasWonLevel(w.level));
        EXPECT_EQ(progression->GetLevelBestScore(w.level), w.bestScore);
        EXPECT_EQ(progression->GetLevelBestStars(w.level), w.bestStars);
    }
    EXPECT_EQ(store.GetInt("LevelBestScore3"), 55);
    EXPECT_EQ(store.GetInt("LevelBestStars12"), 1);
    EXPECT_FALSE(progression->HasWonLevel(4));
}

// A level that moved keeps the number its bests were saved under; a level past the slots saves under
// its own number.
TEST_F(LevelBestsTest, AMovedLevelReadsAndWritesItsBestsUnderItsSaveSlot) {
    Start();
    store.SetInt("LevelBestStars3", 2);
    store.SetInt("LevelBestScore3", 41);
    // Entry n - 1 is the slot of level n: level 1 saves under 3, level 2 under 1 and level 3 under
    // 2.
    progression->SetLevelSaveSlots({3, 1, 2});
    EXPECT_EQ(progression->GetLevelBestStars(1), 2);
    EXPECT_EQ(progression->GetLevelBestScore(1), 41);
    EXPECT_TRUE(progression->HasWonLevel(1));
    EXPECT_FALSE(progression->HasWonLevel(3)) << "level 3 now saves under 2, which holds nothing";
    progression->RecordLevelBest(2, 17, 1);
    EXPECT_EQ(store.GetInt("LevelBestScore1"), 17);
    EXPECT_FALSE(store.HasKey("LevelBestScore2"));
    // Only three slots are given, so level 4 falls back to its own number.
    progression->RecordLevelBest(4, 5, 3);
    EXPECT_EQ(store.GetInt("LevelBestStars4"), 3);
    // The gain is what the score adds to the level's best, found through slot 3: 50 - 41 = 9.
    EXPECT_EQ(progression->LevelScoreGain(1, 50), 9);
}

} // namespace
} // namespace brimful

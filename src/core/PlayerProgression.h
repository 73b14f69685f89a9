#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

namespace brimful {

class SettingsStore;

// The player's record kept on the device between runs. It keeps no copies: every operation reads
// or writes the device store at the moment it is called.
class PlayerProgression : public Component {
    BRIMFUL_COMPONENT(PlayerProgression)
public:
    // The live record; made first in its scene (see SingleInstance).
    static SingleInstance<PlayerProgression> Instance;

    // The persisted keys of the whole game; other components read the store with them.
    const std::string_view m_CurrentLevelID = "CurrentLevel";
    const std::string_view m_CoinsID = "Coins";
    const std::string_view m_StarsID = "Stars";
    const std::string_view m_HapticsStatusID = "HapticsStatus";
    const std::string_view m_SoundStatusID = "SoundStatus";
    const std::string_view m_TotalScoreID = "TotalScore";
    const std::string_view m_MaxScoreID = "MaxScore";
    const std::string_view m_LeaderboardRankID = "LeaderboardRank";
    static constexpr std::string_view kFirstPlayMarker = "HasEverPlayedBefore";
    // Beside the record's first keys: what this install's generated leaderboard names grow from.
    const std::string_view m_LeaderboardSeedID = "LeaderboardSeed";

    // Set on the game scene's record: when it becomes the live record it reads stored values that
    // no play can produce (a negative or absurd coin count, a rank below 1) as their first-run values,
    // and level bests that no play of their level can give as 0.
    bool m_ReadsImplausibleValuesAsFirstRun = false;

    ~PlayerProgression() override;
    void Describe(FieldVisitor& v) override;

    bool IsThisFirstPlay();
    void CreateInitialValues();
    // A record that has the first-play marker but lacks some of the first-run values (a first run
    // cut short before its values were written, by an older build) gets those values back, each
    // at its first-run value; values present are kept. Returns how many were restored.
    int RestoreMissingValues();
    // Writes the first-run value over each stored value out of its plausible range; returns how
    // many were replaced.
    int ReadImplausibleValuesAsFirstRun();
    // Writes 0 over each stored level best that no play of its level can give: stars outside 0 to 3,
    // a score below 0 or above mostScores[number - 1]. Returns how many were replaced.
    int RepairLevelBests(const std::vector<int>& mostScores);
    // The levels, once built, bound their scores: their repairs count in the notice at start.
    void RepairLevelBestsAtStart(const std::vector<int>& mostScores);
    // How many values this record replaced when it became live, for the notice on screen.
    int ValuesReadAsFirstRun() const { return m_ValuesReadAsFirstRun; }

    struct InitialValue {
        std::string_view m_Key;
        int m_Value;
    };
    // The first-run values, in the order they are written.
    std::array<InitialValue, 8> InitialValues() const;

    int GetCurrentLevel() const;
    void AdvanceCurrentLevel();
    int GetCoins() const;
    void SetCoins(int toSet);
    void AddCoins(int coinsToAdd);
    void SubCoins(int coinsToSub);
    int GetStars() const;
    void AddStars(int starsToAdd);
    int GetMaxScore() const;
    void SetMaxScore(int score);
    int GetTotalScore() const;
    void AddToTalScore(int toAdd);
    int GetLeaderboardRank() const;
    void SetLeaderboardRank(int rank);
    // This install's seed for the other players' names, drawn from the device's entropy and kept
    // the first time it is asked for, so names differ between installs and stay from win to win.
    int GetLeaderboardSeed();

    // The best stars and score won on each level, by level number, under keys beside the record's
    // first ones ("LevelBestStars7", "LevelBestScore7"); absent until the level is first won.
    static constexpr std::string_view kLevelBestStarsPrefix = "LevelBestStars";
    static constexpr std::string_view kLevelBestScorePrefix = "LevelBestScore";
    // A level that moved keeps the number its bests were first saved under: slots[number - 1] is
    // that number for each level in play order (a level past the list saves under its own number).
    // Set by the levels manager when the scene is built, before any best is read.
    void SetLevelSaveSlots(std::vector<int> slots) { m_LevelSaveSlots = std::move(slots); }
    int LevelSaveSlot(int levelNumber) const;
    int GetLevelBestStars(int levelNumber) const;
    int GetLevelBestScore(int levelNumber) const;
    bool HasWonLevel(int levelNumber) const;
    // Keeps the better of the stored bests and this win, stars and score each on their own.
    void RecordLevelBest(int levelNumber, int score, int stars);
    // What a win with this score adds over the level's stored best (0 for a level never won), never
    // below 0: a level played again adds only its improvement to the total.
    int LevelScoreGain(int levelNumber, int score) const;
    bool GetHapticsStatus() const;
    void ChangeStatusHaptics();
    bool GetSoundStatus() const;
    void ChangeStatusSound();

    // Preferences kept beside the record's first keys; an absent one reads as its default, so saves
    // from before they existed play on unchanged. Music is on unless "MusicStatus" is 0; motion is
    // calmed (no shakes, punches or particle bursts) only when "ReducedMotion" is 1.
    const std::string_view m_MusicStatusID = "MusicStatus";
    const std::string_view m_ReducedMotionID = "ReducedMotion";
    bool GetMusicStatus() const;
    void ChangeStatusMusic();
    bool GetReducedMotion() const;
    void ChangeReducedMotion();
    // The preference as it was at this frame's first ask: pieces that animate per ball or per shot
    // ask it often, and a thousand asks in a frame read the store once.
    bool IsMotionReducedThisFrame();
    // The introduction card of each kind of piece shows once per save: "PieceIntroSeen<kind>" is
    // written when it has been shown.
    static constexpr std::string_view kPieceIntroSeenPrefix = "PieceIntroSeen";
    bool HasSeenPieceIntro(std::string_view kind) const;
    void MarkPieceIntroSeen(std::string_view kind);

    // The title shows over level 1 until level 1 has been started: "FirstLevelStarted" is written then.
    static constexpr std::string_view kFirstLevelStartedKey = "FirstLevelStarted";
    bool HasStartedFirstLevel() const;
    void MarkFirstLevelStarted();
    // The first win of three stars is celebrated once per save: "ThreeStarsCelebrated" is written
    // when it has been.
    static constexpr std::string_view kThreeStarsCelebratedKey = "ThreeStarsCelebrated";
    bool HasCelebratedThreeStars() const;
    void MarkThreeStarsCelebrated();
    // Help with a level, under keys beside the record's first ones, each absent (0) until written:
    // losses on a level, how many lines of its solution the hints have shown, whether it was
    // skipped, whether its last win needed a hint, whether a win met its par; by chapter, whether
    // its free hint and free skip are used; and whether the first par was celebrated.
    static constexpr std::string_view kLevelLossesPrefix = "LevelLosses";
    static constexpr std::string_view kLevelHintsPrefix = "LevelHints";
    static constexpr std::string_view kLevelSkippedPrefix = "LevelSkipped";
    static constexpr std::string_view kLevelHintedWinPrefix = "LevelHintedWin";
    static constexpr std::string_view kLevelParMetPrefix = "LevelParMet";
    static constexpr std::string_view kFreeHintUsedPrefix = "ChapterFreeHintUsed";
    static constexpr std::string_view kFreeSkipUsedPrefix = "ChapterFreeSkipUsed";
    static constexpr std::string_view kFirstParCelebratedKey = "FirstParCelebrated";
    // A level's value under `prefix` and the level's save slot ("LevelHints7"); 0 when absent.
    int GetNumbered(std::string_view prefix, int levelNumber) const;
    void SetNumbered(std::string_view prefix, int levelNumber, int value);
    // A chapter's value under `prefix` and the chapter's number ("ChapterFreeHintUsed2"), which no
    // level's save slot moves; 0 when absent.
    int GetChapterValue(std::string_view prefix, int chapter) const;
    void SetChapterValue(std::string_view prefix, int chapter, int value);
    bool HasFlag(std::string_view key) const;
    void SetFlag(std::string_view key);

    // Plain 32-bit arithmetic on stored values: wraps instead of overflowing.
    static int WrappingAdd(int a, int b);
    static int WrappingSub(int a, int b);

protected:
    void OnCreated() override;

private:
    bool IsPlausible(std::string_view key, int value) const;

    std::string_view LevelKey(std::string_view prefix, int levelNumber) const;

    int m_ValuesReadAsFirstRun = 0;
    std::vector<int> m_LevelSaveSlots;
    long m_MotionReadFrame = -1;
    bool m_MotionReduced = false;
    mutable TextBuffer m_KeyBuffer;
    SettingsStore& Store() const;
    int Read(std::string_view key) const;
    void Write(std::string_view key, int value);
    void Add(std::string_view key, int amount);
    void Toggle(std::string_view key);
};

} // namespace brimful

/*
 * Keeps the player's coins, stars, scores, level bests and switches as integers under string keys
 * in the device store. When it goes live, the record may first replace out-of-range values; level
 * bests wait until a caller supplies the highest possible score per level. After that, callers go
 * through small read and write helpers. Level keys pass through the save slots, so the slots must
 * be in place before bests are repaired as well as before they are read. Built keys are views into
 * one shared buffer, and each must be used before the next is built.
 */
#include "core/PlayerProgression.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"

namespace brimful {

// Constant initialization means no other static initializer can run before this object is ready.
constinit SingleInstance<PlayerProgression> PlayerProgression::Instance;

namespace {
constexpr int kFirstCoins = 10;
constexpr int kFirstStars = 0;
constexpr int kFirstLevel = 1;
constexpr int kSwitchOn = 1;
constexpr int kFirstScore = 0;
// Doubles as the upper limit of a plausible rank, so changing it also changes which stored ranks
// are kept.
constexpr int kFirstRank = 50000;
constexpr int kMostStars = 3;
// More coins or stars than thousands of levels of play could pay.
constexpr int kMostPlausibleWealth = 1000000000;

} // namespace

void PlayerProgression::OnCreated() {
    // A record that fails to register stops here and leaves the stored values untouched.
    if (!Instance.Register(*this)) return;
    if (!m_ReadsImplausibleValuesAsFirstRun) return;
    m_ValuesReadAsFirstRun = ReadImplausibleValuesAsFirstRun();
}

void PlayerProgression::RepairLevelBestsAtStart(const std::vector<int>& mostScores) {
    // Adds to the count from OnCreated instead of replacing it, so the total covers both repairs.
    if (m_ReadsImplausibleValuesAsFirstRun) m_ValuesReadAsFirstRun += RepairLevelBests(mostScores);
}

void PlayerProgression::Describe(FieldVisitor& v) {
    v.Visit("m_ReadsImplausibleValuesAsFirstRun", m_ReadsImplausibleValuesAsFirstRun);
}

PlayerProgression::~PlayerProgression() {
    Instance.Unregister(*this);
}

int PlayerProgression::WrappingAdd(int a, int b) {
    // Signed overflow is undefined in C++, so the sum is taken unsigned and converted back:
    // 2147483647 + 1 gives -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

int PlayerProgression::WrappingSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

SettingsStore& PlayerProgression::Store() const {
    return GetEngine().Store();
}
int PlayerProgression::Read(std::string_view key) const {
    return Store().GetInt(key);
}
void PlayerProgression::Write(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerProgression::Add(std::string_view key, int amount) {
    Write(key, WrappingAdd(Read(key), amount));
}
void PlayerProgression::Toggle(std::string_view key) {
    // Any non-zero value counts as on: a stored 5 becomes 0, and the next toggle writes 1.
    Write(key, Read(key) == 0 ? 1 : 0);
}

// Asking also writes the marker, so true comes back once per save. The caller must act on that
// answer; if the run ends before the first values are written, RestoreMissingValues has to supply
// them.
bool PlayerProgression::IsThisFirstPlay() {
    if (Store().HasKey(kFirstPlayMarker)) return false;
    Store().SetString(kFirstPlayMarker, "true");
    return true;
}

// One list drives creation, restoring and the plausibility check. The music and motion settings
// and the leaderboard seed stay out of it, because their own methods handle an absent key.
std::array<PlayerProgression::InitialValue, 8> PlayerProgression::InitialValues() const {
    return {{{m_CoinsID, kFirstCoins},
             {m_StarsID, kFirstStars},
             {m_CurrentLevelID, kFirstLevel},
             {m_HapticsStatusID, kSwitchOn},
             {m_SoundStatusID, kSwitchOn},
             {m_TotalScoreID, kFirstScore},
             {m_MaxScoreID, kFirstScore},
             {m_LeaderboardRankID, kFirstRank}}};
}

// Overwrites whatever is stored, progress included, so it belongs to a first run.
void PlayerProgression::CreateInitialValues() {
    for (const InitialValue& initial : InitialValues()) Write(initial.m_Key, initial.m_Value);
}

int PlayerProgression::RestoreMissingValues() {
    int restored = 0;
    for (const InitialValue& initial : InitialValues()) {
        // Tests for the key and not the value, since 0 is a valid stored count.
        if (Store().HasKey(initial.m_Key)) continue;
        Write(initial.m_Key, initial.m_Value);
        ++restored;
    }
    return restored;
}

bool PlayerProgression::IsPlausible(std::string_view key, int value) const {
    if (key == m_CoinsID || key == m_StarsID) return value >= 0 && value <= kMostPlausibleWealth;
    // The rank starts at its worst and only climbs.
    if (key == m_LeaderboardRankID) return value >= 1 && value <= kFirstRank;
    // No upper limit here, but a total that wrapped past the int maximum is negative and fails.
    if (key == m_TotalScoreID || key == m_MaxScoreID) return value >= 0;
    // The current level and the switches pass with any value: GetCurrentLevel raises low numbers
    // to 1, and the switches take any non-zero as on.
    return true;
}

int PlayerProgression::RepairLevelBests(const std::vector<int>& mostScores) {
    int replaced = 0;
    for (std::size_t i = 0; i < mostScores.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const auto repair = [&](std::string_view prefix, int most) {
            // The view stays valid through the read and write below because neither builds another
            // key.
            const std::string_view key = LevelKey(prefix, number);
            // An absent best must stay absent: writing 0 under the score key would make
            // HasWonLevel report a win.
            if (!Store().HasKey(key)) return;
            const int value = Read(key);
            // With a most of 30, a stored 30 is kept, while 31 or -1 becomes 0. The key remains,
            // so the level still counts as won.
            if (value >= 0 && value <= most) return;
            Write(key, 0);
            ++replaced;
        };
        repair(kLevelBestStarsPrefix, kMostStars);
        repair(kLevelBestScorePrefix, mostScores[i]);
    }
    return replaced;
}

int PlayerProgression::ReadImplausibleValuesAsFirstRun() {
    int replaced = 0;
    for (const InitialValue& initial : InitialValues()) {
        // The presence test comes first because an absent rank reads as 0, which is implausible,
        // and would be replaced and counted here. Missing keys are left to RestoreMissingValues.
        if (!Store().HasKey(initial.m_Key) || IsPlausible(initial.m_Key, Read(initial.m_Key))) continue;
        Write(initial.m_Key, initial.m_Value);
        ++replaced;
    }
    return replaced;
}

// A stored number that cannot be a level (absent, damaged, 0 or less) reads as the first level.
int PlayerProgression::GetCurrentLevel() const {
    return std::max(kFirstLevel, Read(m_CurrentLevelID));
}
void PlayerProgression::AdvanceCurrentLevel() {
    // Starts from the corrected level, so a stored -4 counts as 1 and becomes 2.
    Write(m_CurrentLevelID, WrappingAdd(GetCurrentLevel(), 1));
}
int PlayerProgression::GetCoins() const {
    return Read(m_CoinsID);
}
void PlayerProgression::SetCoins(int toSet) {
    Write(m_CoinsID, toSet);
}
void PlayerProgression::AddCoins(int coinsToAdd) {
    Add(m_CoinsID, coinsToAdd);
}
void PlayerProgression::SubCoins(int coinsToSub) {
    // The balance is not compared with the amount, so the caller must do that first: taking 50
    // from 30 stores -20.
    Write(m_CoinsID, WrappingSub(Read(m_CoinsID), coinsToSub));
}
int PlayerProgression::GetStars() const {
    return Read(m_StarsID);
}
void PlayerProgression::AddStars(int starsToAdd) {
    Add(m_StarsID, starsToAdd);
}
int PlayerProgression::GetMaxScore() const {
    return Read(m_MaxScoreID);
}
void PlayerProgression::SetMaxScore(int score) {
    if (score >= Read(m_MaxScoreID)) Write(m_MaxScoreID, score);
}
int PlayerProgression::GetTotalScore() const {
    return Read(m_TotalScoreID);
}
void PlayerProgression::AddToTalScore(int toAdd) {
    Add(m_TotalScoreID, toAdd);
}
int PlayerProgression::GetLeaderboardRank() const {
    return Read(m_LeaderboardRankID);
}
void PlayerProgression::SetLeaderboardRank(int rank) {
    Write(m_LeaderboardRankID, rank);
}
int PlayerProgression::GetLeaderboardSeed() {
    // Presence decides, so a drawn seed of 0 or a negative one is kept like any other.
    if (!Store().HasKey(m_LeaderboardSeedID)) {
        std::random_device entropy;
        Write(m_LeaderboardSeedID, static_cast<int>(entropy()));
    }
    return Read(m_LeaderboardSeedID);
}
int PlayerProgression::LevelSaveSlot(int levelNumber) const {
    // With slots {1, 2, 7}, level 3 saves under 7 and level 4 under 4. Until slots are set, every
    // number maps to itself.
    if (levelNumber < 1 || levelNumber > static_cast<int>(m_LevelSaveSlots.size())) return levelNumber;
    return m_LevelSaveSlots[static_cast<std::size_t>(levelNumber - 1)];
}
// The returned view points into m_KeyBuffer, and the next key built there overwrites it, so never
// hold two at once.
std::string_view PlayerProgression::LevelKey(std::string_view prefix, int levelNumber) const {
    return m_KeyBuffer.Clear().Append(prefix).Append(LevelSaveSlot(levelNumber)).View();
}
int PlayerProgression::GetLevelBestStars(int levelNumber) const {
    return Read(LevelKey(kLevelBestStarsPrefix, levelNumber));
}
int PlayerProgression::GetLevelBestScore(int levelNumber) const {
    return Read(LevelKey(kLevelBestScorePrefix, levelNumber));
}
bool PlayerProgression::HasWonLevel(int levelNumber) const {
    return Store().HasKey(LevelKey(kLevelBestScorePrefix, levelNumber));
}
void PlayerProgression::RecordLevelBest(int levelNumber, int score, int stars) {
    // Read before the score is written, since that write is what marks the level as won. A first
    // win is stored even with 0 stars or 0 points; otherwise the level would still look unwon.
    const bool won = HasWonLevel(levelNumber);
    if (!won || stars > GetLevelBestStars(levelNumber))
        Write(LevelKey(kLevelBestStarsPrefix, levelNumber), stars);
    if (!won || score > GetLevelBestScore(levelNumber))
        Write(LevelKey(kLevelBestScorePrefix, levelNumber), score);
}
int PlayerProgression::LevelScoreGain(int levelNumber, int score) const {
    // Call this before RecordLevelBest: with a best of 40, a score of 55 gains 15, but once 55 is
    // recorded the gain is 0. Raising a negative best to 0 keeps it from inflating the gain and
    // keeps the subtraction within int range.
    const int best = HasWonLevel(levelNumber) ? std::max(0, GetLevelBestScore(levelNumber)) : 0;
    return score > best ? score - best : 0;
}
bool PlayerProgression::GetHapticsStatus() const {
    return Read(m_HapticsStatusID) != 0;
}
void PlayerProgression::ChangeStatusHaptics() {
    Toggle(m_HapticsStatusID);
}
bool PlayerProgression::GetSoundStatus() const {
    return Read(m_SoundStatusID) != 0;
}
void PlayerProgression::ChangeStatusSound() {
    Toggle(m_SoundStatusID);
}

bool PlayerProgression::GetMusicStatus() const {
    // An absent key reads as 0, which would mean off, so presence is checked first.
    return !Store().HasKey(m_MusicStatusID) || Read(m_MusicStatusID) != 0;
}
void PlayerProgression::ChangeStatusMusic() {
    // Toggle would not do here: it would turn an absent key into 1, leaving music on after the
    // first press.
    Write(m_MusicStatusID, GetMusicStatus() ? 0 : 1);
}
bool PlayerProgression::GetReducedMotion() const {
    return Read(m_ReducedMotionID) == 1;
}
void PlayerProgression::ChangeReducedMotion() {
    Write(m_ReducedMotionID, GetReducedMotion() ? 0 : 1);
    // Drops the cached answer, so a later ask in this same frame reads the new setting.
    m_MotionReadFrame = -1;
}
bool PlayerProgression::IsMotionReducedThisFrame() {
    const long frame = Time().FrameCount();
    if (frame != m_MotionReadFrame) {
        m_MotionReadFrame = frame;
        m_MotionReduced = GetReducedMotion();
    }
    return m_MotionReduced;
}
int PlayerProgression::GetNumbered(std::string_view prefix, int number) const {
    return Read(LevelKey(prefix, number));
}
void PlayerProgression::SetNumbered(std::string_view prefix, int number, int value) {
    Write(LevelKey(prefix, number), value);
}
int PlayerProgression::GetChapterValue(std::string_view prefix, int chapter) const {
    return Read(m_KeyBuffer.Clear().Append(prefix).Append(chapter).View());
}
void PlayerProgression::SetChapterValue(std::string_view prefix, int chapter, int value) {
    Write(m_KeyBuffer.Clear().Append(prefix).Append(chapter).View(), value);
}
bool PlayerProgression::HasFlag(std::string_view key) const {
    // Goes by the value, so a key stored as 0 counts as not set, unlike the presence checks below.
    return Read(key) != 0;
}
void PlayerProgression::SetFlag(std::string_view key) {
    Write(key, 1);
}
bool PlayerProgression::HasSeenPieceIntro(std::string_view kind) const {
    return Store().HasKey(m_KeyBuffer.Clear().Append(kPieceIntroSeenPrefix).Append(kind).View());
}
void PlayerProgression::MarkPieceIntroSeen(std::string_view kind) {
    Write(m_KeyBuffer.Clear().Append(kPieceIntroSeenPrefix).Append(kind).View(), 1);
}

bool PlayerProgression::HasStartedFirstLevel() const {
    // The key's presence is the whole answer; the 1 written under it is never read here.
    return Store().HasKey(kFirstLevelStartedKey);
}

void PlayerProgression::MarkFirstLevelStarted() {
    Write(kFirstLevelStartedKey, 1);
}

bool PlayerProgression::HasCelebratedThreeStars() const {
    return Store().HasKey(kThreeStarsCelebratedKey);
}

void PlayerProgression::MarkThreeStarsCelebrated() {
    Write(kThreeStarsCelebratedKey, 1);
}

} // namespace brimful

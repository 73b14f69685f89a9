#include "core/PlayerProgression.h"

#include <array>
#include <cstdint>

#include "platform/Engine.h"
#include "platform/store/SettingsStore.h"

namespace brimful {

constinit SingleInstance<PlayerProgression> PlayerProgression::Instance;

namespace {
constexpr int kFirstCoins = 10;
constexpr int kFirstStars = 0;
constexpr int kFirstLevel = 1;
constexpr int kSwitchOn = 1;
constexpr int kFirstScore = 0;
constexpr int kFirstRank = 50000;
} // namespace

void PlayerProgression::OnCreated() {
    Instance.Register(*this);
}

PlayerProgression::~PlayerProgression() {
    Instance.Unregister(*this);
}

int PlayerProgression::WrappingAdd(int a, int b) {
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
    Write(key, Read(key) == 0 ? 1 : 0);
}

bool PlayerProgression::IsThisFirstPlay() {
    if (Store().HasKey(kFirstPlayMarker)) return false;
    Store().SetString(kFirstPlayMarker, "true");
    return true;
}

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

void PlayerProgression::CreateInitialValues() {
    for (const InitialValue& initial : InitialValues()) Write(initial.m_Key, initial.m_Value);
}

int PlayerProgression::RestoreMissingValues() {
    int restored = 0;
    for (const InitialValue& initial : InitialValues()) {
        if (Store().HasKey(initial.m_Key)) continue;
        Write(initial.m_Key, initial.m_Value);
        ++restored;
    }
    return restored;
}

int PlayerProgression::GetCurrentLevel() const {
    return Read(m_CurrentLevelID);
}
void PlayerProgression::AdvanceCurrentLevel() {
    Add(m_CurrentLevelID, 1);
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

} // namespace brimful

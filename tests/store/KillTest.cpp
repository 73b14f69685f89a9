#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "services/TempDirectory.h"
#include "store/ContentGame.h"
#include "support/TestSize.h"

namespace brimful {
namespace {

using testing::ContentGame;
using testing::TempDirectory;

// What the save holds under the game's keys (absent keys are left out).
using SaveState = std::map<std::string, std::variant<int, std::string>>;

const char* const kIntKeys[] = {"CurrentLevel", "Coins",      "Stars",    "HapticsStatus",
                                "SoundStatus",  "TotalScore", "MaxScore", "LeaderboardRank"};
constexpr const char* kMarker = "HasEverPlayedBefore";

SaveState Read(SettingsStore& store) {
    SaveState state;
    for (const char* key : kIntKeys)
        if (store.HasKey(key)) state[key] = store.GetInt(key);
    if (auto marker = store.GetString(kMarker)) state[kMarker] = *marker;
    return state;
}

std::string Describe(const SaveState& state) {
    std::string text;
    for (const auto& [key, value] : state) {
        text += key + "=";
        text += std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value))
                                                   : std::get<std::string>(value);
        text += " ";
    }
    return text.empty() ? "(empty)" : text;
}

// The states play can leave in a save, from the game's rules: nothing at all before the first
// run; then after w wins (playing level w + 1): coins 10 + 50 x (1 + ... + w), stars, total and
// best score summed from each won level's result, rank 50000 less each win's gain (score / 50 + 10,
// held within the leaderboard's bounds), both switches on, and the first-play marker.
class PlayRules {
public:
    explicit PlayRules(Vec2Int gainRange) : m_GainRange(gainRange) { m_States.push_back(AfterWins(0)); }

    // The wins that lead to `state`, when play can produce it.
    std::optional<int> WinsFor(const SaveState& state) {
        if (state.empty()) return 0;
        const auto level = state.find("CurrentLevel");
        if (level == state.end() || !std::holds_alternative<int>(level->second)) return std::nullopt;
        const int wins = std::get<int>(level->second) - 1;
        if (wins < 0 || wins > 1000000) return std::nullopt;
        while (static_cast<int>(m_States.size()) <= wins)
            m_States.push_back(AfterWins(static_cast<int>(m_States.size())));
        if (m_States[static_cast<std::size_t>(wins)] != state) return std::nullopt;
        return wins;
    }

private:
    SaveState AfterWins(int wins) {
        if (wins == 0) {
            m_Coins = 10;
            m_Stars = m_Total = m_Max = 0;
            m_Rank = 50000;
        } else {
            const int level = wins; // the level just won
            const int score = ContentGame::ScoreOf(level);
            m_Coins += 50 * level;
            m_Stars += ContentGame::StarsOf(level);
            m_Total += score;
            m_Max = std::max(m_Max, score);
            int gain = score / 50 + 10;
            if (gain > m_GainRange.y) gain = m_GainRange.y;
            if (gain < m_GainRange.x) gain = m_GainRange.x;
            m_Rank -= gain;
        }
        return {{"CurrentLevel", wins + 1}, {"Coins", m_Coins},          {"Stars", m_Stars},
                {"HapticsStatus", 1},       {"SoundStatus", 1},          {"TotalScore", m_Total},
                {"MaxScore", m_Max},        {"LeaderboardRank", m_Rank}, {kMarker, std::string("true")}};
    }

    Vec2Int m_GainRange;
    std::vector<SaveState> m_States;
    int m_Coins = 0, m_Stars = 0, m_Total = 0, m_Max = 0, m_Rank = 0;
};

// The child: the game (its scenes built before the fork) opens the save, boots and wins until it
// is killed. It tells the parent once it is about to boot, so the kills fall on the play.
[[noreturn]] void PlayUntilKilled(ContentGame& game, const std::filesystem::path& save, int readyFd) {
    game.OpenSave(save);
    const char ready = 'r';
    if (write(readyFd, &ready, 1) != 1) _exit(3);
    close(readyFd);
    if (!game.Boot()) _exit(4);
    for (;;) game.WinOne();
}

struct Figures {
    int kills = 0;
    int torn = 0;
    int exitedEarly = 0;
    int furthestWins = 0;
    std::vector<std::string> tornStates;
};

class KillTest : public ::testing::Test {
protected:
    // A fixed number of kills, however slow the machine: each falls within a window measured on it.
    static constexpr int kKills = LongPlayCount(300, 100);
    // A fresh save every so often, so first runs are cut too.
    static constexpr int kFreshSaveEvery = 10;
    static constexpr int kWinsInWindow = 8;

    // The bounds of the rank gain, from the content's leaderboard.
    static Vec2Int ContentGainRange(const std::filesystem::path& scratch) {
        ContentGame game(scratch);
        return game.Boot() ? game.GainRange() : Vec2Int{0, 0};
    }

    // Kills a child at a random instant up to `windowUs` after it is ready; false when it ended first.
    static bool KillOnce(ContentGame& game, const std::filesystem::path& save, std::mt19937& random,
                         int windowUs) {
        int ready[2];
        if (pipe(ready) != 0) return false;
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            PlayUntilKilled(game, save, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        const bool started = child > 0 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (started) usleep(std::uniform_int_distribution<int>(0, windowUs)(random));
        if (child > 0) kill(child, SIGKILL);
        int status = 0;
        if (child > 0) waitpid(child, &status, 0);
        return started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
};

TEST_F(KillTest, AGameKilledAtAnyInstantLeavesASaveThatPlayCouldProduce) {
    TempDirectory dir;
    const std::filesystem::path save = dir.Path() / "save.db";
    PlayRules rules(ContentGainRange(dir.Path() / "scratch.db"));
    const auto startedAt = std::chrono::steady_clock::now();

    // How long a child takes to boot and win a few levels: the kills are spread over that.
    int windowUs = 0;
    {
        ContentGame probe;
        probe.Prebuild();
        probe.OpenSave(dir.Path() / "probe.db");
        const auto bootAt = std::chrono::steady_clock::now();
        ASSERT_TRUE(probe.Boot());
        for (int i = 0; i < kWinsInWindow; ++i) probe.WinOne();
        windowUs = static_cast<int>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - bootAt)
                .count());
    }
    ContentGame game; // built once; every child is a copy ready to boot
    game.Prebuild();

    std::mt19937 random(20261224);
    Figures figures;
    for (int attempt = 0; figures.kills < kKills && attempt < 2 * kKills; ++attempt) {
        if (figures.kills % kFreshSaveEvery == 0)
            for (const char* suffix : {"", "-journal"}) std::filesystem::remove(save.string() + suffix);
        if (!KillOnce(game, save, random, windowUs)) {
            ++figures.exitedEarly;
            continue;
        }
        ++figures.kills;
        std::string notice;
        auto store = SqliteSettingsStore::Open(save, &notice);
        ASSERT_EQ(notice, "") << "after kill " << figures.kills;
        ASSERT_TRUE(store->KeepsProgress());
        const SaveState state = Read(*store);
        if (const std::optional<int> wins = rules.WinsFor(state)) {
            figures.furthestWins = std::max(figures.furthestWins, *wins);
        } else {
            ++figures.torn;
            if (figures.tornStates.size() < 5) figures.tornStates.push_back(Describe(state));
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
    std::printf("kills %d, torn states %d, children that ended by themselves %d, most wins on one save %d, "
                "kill window %d us, %.1f s\n",
                figures.kills, figures.torn, figures.exitedEarly, figures.furthestWins, windowUs, seconds);
    RecordProperty("kills", figures.kills);
    RecordProperty("torn", figures.torn);

    EXPECT_EQ(figures.kills, kKills) << "children ended before they could be killed";
    EXPECT_EQ(figures.exitedEarly, 0);
    EXPECT_EQ(figures.torn, 0) << ::testing::PrintToString(figures.tornStates);
    EXPECT_GT(figures.furthestWins, 0) << "no kill fell after a win";
}

} // namespace
} // namespace brimful

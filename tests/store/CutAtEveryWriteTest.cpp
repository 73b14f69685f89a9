#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "services/TempDirectory.h"
#include "store/ContentGame.h"

namespace brimful {
namespace {

using testing::ContentGame;
using testing::TempDirectory;

// Passes everything to the game's store and kills the game at its n-th write, once armed: the
// instant right after a write of a group, before the next one.
class KillingStore : public SettingsStore {
public:
    KillingStore(SettingsStore& store, int killAtWrite) : m_Store(store), m_KillAt(killAtWrite) {}
    void Arm() { m_Armed = true; }

    bool HasKey(std::string_view key) const override { return m_Store.HasKey(key); }
    int GetInt(std::string_view key) const override { return m_Store.GetInt(key); }
    void SetInt(std::string_view key, int value) override {
        m_Store.SetInt(key, value);
        Count();
    }
    std::optional<std::string> GetString(std::string_view key) const override {
        return m_Store.GetString(key);
    }
    void SetString(std::string_view key, std::string_view value) override {
        m_Store.SetString(key, value);
        Count();
    }
    void BeginGroup() override { m_Store.BeginGroup(); }
    void CommitGroup() override { m_Store.CommitGroup(); }
    bool KeepsProgress() const override { return m_Store.KeepsProgress(); }

private:
    void Count() {
        if (m_Armed && ++m_Writes == m_KillAt) raise(SIGKILL);
    }

    SettingsStore& m_Store;
    int m_KillAt;
    int m_Writes = 0;
    bool m_Armed = false;
};

using Record = std::map<std::string, std::string>;

Record Read(const std::filesystem::path& save) {
    auto store = SqliteSettingsStore::Open(save, nullptr);
    Record record;
    for (const char* key : {"CurrentLevel", "Coins", "Stars", "HapticsStatus", "SoundStatus", "TotalScore",
                            "MaxScore", "LeaderboardRank"})
        if (store->HasKey(key)) record[key] = std::to_string(store->GetInt(key));
    if (auto marker = store->GetString("HasEverPlayedBefore")) record["HasEverPlayedBefore"] = *marker;
    return record;
}

class CutAtEveryWriteTest : public ::testing::Test {
protected:
    // Plays in a child: boots (the first run when the save is new), and wins `wins` levels, with the
    // store armed from the start (firstRun) or for the last win only; the child is killed at the
    // n-th armed write. False when the child was not killed (fewer writes than n).
    bool CutAt(int n, bool firstRun, int wins) {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            ContentGame game(m_Path);
            KillingStore killer(game.Store(), n);
            game.GetEngine().SetStore(&killer);
            if (firstRun) killer.Arm();
            if (!game.Boot()) _exit(4);
            for (int i = 0; i < wins; ++i) {
                if (i + 1 == wins) killer.Arm();
                game.WinOne();
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The record after a plain boot and `wins` wins, from a copy of the current save.
    Record PlayedCopy(int wins) {
        const std::filesystem::path copy = m_Dir.Path() / "copy.db";
        std::filesystem::remove(copy);
        if (std::filesystem::exists(m_Path)) std::filesystem::copy_file(m_Path, copy);
        {
            ContentGame game(copy);
            EXPECT_TRUE(game.Boot());
            for (int i = 0; i < wins; ++i) game.WinOne();
        }
        return Read(copy);
    }

    TempDirectory m_Dir;
    std::filesystem::path m_Path = m_Dir.Path() / "save.db";
};

TEST_F(CutAtEveryWriteTest, AFirstRunCutAfterAnyOfItsWritesLeavesNothingOrAllOfIt) {
    const Record complete = PlayedCopy(0);
    ASSERT_EQ(complete.size(), 9u);
    int cuts = 0;
    for (int n = 1; n <= 9; ++n) {
        std::filesystem::remove(m_Path);
        if (!CutAt(n, true, 0)) break;
        ++cuts;
        const Record left = Read(m_Path);
        EXPECT_TRUE(left.empty()) << "cut after write " << n << ": " << ::testing::PrintToString(left);
    }
    EXPECT_EQ(cuts, 9);
}

TEST_F(CutAtEveryWriteTest, AWinCutAfterAnyOfItsWritesLeavesTheRecordFromBeforeIt) {
    {
        ContentGame game(m_Path);
        ASSERT_TRUE(game.Boot());
        for (int i = 0; i < 3; ++i) game.WinOne();
    }
    const Record before = Read(m_Path);
    const Record after = PlayedCopy(1);
    ASSERT_NE(before, after);
    int cuts = 0;
    for (int n = 1; n <= 8; ++n) {
        if (!CutAt(n, false, 1)) break;
        ++cuts;
        EXPECT_EQ(Read(m_Path), before) << "cut after write " << n << " of the win";
    }
    // Best score, rank, coins, stars, level and total: six writes in one win.
    EXPECT_EQ(cuts, 6);
}

} // namespace
} // namespace brimful

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/EventsManager.h"
#include "services/TempDirectory.h"
#include "store/ContentGame.h"

namespace brimful {
namespace {

using testing::ContentGame;
using testing::TempDirectory;

class SaveGroupTest : public ::testing::Test {
protected:
    // Runs `body` in a child process that must die by SIGKILL (it kills itself at the instant under
    // test); fails the test when it ends any other way.
    template <class Body> void InChildKilled(Body body) {
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            body();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    }

    TempDirectory m_Dir;
    std::filesystem::path m_Path = m_Dir.Path() / "save.db";
};

TEST_F(SaveGroupTest, WritesOfAGroupAreSeenAtOnceAndKeptTogetherWhenItCloses) {
    {
        auto store = SqliteSettingsStore::Open(m_Path, nullptr);
        store->SetInt("Coins", 10);
        {
            SettingsStore::Group outer(store.get());
            store->SetInt("Coins", 60);
            {
                SettingsStore::Group inner(store.get());
                store->SetInt("CurrentLevel", 2);
            }
            EXPECT_EQ(store->GetInt("Coins"), 60);
            EXPECT_EQ(store->GetInt("CurrentLevel"), 2);
            // Another program sees nothing of the open group, even after the inner one closed.
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open_v2(m_Path.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            sqlite3_stmt* query = nullptr;
            sqlite3_prepare_v2(other, "SELECT int_value FROM settings WHERE key = 'Coins'", -1, &query,
                               nullptr);
            sqlite3_busy_timeout(other, 100);
            EXPECT_EQ(sqlite3_step(query), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(query, 0), 10);
            sqlite3_finalize(query);
            sqlite3_close(other);
        }
        EXPECT_TRUE(store->KeepsProgress());
    }
    auto store = SqliteSettingsStore::Open(m_Path, nullptr);
    EXPECT_EQ(store->GetInt("Coins"), 60);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 2);
}

TEST_F(SaveGroupTest, AGameKilledInsideAGroupKeepsTheStateFromBeforeIt) {
    SqliteSettingsStore::Open(m_Path, nullptr)->SetInt("Coins", 10);
    InChildKilled([&] {
        auto store = SqliteSettingsStore::Open(m_Path, nullptr);
        store->BeginGroup();
        store->SetInt("Coins", 60);
        store->SetString("HasEverPlayedBefore", "true");
        raise(SIGKILL);
    });
    std::string notice;
    auto store = SqliteSettingsStore::Open(m_Path, &notice);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->GetInt("Coins"), 10);
    EXPECT_FALSE(store->HasKey("HasEverPlayedBefore"));
}

// Every handler of a win has written (win panel, leaderboard, game manager) when a listener added
// after them all kills the game: the save must not hold a part of the win.
TEST_F(SaveGroupTest, AGameKilledAfterTheLastWinHandlerBeforeTheWinClosesKeepsTheRecordFromBeforeIt) {
    std::map<std::string, int> before;
    {
        ContentGame game(m_Path);
        ASSERT_TRUE(game.Boot());
        game.WinOne();
        for (const char* key :
             {"CurrentLevel", "Coins", "Stars", "TotalScore", "MaxScore", "LeaderboardRank"})
            before[key] = game.Store().GetInt(key);
    }
    ASSERT_EQ(before["CurrentLevel"], 2);
    InChildKilled([&] {
        ContentGame game(m_Path);
        if (!game.Boot()) _exit(4);
        EventsManager::Instance->LevelWon().Subscribe(Delegate<void(int, int)>([&](int, int) {
            if (game.Store().GetInt("CurrentLevel") != 3) _exit(5); // the game manager has run
            raise(SIGKILL);
        }));
        game.WinOne();
    });
    auto store = SqliteSettingsStore::Open(m_Path, nullptr);
    for (const auto& [key, value] : before) EXPECT_EQ(store->GetInt(key), value) << key;
}

} // namespace
} // namespace brimful

/*
 * Checks that the save keeps its values through closing, missing directories and a killed process,
 * and that its default location follows the user's environment. The file tests write through one
 * store, let it go, and open the same path again to read the values back. Two of them fork a child
 * that writes and reports through a pipe, so the parent knows which writes were finished before it
 * kills the child.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "TempDirectory.h"
#include "platform/store/SaveLocation.h"
#include "platform/store/SqliteSettingsStore.h"
#include "support/CaseName.h"

namespace brimful {
namespace {

class SaveFileTest : public ::testing::Test {
protected:
    std::unique_ptr<SqliteSettingsStore> Reopen() {
        // Filled with a marker first, so a test that expects an empty notice also proves that Open
        // set it.
        m_Notice = "unset";
        return SqliteSettingsStore::Open(m_Path, &m_Notice);
    }

    testing::TempDirectory m_Dir;
    // Built from m_Dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path m_Path = m_Dir.Path() / "save.db";
    std::string m_Notice;
};

TEST_F(SaveFileTest, ValuesSurviveClosingAndReopening) {
    {
        // The inner scope destroys this store before the file is opened again, so the values below
        // are read from disk and not from the same object.
        auto store = Reopen();
        store->SetInt("CurrentLevel", 4);
        store->SetInt("Coins", -20);
        store->SetString("HasEverPlayedBefore", "true");
        store->SetInt("LeaderboardRank", 49978);
        store->SetInt("LeaderboardRank", 49950);
    }
    auto store = Reopen();
    EXPECT_EQ(m_Notice, "");
    EXPECT_EQ(store->GetInt("CurrentLevel"), 4);
    EXPECT_EQ(store->GetInt("Coins"), -20);
    EXPECT_EQ(store->GetString("HasEverPlayedBefore"), "true");
    EXPECT_EQ(store->GetInt("LeaderboardRank"), 49950);
    EXPECT_FALSE(store->HasKey("Stars"));
    EXPECT_EQ(store->LastWriteError(), "");
    EXPECT_TRUE(m_Dir.NamesStartingWith("save.db.damaged").empty());
}

TEST_F(SaveFileTest, MissingDirectoriesAreCreatedAndTheFileStartsEmptyWithoutANotice) {
    m_Path = m_Dir.Path() / "a" / "b" / "save.db";
    {
        auto store = Reopen();
        EXPECT_EQ(m_Notice, "");
        // Without this check, a store kept only in memory could pass the checks around it.
        EXPECT_FALSE(store->Database().IsInMemory());
        EXPECT_FALSE(store->HasKey("CurrentLevel"));
        store->SetInt("CurrentLevel", 2);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(m_Path));
    EXPECT_EQ(Reopen()->GetInt("CurrentLevel"), 2);
}

TEST_F(SaveFileTest, AGameKilledRightAfterAWriteKeepsIt) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SqliteSettingsStore::Open(m_Path, nullptr);
        store->SetInt("Coins", 777);
        store->SetString("HasEverPlayedBefore", "true");
        const char done = 'w';
        // Reports only after both writes have returned. If the report fails, _exit ends the child
        // without running the parent's test code or cleanup.
        if (write(ready[1], &done, 1) != 1) _exit(1);
        // Waits with the store still open, so the kill comes before any destructor could flush or
        // close it.
        for (;;) pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking for ever.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the child was ended by a signal and did not leave by itself.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = Reopen();
    EXPECT_EQ(m_Notice, "");
    EXPECT_EQ(store->GetInt("Coins"), 777);
    EXPECT_EQ(store->GetString("HasEverPlayedBefore"), "true");
}

TEST_F(SaveFileTest, AGameKilledInTheMiddleOfWritingLosesNoCompletedWrite) {
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With this copy closed, the child's next write fails once the parent stops reading, so
        // its endless loop cannot outlive the test.
        close(progress[0]);
        auto store = SqliteSettingsStore::Open(m_Path, nullptr);
        for (int i = 1;; ++i) {
            // Coins is written before Last. A kill between the two in round 40 leaves coins at 40
            // and last at 39, the one gap the final check allows.
            store->SetInt("Coins", i);
            store->SetString("Last", std::to_string(i));
            if (write(progress[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    close(progress[1]);
    int reported = 0;
    // The child reports 1, 2, 3 and so on, so after 25 reads reported is 25 and at least that many
    // rounds are complete.
    for (int n = 0; n < 25; ++n) ASSERT_EQ(read(progress[0], &reported, sizeof reported), sizeof reported);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(progress[0]);

    auto store = Reopen();
    EXPECT_EQ(m_Notice, "");
    // Writes after the last report may have landed too, but none before it may be missing, and the
    // two keys are at most one write apart.
    const int coins = store->GetInt("Coins");
    EXPECT_GE(coins, reported);
    const int last = std::stoi(store->GetString("Last").value_or("0"));
    EXPECT_TRUE(last == coins || last == coins - 1) << "coins " << coins << ", last " << last;
}

struct LocationCase {
    // Null stands for a variable that is not set, and an empty string for one that is set to
    // nothing. Both must lead to the home directory.
    const char* m_XdgDataHome;
    const char* m_Home;
    std::string m_Expected;
};

class SaveLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SaveLocationTest, ChoosesTheUsersDataDirectory) {
    EXPECT_EQ(SaveLocation::DefaultPath(GetParam().m_XdgDataHome, GetParam().m_Home).string(),
              GetParam().m_Expected);
}

// A relative data directory is passed over in favour of the home directory. With neither variable
// set, the path is a bare file name, relative to the working directory.
INSTANTIATE_TEST_SUITE_P(
    Environments, SaveLocationTest,
    ::testing::Values(LocationCase{"/data", "/home/ann", "/data/brimful/save.db"},
                      LocationCase{"", "/home/ann", "/home/ann/.local/share/brimful/save.db"},
                      LocationCase{nullptr, "/home/ann", "/home/ann/.local/share/brimful/save.db"},
                      LocationCase{"relative/data", "/home/ann", "/home/ann/.local/share/brimful/save.db"},
                      LocationCase{nullptr, nullptr, "save.db"}),
    [](const auto& info) {
        // Test names must be unique. Two cases leave the data directory unset, and the ending
        // WithoutHome tells them apart.
        const char* data = info.param.m_XdgDataHome;
        return "DataHome" +
               (data == nullptr ? "Unset"
                : *data         ? testing::CaseName(data)
                                : "Empty") +
               (info.param.m_Home == nullptr ? "WithoutHome" : "");
    });

TEST(SaveLocationEnvironmentTest, ReadsXdgDataHomeAndTheSaveOpensThere) {
    testing::TempDirectory dir;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    const std::filesystem::path path = SaveLocation::DefaultPath();
    // Restored before the first check, so a failure cannot leave the changed variable behind for
    // other tests.
    if (previous)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(path, dir.Path() / "brimful" / "save.db");
    std::string notice;
    // The temporary store is destroyed at the end of this statement, so the file is already closed
    // when it is looked for.
    SqliteSettingsStore::Open(path, &notice)->SetInt("Coins", 10);
    EXPECT_EQ(notice, "");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / "brimful" / "save.db"));
}

} // namespace
} // namespace brimful

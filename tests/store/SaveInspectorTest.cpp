/*
 * Checks what the save inspector prints and returns for saves in different conditions, and that
 * looking at a save leaves its folder as it was. A test puts something at m_Path, through the real
 * store or by hand, then Show runs the inspector into string streams, parses the printed JSON and
 * keeps the error text in m_Error. Where the save must be held or cut off by a game, a forked
 * child process plays that game and is killed with SIGKILL. Several tests compare Folder snapshots
 * from before and after the inspection.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sstream>
#include <string>

#include <map>

#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/SaveInspector.h"
#include "platform/store/SqliteSettingsStore.h"
#include "services/TempDirectory.h"

namespace brimful {
namespace {

using testing::TempDirectory;

class SaveInspectorTest : public ::testing::Test {
protected:
    // This body runs before m_Dir is destroyed, so the mode is put back while the folder still
    // exists. Where a test left no file, chmod fails and its result is ignored.
    ~SaveInspectorTest() override { chmod(m_Path.c_str(), 0644); }

    void WriteSave() {
        auto store = SqliteSettingsStore::Open(m_Path, nullptr);
        // The group is destroyed before the store, being declared after it, so the three values
        // are committed together and the file is closed before the inspector looks at it.
        SettingsStore::Group group(store.get());
        store->SetString("HasEverPlayedBefore", "true");
        store->SetInt("CurrentLevel", 4);
        store->SetInt("Coins", -20);
    }

    // Shows the save; the exit status, and the one JSON object it printed.
    int Show(nlohmann::json& shown) {
        std::ostringstream out, err;
        const int status = SaveInspector::Show(m_Path, out, err);
        const std::string text = out.str();
        // The one newline must be the last character. Empty text passes here, as npos equals 0 -
        // 1, but parse then throws and the test fails.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
        shown = nlohmann::json::parse(text);
        m_Error = err.str();
        return status;
    }

    // Everything in the folder, name and bytes, to see that nothing was made, moved or changed.
    std::map<std::string, std::string> Folder() const {
        // A sorted map makes two snapshots comparable, since a directory iterator gives its
        // entries in no fixed order. A subfolder is recorded by name only, not by its contents.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_Dir.Path()))
            files[entry.path().filename().string()] =
                entry.is_directory() ? "<folder>" : TempDirectory::ReadBytes(entry.path());
        return files;
    }

    TempDirectory m_Dir;
    std::filesystem::path m_Path = m_Dir.Path() / "save.db";
    std::string m_Error;
};

TEST_F(SaveInspectorTest, PrintsTheStoredValuesOfAHealthySave) {
    WriteSave();
    const auto before = Folder();
    nlohmann::json shown;
    EXPECT_EQ(Show(shown), 0);
    EXPECT_EQ(shown["state"], "ok");
    EXPECT_EQ(shown["path"], m_Path.string());
    EXPECT_EQ(shown["damaged"], false);
    EXPECT_EQ(shown["inUse"], false);
    EXPECT_EQ(shown["readOnly"], false);
    // Comparing the whole object also catches an extra key. Numbers must come back as JSON
    // numbers, and "true" as the string it was stored as.
    EXPECT_EQ(shown["values"],
              nlohmann::json({{"Coins", -20}, {"CurrentLevel", 4}, {"HasEverPlayedBefore", "true"}}));
    EXPECT_EQ(Folder(), before);
}

// One thing at the save path that cannot be shown as a save. m_Make creates it, and m_State and
// m_Damaged are what the JSON must say about it.
struct Unreadable {
    const char* m_Name;
    // A plain function pointer, so the lambdas given for it must not capture anything.
    void (*m_Make)(const std::filesystem::path& save);
    const char* m_State;
    bool m_Damaged;
};

class SaveInspectorRefusalTest : public SaveInspectorTest,
                                 public ::testing::WithParamInterface<Unreadable> {};

TEST_P(SaveInspectorRefusalTest, SaysWhatIsWrongAndTouchesNothing) {
    GetParam().m_Make(m_Path);
    const auto before = Folder();
    nlohmann::json shown;
    // Status 2 goes with every refusal here, damaged or not; the JSON is still printed, with an
    // empty object for the values.
    EXPECT_EQ(Show(shown), 2);
    EXPECT_EQ(shown["state"], GetParam().m_State);
    EXPECT_EQ(shown["damaged"], GetParam().m_Damaged);
    EXPECT_EQ(shown["values"], nlohmann::json::object());
    EXPECT_TRUE(shown.contains("reason"));
    EXPECT_NE(m_Error, "");
    EXPECT_EQ(Folder(), before);
}

// Content that is not the game's save counts as damage, while a folder or nothing at the path does
// not. The names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Files, SaveInspectorRefusalTest,
                         ::testing::Values(Unreadable{"Garbage",
                                                      [](const std::filesystem::path& save) {
                                                          // 4096 bytes of one letter lack the header that
                                                          // every SQLite file starts with.
                                                          TempDirectory::WriteBytes(save,
                                                                                    std::string(4096, 'g'));
                                                      },
                                                      "damaged", true},
                                           Unreadable{"AnotherDatabase",
                                                      [](const std::filesystem::path& save) {
                                                          // A valid SQLite file, but its only table is scores,
                                                          // so being readable by SQLite is not enough.
                                                          sqlite3* db = nullptr;
                                                          sqlite3_open(save.c_str(), &db);
                                                          sqlite3_exec(db, "CREATE TABLE scores(name TEXT)",
                                                                       nullptr, nullptr, nullptr);
                                                          sqlite3_close(db);
                                                      },
                                                      "damaged", true},
                                           Unreadable{"Folder",
                                                      [](const std::filesystem::path& save) {
                                                          std::filesystem::create_directory(save);
                                                      },
                                                      "not-a-file", false},
                                           Unreadable{"Missing", [](const std::filesystem::path&) {},
                                                      "missing", false}),
                         [](const ::testing::TestParamInfo<Unreadable>& info) { return info.param.m_Name; });

TEST_F(SaveInspectorTest, SaysWhenTheSaveIsReadOnly) {
    WriteSave();
    ASSERT_EQ(chmod(m_Path.c_str(), 0444), 0);
    nlohmann::json shown;
    // Being read-only is no refusal: the status is 0 and the values are there, but the state is no
    // longer "ok".
    EXPECT_EQ(Show(shown), 0);
    EXPECT_EQ(shown["state"], "read-only");
    EXPECT_EQ(shown["readOnly"], true);
    EXPECT_EQ(shown["values"]["CurrentLevel"], 4);
}

TEST_F(SaveInspectorTest, SaysWhenARunningGameHoldsTheSaveAndStillShowsItsValues) {
    WriteSave();
    // The child reports through this pipe once it has opened the save, so the inspection cannot
    // start too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Empties the stdio buffers before the fork, so the child gets no copy of pending output.
    std::fflush(nullptr);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        auto store = SqliteSettingsStore::Open(m_Path, nullptr);
        const char byte = store->KeepsProgress() ? 'k' : 'x';
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        // Keeps the store open until the parent kills this process, and never returns into the
        // test framework.
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'k');
    nlohmann::json shown;
    const int status = Show(shown);
    // The child is ended and reaped before the expectations, which need only the stored status and
    // JSON.
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(shown["state"], "in-use");
    EXPECT_EQ(shown["inUse"], true);
    EXPECT_EQ(shown["values"]["Coins"], -20);
    EXPECT_EQ(SqliteSettingsStore::Open(m_Path, nullptr)->GetInt("Coins"), -20);
}

// A game killed in the middle of a group leaves its journal: the inspector leaves it for the game.
TEST_F(SaveInspectorTest, LeavesAWriteCutShortForTheGameToFinish) {
    WriteSave();
    std::fflush(nullptr);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        auto store = SqliteSettingsStore::Open(m_Path, nullptr);
        // A small page cache: the group spills into the file before its commit, as a long one would.
        sqlite3_exec(store->Database().Handle(), "PRAGMA cache_size = 4", nullptr, nullptr, nullptr);
        store->BeginGroup();
        store->SetInt("Coins", 5000);
        // About 400,000 bytes against a cache of four pages, so SQLite must write pages to the
        // file early and needs the journal to undo them.
        for (int i = 0; i < 200; ++i) store->SetString("Key" + std::to_string(i), std::string(2000, 'v'));
        // SIGKILL runs no destructors, so the group is neither committed nor rolled back.
        raise(SIGKILL);
    }
    waitpid(game, nullptr, 0);
    // Without a journal left behind, the checks below would not be testing an interrupted write.
    ASSERT_TRUE(std::filesystem::exists(m_Path.string() + "-journal"));
    const auto before = Folder();
    nlohmann::json shown;
    EXPECT_EQ(Show(shown), 2);
    EXPECT_EQ(shown["state"], "unfinished");
    EXPECT_EQ(shown["damaged"], false);
    // The snapshot includes the journal, so this also fails if the inspector rolled it back or
    // deleted it.
    EXPECT_EQ(Folder(), before);
    // The game's next start plays the journal back: the state from before the group.
    std::string notice;
    auto store = SqliteSettingsStore::Open(m_Path, &notice);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->GetInt("Coins"), -20);
    EXPECT_FALSE(store->HasKey("Key0"));
}

} // namespace
} // namespace brimful

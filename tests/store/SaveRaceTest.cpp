#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/SqliteSettingsStore.h"
#include "services/TempDirectory.h"

namespace brimful {
namespace {

using testing::TempDirectory;

// How a game started on the save found it.
enum Found { kOwnSave = 10, kInUse = 11, kSomethingElse = 12 };

// Two games started at the same instant on a save that does not exist yet: one makes the save and
// plays on it; the other, at any instant of that, finds it in use (or, once the first is done,
// opens it). Neither may take the other's fresh save for a damaged one and move it aside.
TEST(SaveRaceTest, TwoGamesStartingTogetherOnANewSaveNeverMoveEachOthersSaveAside) {
    constexpr int kPairs = 200;
    TempDirectory dir;
    const std::filesystem::path save = dir.Path() / "save.db";
    int damaged = 0, bothOwn = 0, oneInUse = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::fflush(nullptr);
        pid_t children[2];
        for (pid_t& child : children) {
            child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(go[1]);
                char byte;
                (void)!read(go[0], &byte, 1); // returns at end of file: both start at once
                std::string notice;
                auto store = SqliteSettingsStore::Open(save, &notice);
                store->SetString("HasEverPlayedBefore", "true");
                usleep(2000); // plays a little while holding it
                if (notice.empty() && store->KeepsProgress()) _exit(kOwnSave);
                _exit(notice.find("in use") != std::string::npos ? kInUse : kSomethingElse);
            }
        }
        close(go[0]);
        close(go[1]);
        std::vector<int> found;
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            found.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        const std::vector<std::string> aside = dir.NamesStartingWith("save.db.damaged");
        damaged += aside.empty() ? 0 : 1;
        for (int f : found) EXPECT_TRUE(f == kOwnSave || f == kInUse) << "pair " << pair << ": " << f;
        EXPECT_TRUE(found[0] == kOwnSave || found[1] == kOwnSave) << "pair " << pair;
        bothOwn += found[0] == kOwnSave && found[1] == kOwnSave;
        oneInUse += found[0] == kInUse || found[1] == kInUse;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove_all(entry);
    }
    std::printf(
        "%d pairs: %d with a save moved aside, %d where one found the other's save in use, %d one after "
        "the other\n",
        kPairs, damaged, oneInUse, bothOwn);
    EXPECT_EQ(damaged, 0);
    EXPECT_GT(oneInUse, 0) << "the games never overlapped: the race was not run";
}

} // namespace
} // namespace brimful

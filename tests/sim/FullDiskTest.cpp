#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "services/TempDirectory.h"
#include "sim/SimProgram.h"
#include "support/TestSize.h"

namespace brimful {
namespace {

using testing::SimProgram;
using testing::TempDirectory;

// A real full disk: a tmpfs of a few pages mounted in a user and mount namespace of the program's own
// (no privilege needed where the kernel allows unprivileged user namespaces), so every write reaches
// the file system and fails there with ENOSPC, as on a phone or laptop whose disk is full. /dev/full
// is no stand-in (the save refuses anything but a regular file before writing), nor is an SQLite page
// limit (the library's own check, not the disk's). `fill` first fills what the tmpfs holds.
SimProgram::Ended PlayThroughOnADiskOf(const TempDirectory& dir, const std::string& size, bool fill) {
    const std::string disk = (dir.Path() / "disk").string();
    std::filesystem::create_directories(disk);
    const std::string script = "mount -t tmpfs -o size=" + size + " tmpfs \"$1\" || exit 90; " +
                               (fill ? "cat /dev/zero > \"$1/filler\" 2>/dev/null; " : "") +
                               "exec \"$2\" play-through --save \"$1/save.db\"" +
                               // Under the sanitizers a few levels fill the disk as well as every level does.
                               (kSanitizedBuild ? " --levels 3" : "");
    SimProgram program({"-Urm", "sh", "-c", script, "sh", disk, BRIMFUL_SIM_PROGRAM}, {}, {"unshare"});
    return program.Finish(600);
}

bool CanMountATmpfs() {
    return std::system("unshare -Urm sh -c 'mount -t tmpfs tmpfs /mnt' >/dev/null 2>&1") == 0;
}

struct Disk {
    const char* name;
    const char* size;
    bool fill;
};

void PrintTo(const Disk& d, std::ostream* os) {
    *os << d.name;
}

// Full before the first write, and full part-way (the save made, its growth refused).
const Disk kFullDisks[] = {{"full from the start", "64k", true}, {"full part-way", "24k", false}};

class FullDiskTest : public ::testing::TestWithParam<Disk> {};

TEST_P(FullDiskTest, APlayThroughSaysItsProgressWasNotSavedAndFails) {
    if (!CanMountATmpfs()) GTEST_SKIP() << "no unprivileged user namespaces here to mount a small disk";
    TempDirectory dir;
    const auto ended = PlayThroughOnADiskOf(dir, GetParam().size, GetParam().fill);
    ASSERT_NE(ended.status, 90) << "the small disk could not be mounted: " << ended.err;
    EXPECT_NE(ended.status, 0) << ended.out;
    EXPECT_NE(ended.out.find("progress not saved"), std::string::npos) << ended.out;
    EXPECT_NE(ended.err.find("the progress was not saved to"), std::string::npos) << ended.err;
    EXPECT_NE(ended.err.find("database or disk is full"), std::string::npos)
        << "the cause is the full disk: " << ended.err;
    EXPECT_EQ(ended.err.find("no transaction is active"), std::string::npos) << ended.err;
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskTest, ::testing::ValuesIn(kFullDisks));

} // namespace
} // namespace brimful

// The crowd benchmark: the game's balls poured through a box of the game's walls and drawn lines at
// several ball counts. For each count it fills and warms the crowd, times whole engine frames (one
// fixed step each), then times the same number of bare Box2D steps of the same world, and prints one
// line a script can read:
//
//   crowd balls=N frame_us=<mean engine frame> debian_us=<mean Debian Box2D step> speedup=<debian/frame>
//
// Usage: brimful_crowd_bench [--balls 500,2000,4000,8000] [--frames F] [--warmup W]
//                            [--reference PROGRAM] [--keep DIR] [--content DIR] [--write-only]
// After the engine frames the world is written out (in --keep, /tmp by default) and the reference
// program, linked with Debian's own Box2D, steps it as many times (--reference names another one).
// With --write-only nothing is run: each line names the world file for a script to step later,
//
//   crowd balls=N frame_us=<mean engine frame> world=<file>
//
// which is how the WebAssembly build (which cannot start a program) is measured. --content reads
// the game's content from another folder.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "CrowdArena.h"
#include "CrowdWorldFile.h"
#include "DebianStep.h"

namespace {

using Clock = std::chrono::steady_clock;
using brimful::CrowdArena;

constexpr float kPourSpeed = 20.0f;

struct Options {
    std::vector<int> balls{500, 2000, 4000, 8000};
    int frames = 120;
    int warmup = 360; // the first balls reach the drain after about 250 frames
#ifdef BRIMFUL_BOX2D_REFERENCE
    std::string reference = BRIMFUL_BOX2D_REFERENCE;
#else
    std::string reference; // a build without the reference program: --reference or --write-only
#endif
    std::string keep = "/tmp";
    std::string content; // empty: the build's own
    bool writeOnly = false;
};

bool ReadCounts(const char* text, std::vector<int>& counts) {
    counts.clear();
    std::string item;
    for (const char* c = text;; ++c) {
        if (*c == ',' || *c == '\0') {
            char* end = nullptr;
            const long n = std::strtol(item.c_str(), &end, 10);
            if (item.empty() || *end != '\0' || n < 1 || n > 100000) return false;
            counts.push_back(static_cast<int>(n));
            item.clear();
            if (*c == '\0') return true;
        } else {
            item += *c;
        }
    }
}

bool ReadPositive(const char* text, int& value) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || n < 1 || n > 1000000) return false;
    value = static_cast<int>(n);
    return true;
}

bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--write-only") {
            options.writeOnly = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "crowd bench: %s needs a value\n", flag.c_str());
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (flag == "--balls")
            ok = ReadCounts(value, options.balls);
        else if (flag == "--frames")
            ok = ReadPositive(value, options.frames);
        else if (flag == "--warmup")
            ok = ReadPositive(value, options.warmup);
        else if (flag == "--reference")
            options.reference = value;
        else if (flag == "--keep")
            options.keep = value;
        else if (flag == "--content")
            options.content = value;
        else {
            std::fprintf(stderr, "crowd bench: unknown option %s\n", flag.c_str());
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "crowd bench: bad value '%s' for %s\n", value, flag.c_str());
            return false;
        }
    }
    if (!options.writeOnly && options.reference.empty()) {
        std::fprintf(stderr,
                     "crowd bench: this build has no reference program: give --reference or --write-only\n");
        return false;
    }
    return true;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Mean engine frame over `frames` frames, in microseconds.
double TimeFrames(CrowdArena& arena, int frames) {
    double total = 0;
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point begin = Clock::now();
        arena.Frame();
        total += Seconds(begin, Clock::now());
    }
    return total / frames * 1e6;
}

// One count: fill, warm and time the crowd, then step its world with Debian's Box2D (or only write
// it out). Prints the count's line; false when the Debian step failed.
bool MeasureCount(const Options& options, int balls) {
    CrowdArena arena(balls, kPourSpeed, options.content);
    arena.FillAndWarm(options.warmup);
    const long pouredBefore = arena.Poured();
    const double frameUs = TimeFrames(arena, options.frames);
    const long poured = arena.Poured() - pouredBefore;
    const int awake = arena.AwakeBalls();
    const int live = arena.LiveBalls();
    if (options.writeOnly) {
        const std::string world = brimful::WriteCrowdWorld(arena.Physics(), options.keep, balls);
        if (world.empty()) {
            std::fprintf(stderr, "crowd bench: balls=%d: cannot write its world in %s\n", balls,
                         options.keep.c_str());
            return false;
        }
        std::printf("crowd balls=%d frame_us=%.1f world=%s\n", balls, frameUs, world.c_str());
    } else {
        brimful::DebianStep debian(options.reference, options.keep);
        const double debianUs = debian.MeanStepUs(arena.Physics(), balls, options.frames);
        if (debianUs <= 0) {
            std::fprintf(stderr, "crowd bench: balls=%d: %s\n", balls, debian.Fault().c_str());
            return false;
        }
        std::printf("crowd balls=%d frame_us=%.1f debian_us=%.1f speedup=%.2f\n", balls, frameUs, debianUs,
                    debianUs / frameUs);
    }
    std::fflush(stdout);
    // How lively the crowd was while the frames were timed.
    std::fprintf(stderr, "  balls=%d live=%d awake=%d poured_per_frame=%.1f\n", balls, live, awake,
                 static_cast<double>(poured) / options.frames);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) return 2;
    int status = 0;
    for (const int balls : options.balls) {
        try {
            if (!MeasureCount(options, balls)) status = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "crowd bench: balls=%d: %s\n", balls, e.what());
            status = 1;
        }
    }
    return status;
}

// The crowd benchmark: the game's balls poured through a box of the game's walls and drawn lines at
// several ball counts. For each count it fills and warms the crowd and times whole engine frames (one
// fixed step each). The same program linked with Debian's own Box2D (brimful_crowd_bench_debian, run
// with --engine-only) plays the same crowd frame for frame: the two Box2D builds give the same bodies
// bit for bit, which the two runs' digests check. Then the world is written out and both reference
// programs step it bare. One line per count, which a script can read:
//
//   crowd balls=N frame_us=<engine frame> debian_us=<engine frame on Debian's Box2D> speedup=<debian/frame>
//         step_us=<bare step of the written world> debian_step_us=<same on Debian's> step_speedup=<ratio>
//
// (one line, the second half after a space). The engine frames include what the game's own world
// costs after thousands of balls came and went; the bare steps start from a world built afresh.
//
// Usage: brimful_crowd_bench [--balls 500,2000,4000,8000] [--frames F] [--warmup W] [--keep DIR]
//                            [--reference PROGRAM] [--patched PROGRAM] [--debian-engine PROGRAM]
//                            [--content DIR] [--engine-only | --write-only]
// --keep names the folder for the written worlds (/tmp by default); --reference, --patched and
// --debian-engine name other builds of the comparison programs; --content reads the game's content
// from another folder. --engine-only only times the engine frames and prints
//
//   engine balls=N frame_us=<engine frame> digest=<every body, bit for bit>
//
// (how the bench runs its Debian twin). --write-only starts no program: each line names the world
// file for a script to step later,
//
//   crowd balls=N frame_us=<engine frame> digest=<every body> world=<file>
//
// which is how the WebAssembly build (which cannot start a program) is measured.

#include <box2d/b2_world.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "BareStep.h"
#include "CrowdArena.h"
#include "CrowdWorldFile.h"
#include "WorldDescription.h"
#include "platform/physics/PhysicsWorld2D.h"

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
    std::string patched = BRIMFUL_BOX2D_PATCHED;
#else
    std::string reference; // a build without the reference programs: --reference or --write-only
    std::string patched;
#endif
#ifdef BRIMFUL_CROWD_BENCH_DEBIAN
    std::string debianEngine = BRIMFUL_CROWD_BENCH_DEBIAN;
#else
    std::string debianEngine;
#endif
    std::string keep = "/tmp";
    std::string content; // empty: the build's own
    bool writeOnly = false;
    bool engineOnly = false;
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
        if (flag == "--write-only" || flag == "--engine-only") {
            (flag == "--write-only" ? options.writeOnly : options.engineOnly) = true;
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
        else if (flag == "--patched")
            options.patched = value;
        else if (flag == "--debian-engine")
            options.debianEngine = value;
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
    if (options.writeOnly && options.engineOnly) {
        std::fprintf(stderr, "crowd bench: --write-only and --engine-only do not go together\n");
        return false;
    }
    const bool full = !options.writeOnly && !options.engineOnly;
    if (full && (options.reference.empty() || options.patched.empty() || options.debianEngine.empty())) {
        std::fprintf(stderr,
                     "crowd bench: this build has no comparison programs: give --reference, --patched "
                     "and --debian-engine, or --write-only\n");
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

// The same crowd's engine frame on Debian's Box2D, from the bench's twin; 0 with the reason printed
// when it failed or its crowd is not this one bit for bit.
double DebianEngineFrameUs(const Options& options, int balls, std::uint64_t digest) {
    std::vector<std::string> args{options.debianEngine,
                                  "--engine-only",
                                  "--balls",
                                  std::to_string(balls),
                                  "--frames",
                                  std::to_string(options.frames),
                                  "--warmup",
                                  std::to_string(options.warmup)};
    if (!options.content.empty()) args.insert(args.end(), {"--content", options.content});
    std::string printed;
    if (!brimful::RunProgram(args, printed)) {
        std::fprintf(stderr, "crowd bench: balls=%d: %s failed\n", balls, options.debianEngine.c_str());
        return 0;
    }
    const double us = brimful::NumberAfter(printed, "frame_us=");
    const std::size_t at = printed.find("digest=");
    const std::string theirs = at == std::string::npos ? "" : printed.substr(at + 7, 16);
    char ours[17];
    std::snprintf(ours, sizeof ours, "%016" PRIx64, digest);
    if (us <= 0 || theirs != ours) {
        std::fprintf(stderr, "crowd bench: balls=%d: the crowd on Debian's Box2D is not the same (%s): %s\n",
                     balls, ours, printed.c_str());
        return 0;
    }
    return us;
}

// One count: fill, warm and time the crowd, then compare it with Debian's Box2D (or only print the
// frames, or only write the world out). Prints the count's line; false when a comparison failed.
bool MeasureCount(const Options& options, int balls) {
    CrowdArena arena(balls, kPourSpeed, options.content);
    arena.FillAndWarm(options.warmup);
    const long pouredBefore = arena.Poured();
    const double frameUs = TimeFrames(arena, options.frames);
    const long poured = arena.Poured() - pouredBefore;
    const int awake = arena.AwakeBalls();
    const int live = arena.LiveBalls();
    b2World& world = arena.Physics().World();
    if (options.engineOnly) {
        std::printf("engine balls=%d frame_us=%.1f digest=%016" PRIx64 "\n", balls, frameUs,
                    brimful::box2d::WorldDigest(world));
    } else if (options.writeOnly) {
        const std::string file = brimful::WriteCrowdWorld(arena.Physics(), options.keep, balls);
        if (file.empty()) {
            std::fprintf(stderr, "crowd bench: balls=%d: cannot write its world in %s\n", balls,
                         options.keep.c_str());
            return false;
        }
        std::printf("crowd balls=%d frame_us=%.1f digest=%016" PRIx64 " world=%s\n", balls, frameUs,
                    brimful::box2d::WorldDigest(world), file.c_str());
    } else {
        const double debianUs = DebianEngineFrameUs(options, balls, brimful::box2d::WorldDigest(world));
        if (debianUs <= 0) return false;
        brimful::BareStep patchedStep(options.patched, options.keep);
        brimful::BareStep debianStep(options.reference, options.keep);
        const double stepUs = patchedStep.MeanStepUs(arena.Physics(), balls, options.frames);
        const double debianStepUs =
            stepUs > 0 ? debianStep.MeanStepUs(arena.Physics(), balls, options.frames) : 0;
        if (debianStepUs <= 0) {
            std::fprintf(stderr, "crowd bench: balls=%d: %s%s\n", balls, patchedStep.Fault().c_str(),
                         debianStep.Fault().c_str());
            return false;
        }
        std::printf(
            "crowd balls=%d frame_us=%.1f debian_us=%.1f speedup=%.2f step_us=%.1f debian_step_us=%.1f "
            "step_speedup=%.2f\n",
            balls, frameUs, debianUs, debianUs / frameUs, stepUs, debianStepUs, debianStepUs / stepUs);
    }
    std::fflush(stdout);
    // How lively the crowd was while the frames were timed.
    std::fprintf(stderr, "  balls=%d live=%d awake=%d poured_per_frame=%.1f contacts=%d\n", balls, live,
                 awake, static_cast<double>(poured) / options.frames, world.GetContactCount());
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

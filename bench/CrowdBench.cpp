// The crowd benchmark: the game's balls poured through a box of the game's walls and drawn lines at
// several ball counts. For each count it fills and warms the crowd and times whole engine frames (one
// fixed step each) in CPU time, so other programs busy on the machine barely move the figure. The
// same program linked with Debian's own Box2D (brimful_crowd_bench_debian, run with --engine-only)
// plays the same crowd frame for frame: the two Box2D builds give the same bodies bit for bit, which
// the two runs' digests check. The timed frames are cut into rounds (--rounds, 5 by default); each
// round gives one ratio of Debian's frames to the game's over the very same frames, and the line
// shows their median and their spread (the lowest and highest). Then the world is written out and
// both reference programs step it bare. One line per count, which a script can read:
//
//   crowd balls=N frame_us=<engine frame> debian_us=<engine frame on Debian's Box2D>
//         speedup=<median of the rounds' debian/frame> spread=<lowest>..<highest>
//         step_us=<bare step of the written world> debian_step_us=<same on Debian's> step_speedup=<ratio>
//
// (one line, the parts after a space). The engine frames include what the game's own world costs
// after thousands of balls came and went; the bare steps start from a world built afresh.
//
// Usage: brimful_crowd_bench [--balls 500,2000,4000,8000] [--frames F] [--warmup W] [--rounds R]
//                            [--keep DIR] [--reference PROGRAM] [--patched PROGRAM]
//                            [--debian-engine PROGRAM] [--content DIR] [--engine-only | --write-only]
// --keep names the folder for the written worlds (/tmp by default); --reference, --patched and
// --debian-engine name other builds of the comparison programs; --content reads the game's content
// from another folder. --engine-only only times the engine frames and prints
//
//   engine balls=N frame_us=<engine frame> rounds_us=<each round's mean frame, comma-separated>
//          digest=<every body, bit for bit>
//
// (how the bench runs its Debian twin). --write-only starts no program: each line names the world
// file for a script to step later,
//
//   crowd balls=N frame_us=<engine frame> digest=<every body> world=<file>
//
// which is how the WebAssembly build (which cannot start a program) is measured.

#include <box2d/b2_world.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "BareStep.h"
#include "CrowdArena.h"
#include "CrowdWorldFile.h"
#include "WorldDescription.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace {

using brimful::CrowdArena;

constexpr float kPourSpeed = 20.0f;

struct Options {
    std::vector<int> balls{500, 2000, 4000, 8000};
    int frames = 120;
    int warmup = 360; // the first balls reach the drain after about 250 frames
    int rounds = 5;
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
        else if (flag == "--rounds")
            ok = ReadPositive(value, options.rounds);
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

// The CPU time this process has used, in microseconds: it stands still while other programs run.
double CpuMicroseconds() {
    timespec now{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) {
        // No CPU clock here (it may be missing in WebAssembly): the wall clock.
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

// The timed frames cut into rounds of (nearly) equal length: each round's mean engine frame, in
// microseconds of CPU time. Both builds cut the same frames the same way.
std::vector<double> TimeRounds(CrowdArena& arena, int frames, int rounds) {
    rounds = std::min(rounds, frames);
    std::vector<double> means;
    for (int r = 0; r < rounds; ++r) {
        const int count = frames * (r + 1) / rounds - frames * r / rounds;
        const double begin = CpuMicroseconds();
        for (int i = 0; i < count; ++i) arena.Frame();
        means.push_back((CpuMicroseconds() - begin) / count);
    }
    return means;
}

// The mean frame over every round (weighted by the rounds' lengths).
double MeanFrameUs(const std::vector<double>& rounds, int frames) {
    double total = 0;
    const int n = static_cast<int>(rounds.size());
    for (int r = 0; r < n; ++r) total += rounds[r] * (frames * (r + 1) / n - frames * r / n);
    return total / frames;
}

std::string JoinRounds(const std::vector<double>& rounds) {
    std::string text;
    char number[32];
    for (const double us : rounds) {
        std::snprintf(number, sizeof number, "%s%.1f", text.empty() ? "" : ",", us);
        text += number;
    }
    return text;
}

std::vector<double> ReadRounds(const std::string& text) {
    std::vector<double> rounds;
    const char* c = text.c_str();
    while (*c != '\0' && *c != ' ' && *c != '\n') {
        char* end = nullptr;
        rounds.push_back(std::strtod(c, &end));
        if (end == c) return {};
        c = *end == ',' ? end + 1 : end;
    }
    return rounds;
}

// The median of the rounds' ratios (Debian's frame over the game's) and the lowest and highest.
struct RatioSpread {
    double median = 0;
    double low = 0;
    double high = 0;
};

RatioSpread RatiosOf(const std::vector<double>& debian, const std::vector<double>& ours) {
    std::vector<double> ratios;
    for (std::size_t r = 0; r < ours.size() && r < debian.size(); ++r)
        if (ours[r] > 0) ratios.push_back(debian[r] / ours[r]);
    if (ratios.empty()) return {};
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    const double median = n % 2 == 1 ? ratios[n / 2] : 0.5 * (ratios[n / 2 - 1] + ratios[n / 2]);
    return {median, ratios.front(), ratios.back()};
}

// The same crowd's rounds on Debian's Box2D, from the bench's twin; empty with the reason printed
// when it failed or its crowd is not this one bit for bit.
std::vector<double> DebianEngineRounds(const Options& options, int balls, std::uint64_t digest) {
    std::vector<std::string> args{options.debianEngine,
                                  "--engine-only",
                                  "--balls",
                                  std::to_string(balls),
                                  "--frames",
                                  std::to_string(options.frames),
                                  "--warmup",
                                  std::to_string(options.warmup),
                                  "--rounds",
                                  std::to_string(options.rounds)};
    if (!options.content.empty()) args.insert(args.end(), {"--content", options.content});
    std::string printed;
    if (!brimful::RunProgram(args, printed)) {
        std::fprintf(stderr, "crowd bench: balls=%d: %s failed\n", balls, options.debianEngine.c_str());
        return {};
    }
    const std::size_t roundsAt = printed.find("rounds_us=");
    const std::vector<double> rounds =
        roundsAt == std::string::npos ? std::vector<double>{} : ReadRounds(printed.substr(roundsAt + 10));
    const std::size_t at = printed.find("digest=");
    const std::string theirs = at == std::string::npos ? "" : printed.substr(at + 7, 16);
    char ours[17];
    std::snprintf(ours, sizeof ours, "%016" PRIx64, digest);
    if (rounds.empty() || theirs != ours) {
        std::fprintf(stderr, "crowd bench: balls=%d: the crowd on Debian's Box2D is not the same (%s): %s\n",
                     balls, ours, printed.c_str());
        return {};
    }
    return rounds;
}

// One count: fill, warm and time the crowd, then compare it with Debian's Box2D (or only print the
// frames, or only write the world out). Prints the count's line; false when a comparison failed.
bool MeasureCount(const Options& options, int balls) {
    CrowdArena arena(balls, kPourSpeed, options.content);
    arena.FillAndWarm(options.warmup);
    const long pouredBefore = arena.Poured();
    const std::vector<double> rounds = TimeRounds(arena, options.frames, options.rounds);
    const double frameUs = MeanFrameUs(rounds, options.frames);
    const long poured = arena.Poured() - pouredBefore;
    const int awake = arena.AwakeBalls();
    const int live = arena.LiveBalls();
    b2World& world = arena.Physics().World();
    if (options.engineOnly) {
        std::printf("engine balls=%d frame_us=%.1f rounds_us=%s digest=%016" PRIx64 "\n", balls, frameUs,
                    JoinRounds(rounds).c_str(), brimful::box2d::WorldDigest(world));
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
        const std::vector<double> debianRounds =
            DebianEngineRounds(options, balls, brimful::box2d::WorldDigest(world));
        if (debianRounds.size() != rounds.size()) return false;
        const double debianUs = MeanFrameUs(debianRounds, options.frames);
        const RatioSpread speedup = RatiosOf(debianRounds, rounds);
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
        std::printf("crowd balls=%d frame_us=%.1f debian_us=%.1f speedup=%.2f spread=%.2f..%.2f step_us=%.1f "
                    "debian_step_us=%.1f step_speedup=%.2f\n",
                    balls, frameUs, debianUs, speedup.median, speedup.low, speedup.high, stepUs, debianStepUs,
                    debianStepUs / stepUs);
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

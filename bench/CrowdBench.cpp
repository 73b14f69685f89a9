// The crowd benchmark: the game's balls poured through a box of the game's walls and drawn lines at
// several ball counts. For each count it fills and warms the crowd, times whole engine frames (one
// fixed step each), then times the same number of bare Box2D steps of the same world, and prints one
// line a script can read:
//
//   crowd balls=N frame_us=<mean engine frame> debian_us=<mean Debian Box2D step> speedup=<debian/frame>
//
// Usage: brimful_crowd_bench [--balls 500,2000,4000,8000] [--frames F] [--warmup W]
//                            [--reference PROGRAM] [--keep DIR]
// After the engine frames the world is written out (in --keep, /tmp by default) and the reference
// program, linked with Debian's own Box2D, steps it as many times (--reference names another one).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "CrowdArena.h"
#include "DebianStep.h"
#include "platform/physics/PhysicsWorld2D.h"

#include <box2d/b2_world.h>

namespace {

using Clock = std::chrono::steady_clock;
using brimful::CrowdArena;

constexpr float kPourSpeed = 20.0f;

struct Options {
    std::vector<int> balls{500, 2000, 4000, 8000};
    int frames = 120;
    int warmup = 360; // the first balls reach the drain after about 250 frames
    std::string reference = BRIMFUL_BOX2D_REFERENCE;
    std::string keep = "/tmp";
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
        else {
            std::fprintf(stderr, "crowd bench: unknown option %s\n", flag.c_str());
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "crowd bench: bad value '%s' for %s\n", value, flag.c_str());
            return false;
        }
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

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) return 2;
    int status = 0;
    for (const int balls : options.balls) {
        try {
            CrowdArena arena(balls, kPourSpeed);
            arena.FillAndWarm(options.warmup);
            const long pouredBefore = arena.Poured();
            const double frameUs = TimeFrames(arena, options.frames);
            const long poured = arena.Poured() - pouredBefore;
            const int awake = arena.AwakeBalls();
            const int live = arena.LiveBalls();
            brimful::DebianStep debian(options.reference, options.keep);
            const double debianUs = debian.MeanStepUs(arena.Physics(), balls, options.frames);
            if (debianUs <= 0) {
                std::fprintf(stderr, "crowd bench: balls=%d: %s\n", balls, debian.Fault().c_str());
                status = 1;
                continue;
            }
            std::printf("crowd balls=%d frame_us=%.1f debian_us=%.1f speedup=%.2f\n", balls, frameUs,
                        debianUs, debianUs / frameUs);
            std::fflush(stdout);
            // How lively the crowd was while the frames were timed.
            std::fprintf(stderr, "  balls=%d live=%d awake=%d poured_per_frame=%.1f contacts=%d\n", balls, live,
                         awake, static_cast<double>(poured) / options.frames,
                         arena.Physics().World().GetContactCount());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "crowd bench: balls=%d: %s\n", balls, e.what());
            status = 1;
        }
    }
    return status;
}

// Measures one whole engine frame of a busy level against the bare Box2D step of the same world.
//
// Both measurements run the same alternation on one shared world: engine frames and bare steps in
// turn (frame-step, step-frame, ...). The frame benchmark reports the frames, the step benchmark the
// steps, so both see the same world states. After the runs one line per ball count sums them up, from the
// frames and steps of every alternation of both.
//
// Flags of its own: --check-allocs makes the program fail when a frame allocates; --flow prints how
// busy the world was (awake balls, balls replaced per second) to the error stream.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "RollingValley.h"
#include "support/AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;
using brimful::RollingValley;
using brimful::testing::AllocationCounter;

constexpr int kBallCounts[] = {100, 500, 2000};

struct Tally {
    // Every alternation of both benchmarks times its frame and its step, so the summary compares
    // the two over the same world states.
    double frameSeconds = 0;
    double stepSeconds = 0;
    long frames = 0;
    bool frameMeasured = false;
    bool stepMeasured = false;
    std::size_t allocations = 0;
    bool countDrifted = false;
    long awakeSum = 0;
    long awakeSamples = 0;
    long droppedBefore = -1;
    long droppedAfter = 0;
};

std::map<int, Tally> g_Tallies;
// One world at a time: the bus and the balls registry are single instances.
std::unique_ptr<RollingValley> g_Valley;

RollingValley& ValleyFor(int balls) {
    if (!g_Valley || g_Valley->Balls() != balls) {
        g_Valley.reset();
        g_Valley = std::make_unique<RollingValley>(balls);
    }
    return *g_Valley;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double TimeFrame(RollingValley& valley) {
    const Clock::time_point begin = Clock::now();
    valley.Frame();
    return Seconds(begin, Clock::now());
}

double TimeStep(RollingValley& valley) {
    const Clock::time_point begin = Clock::now();
    valley.StepWorldOnly();
    return Seconds(begin, Clock::now());
}

// Alternates engine frames and bare steps; timeFrame picks which of the two the benchmark reports.
void RunAlternation(benchmark::State& state, bool timeFrame) {
    const int balls = static_cast<int>(state.range(0));
    RollingValley& valley = ValleyFor(balls);
    Tally& tally = g_Tallies[balls];
    if (tally.droppedBefore < 0) tally.droppedBefore = valley.Dropped();
    double frameSeconds = 0;
    double stepSeconds = 0;
    long frames = 0;
    bool drifted = false;
    std::size_t allocations = 0;
    {
        const AllocationCounter counter;
        for (auto _ : state) {
            // Every other alternation runs the step first: what a frame leaves behind (balls
            // replaced at the top) falls as often into the frame's step as into the bare one.
            const bool stepFirst = (tally.frames + frames) % 2 == 1;
            double frame = 0;
            double step = 0;
            if (stepFirst) step = TimeStep(valley);
            frame = TimeFrame(valley);
            if (!stepFirst) step = TimeStep(valley);
            state.SetIterationTime(timeFrame ? frame : step);
            frameSeconds += frame;
            stepSeconds += step;
            ++frames;
            drifted |= valley.LiveBalls() != balls;
        }
        allocations = counter.Count();
    }
    tally.frameSeconds += frameSeconds;
    tally.stepSeconds += stepSeconds;
    tally.frames += frames;
    (timeFrame ? tally.frameMeasured : tally.stepMeasured) = true;
    tally.allocations += allocations;
    tally.countDrifted |= drifted;
    tally.awakeSum += valley.AwakeBalls();
    ++tally.awakeSamples;
    tally.droppedAfter = valley.Dropped();
}

void EngineFrame(benchmark::State& state) {
    RunAlternation(state, true);
}
void Box2DStep(benchmark::State& state) {
    RunAlternation(state, false);
}

// Takes out the flags that belong to this program; the rest go to the benchmark library.
bool TakeFlag(int& argc, char** argv, const char* flag) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return found;
}

} // namespace

int main(int argc, char** argv) {
    const bool checkAllocations = TakeFlag(argc, argv, "--check-allocs");
    const bool printFlow = TakeFlag(argc, argv, "--flow");
    // Frame and step of one ball count run next to each other, on the same world.
    for (const int balls : kBallCounts) {
        benchmark::RegisterBenchmark("EngineFrame", &EngineFrame)
            ->Arg(balls)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Box2DStep", &Box2DStep)
            ->Arg(balls)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_Valley.reset();

    int status = 0;
    int lines = 0;
    for (const auto& [balls, t] : g_Tallies) {
        if (!t.frameMeasured || !t.stepMeasured || t.frames == 0) continue;
        const double frameUs = t.frameSeconds / static_cast<double>(t.frames) * 1e6;
        const double stepUs = t.stepSeconds / static_cast<double>(t.frames) * 1e6;
        const double allocsPerFrame = static_cast<double>(t.allocations) / static_cast<double>(t.frames);
        std::printf("balls=%d frame_us=%.1f box2d_us=%.1f overhead=%.2f allocs_per_frame=%.3g\n", balls,
                    frameUs, stepUs, frameUs / stepUs, allocsPerFrame);
        ++lines;
        if (printFlow) {
            // Half the world's steps are engine frames; replaced balls per second of engine frames.
            const double gameSeconds = static_cast<double>(t.frames) * RollingValley::kFrame;
            std::fprintf(stderr, "balls=%d awake_mean=%.0f replaced_per_s=%.1f frames=%ld\n", balls,
                         static_cast<double>(t.awakeSum) / static_cast<double>(t.awakeSamples),
                         static_cast<double>(t.droppedAfter - t.droppedBefore) / gameSeconds, t.frames);
        }
        if (t.countDrifted) {
            std::fprintf(stderr, "balls=%d: the live ball count left its target during the measurement\n",
                         balls);
            status = 1;
        }
        if (checkAllocations && t.allocations > 0) {
            std::fprintf(stderr, "balls=%d: %zu heap allocations in %ld frames\n", balls, t.allocations,
                         t.frames);
            status = 1;
        }
    }
    if (lines == 0) {
        std::fprintf(stderr, "no ball count had both its frame and its step measured\n");
        status = 1;
    }
    std::fflush(stdout);
    return status;
}

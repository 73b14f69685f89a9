/*
 * Gives the mean time of a physics step in microseconds. With an empty program path the given
 * world itself is stepped and timed in this process, so it has moved on afterwards. With a path
 * set the call returns 0 and leaves the reason in the fault text. Each measurement clears that
 * text first.
 */
#include "DebianStep.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>
#include <string>

#include "platform/physics/PhysicsWorld2D.h"

extern char** environ;

namespace brimful {

namespace {
constexpr float kStep = 1.0f / 60.0f;

// Runs a program with its arguments (no shell between) and returns what it printed; false when it
// could not start or did not exit with 0.
[[maybe_unused]] bool Run(const std::vector<std::string>& args, std::string& out) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before the read loop, or read would never reach the
    // end of the output.
    close(pipeEnds[1]);
    if (started != 0) {
        close(pipeEnds[0]);
        return false;
    }
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    // Waited for only once the pipe is drained: a child with more output than the pipe holds would
    // block on its write and never exit.
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

double DebianStep::MeanStepUs(PhysicsWorld2D& physics, int balls, int steps) {
    m_Fault.clear();
    return m_Program.empty() ? InPlace(physics, steps) : ByReference(physics, balls, steps);
}

double DebianStep::InPlace(PhysicsWorld2D& physics, int steps) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    for (int i = 0; i < steps; ++i) physics.StepWorldOnly(kStep);
    // steps must be above 0, since it divides: 600 steps in 0.03 s give 0.03 / 600 * 1e6 = 50 us.
    return std::chrono::duration<double>(Clock::now() - begin).count() / steps * 1e6;
}

double DebianStep::ByReference(PhysicsWorld2D& physics, int balls, int steps) {
    (void)physics;
    (void)balls;
    (void)steps;
    m_Fault = "this build cannot write a world for the reference program";
    return 0;
}

} // namespace brimful

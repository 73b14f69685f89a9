/*
 * Measures a physics world outside the game's process. The world goes to a text file, a child
 * program loads and steps it, and the mean is parsed from the child's captured standard output. A
 * failed write, failed run or missing number leaves its reason in m_Fault, which each measurement
 * clears first.
 */
#include "BareStep.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CrowdWorldFile.h"

extern char** environ;

namespace brimful {

bool RunProgram(const std::vector<std::string>& args, std::string& out) {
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
    // The parent's write end must go before reading, or read would never see end of file.
    close(pipeEnds[1]);
    if (started != 0) {
        close(pipeEnds[0]);
        return false;
    }
    char buffer[512];
    ssize_t got = 0;
    // Drained before waitpid, since a child blocked on a full pipe would never exit.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    // Death by a signal counts as failure too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double NumberAfter(const std::string& text, const char* name) {
    const std::size_t at = text.find(name);
    // Takes the first match: "step_us=41.5 x" gives 41.5, as strtod stops at the space.
    return at == std::string::npos ? 0 : std::strtod(text.c_str() + at + std::strlen(name), nullptr);
}

double BareStep::MeanStepUs(PhysicsWorld2D& physics, int balls, int steps) {
    m_Fault.clear();
    const std::string file = WriteCrowdWorld(physics, m_Folder, balls);
    if (file.empty()) {
        m_Fault = "cannot write the world for " + std::to_string(balls) + " balls in " + m_Folder;
        return 0;
    }
    std::string printed;
    if (!RunProgram({m_Program, "--load", file, "--frames", std::to_string(steps)}, printed)) {
        m_Fault = m_Program + " failed on " + file;
        return 0;
    }
    const double us = NumberAfter(printed, "step_us=");
    if (us <= 0) m_Fault = m_Program + " printed no step time: " + printed;
    return us;
}

} // namespace brimful

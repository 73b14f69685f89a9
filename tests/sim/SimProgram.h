#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimful::testing {

// brimful-sim run as a user or a script runs it: its own process, its output read through pipes,
// stopped (by its own id) when a test's time for it runs out.
class SimProgram {
public:
    struct Ended {
        int status = -1; // the exit status; -1 when it was stopped or died of a signal
        bool timedOut = false;
        std::string out, err;
    };

    // Starts the program with `args`; `env` entries ("NAME=value") are added to the environment.
    // `program` replaces the simulator (a wrapper such as "unshare") when given.
    explicit SimProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                        const std::vector<std::string>& program = {BRIMFUL_SIM_PROGRAM}) {
        int out[2], err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
        m_Pid = fork();
        if (m_Pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<std::string> all = program;
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        m_Out = out[0];
        m_Err = err[0];
    }
    ~SimProgram() {
        Stop();
        if (m_Out >= 0) close(m_Out);
        if (m_Err >= 0) close(m_Err);
    }
    SimProgram(const SimProgram&) = delete;
    SimProgram& operator=(const SimProgram&) = delete;

    pid_t Pid() const { return m_Pid; }

    // The first line of standard output, read within `seconds`; empty when none came.
    std::string FirstLine(double seconds) {
        const auto deadline = Clock::now() + Seconds(seconds);
        while (m_Ended.out.find('\n') == std::string::npos && Clock::now() < deadline)
            if (!ReadSome(deadline)) break;
        const std::size_t end = m_Ended.out.find('\n');
        return end == std::string::npos ? std::string() : m_Ended.out.substr(0, end);
    }

    // Reads all output until the program ends, for at most `seconds`; then stops it.
    Ended Finish(double seconds) {
        const auto deadline = Clock::now() + Seconds(seconds);
        while ((m_Out >= 0 || m_Err >= 0) && Clock::now() < deadline)
            if (!ReadSome(deadline)) break;
        m_Ended.timedOut = m_Out >= 0 || m_Err >= 0;
        Stop();
        return m_Ended;
    }

    // Kills the program (by its id) and reaps it.
    void Stop() {
        if (m_Pid <= 0) return;
        int status = 0;
        if (waitpid(m_Pid, &status, WNOHANG) == 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, &status, 0);
        }
        m_Ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_Pid = -1;
    }

private:
    using Clock = std::chrono::steady_clock;
    static std::chrono::steady_clock::duration Seconds(double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    }

    // False when nothing more can come before the deadline.
    bool ReadSome(Clock::time_point deadline) {
        pollfd fds[2] = {{m_Out, POLLIN, 0}, {m_Err, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        if (poll(fds, 2, static_cast<int>(left.count())) <= 0) return errno == EINTR;
        char buffer[4096];
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || fds[k].revents == 0) continue;
            const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            int& fd = k == 0 ? m_Out : m_Err;
            if (n > 0)
                (k == 0 ? m_Ended.out : m_Ended.err).append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) {
                close(fd);
                fd = -1;
            }
        }
        return true;
    }

    pid_t m_Pid = -1;
    int m_Out = -1, m_Err = -1;
    Ended m_Ended;
};

// Runs the program to its end (at most `seconds`).
inline SimProgram::Ended RunSim(const std::vector<std::string>& args, double seconds = 60,
                                const std::vector<std::string>& env = {}) {
    SimProgram program(args, env);
    return program.Finish(seconds);
}

} // namespace brimful::testing

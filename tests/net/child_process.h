#pragma once
// Any program body a test forks, run for real in a child process: its
// console goes into a log the test reads while the child runs.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Held by every log reader while it appends (and so allocates) and by a
// fork: a child forked while another thread of this process is inside the
// allocator inherits the allocator's lock held, and under the sanitizers its
// first allocation then waits for ever.
inline std::mutex& fork_guard() {
    static std::mutex guard;
    return guard;
}

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_reader.joinable()) _reader.join();
    }

    // Forks; the child runs `body` with its console in the log and exits
    // with what it returns.
    bool spawn(const std::function<int()>& body) {
        int log_pipe[2];
        if (::pipe2(log_pipe, O_CLOEXEC) != 0) return false;
        // Nothing of this process's buffered output may reach the child.
        std::fflush(nullptr);
        {
            std::lock_guard<std::mutex> quiet(fork_guard());
            _pid = ::fork();
        }
        if (_pid < 0) return false;
        if (_pid == 0) {
            ::dup2(log_pipe[1], 1);
            ::dup2(log_pipe[1], 2);
            std::setvbuf(stdout, nullptr, _IOLBF, 0);
            ::_exit(body());
        }
        ::close(log_pipe[1]);
        const int log_fd = log_pipe[0];
        // The reader is past its own start-up (which allocates) before this
        // returns, so the next fork never meets it there.
        std::atomic<bool> running{false};
        _reader = std::thread([this, log_fd, &running] {
            running = true;
            char buf[4096];
            ssize_t n;
            while ((n = ::read(log_fd, buf, sizeof buf)) > 0) {
                std::scoped_lock lock(fork_guard(), _m);
                _log.append(buf, size_t(n));
            }
            ::close(log_fd);
        });
        while (!running) std::this_thread::yield();
        return true;
    }

    bool wait_for(const std::string& text, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (log().find(text) != std::string::npos) return true;
            if (exited()) return log().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string log() {
        std::lock_guard<std::mutex> lock(_m);
        return _log;
    }

    // The child has ended (its code is in exit_code()).
    bool exited() {
        if (_pid <= 0) return true;
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) != _pid) return false;
        _pid = -1;
        _code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (_reader.joinable()) _reader.join();
        return true;
    }
    // -1 when it was killed or crashed, or runs on.
    int exit_code() const { return _code; }
    pid_t pid() const { return _pid; }

    // Ends the child at once, as a power cut would: no last save.
    void kill_hard() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
        if (_reader.joinable()) _reader.join();
    }

    // The exit code after SIGTERM, -1 when it had to be killed or crashed.
    int stop() {
        if (_pid > 0) ::kill(_pid, SIGTERM);
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end) {
            if (exited()) return _code;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    // The most memory the child has held at once, in KiB.
    long peak_kib() const {
        std::ifstream in("/proc/" + std::to_string(_pid) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
        return -1;
    }

private:
    pid_t _pid = -1;
    int _code = -1;
    std::thread _reader;
    std::mutex _m;
    std::string _log;
};

#pragma once
// The dedicated server as it runs for real (run_server: its loop, its signal
// handling, its world file and ENet) in a forked child listening on
// 127.0.0.1 only, on a port the system chose, with its log captured.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/enet_transport.h"
#include "net/net.h"
#include "net/server_main.h"

class ServerChild {
public:
    using Clock = std::chrono::steady_clock;

    ServerChild() = default;
    ServerChild(const ServerChild&) = delete;
    ServerChild& operator=(const ServerChild&) = delete;
    ~ServerChild() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_reader.joinable()) _reader.join();
    }

    // Forks the server with a world file in `dir`; false when it did not
    // come up within a few seconds.
    bool start(const std::filesystem::path& dir) {
        int log_pipe[2], port_pipe[2];
        if (::pipe2(log_pipe, O_CLOEXEC) != 0 || ::pipe2(port_pipe, O_CLOEXEC) != 0) return false;
        std::fflush(nullptr);
        _pid = ::fork();
        if (_pid < 0) return false;
        if (_pid == 0) {
            ::dup2(log_pipe[1], 1);
            ::dup2(log_pipe[1], 2);
            std::setvbuf(stdout, nullptr, _IOLBF, 0);
            Net::Config config;
            config.args = {"--server", "--world=" + (dir / "w.json").string()};
            config.user_dir = dir;
            const int port_fd = port_pipe[1];
            config.listen = [port_fd](int) -> std::unique_ptr<engine::NetTransport> {
                auto t = engine::EnetTransport::listen_on("127.0.0.1", 0, Net::MAX_PLAYERS);
                if (t) ::dprintf(port_fd, "%d\n", t->bound_port());
                return t;
            };
            ::_exit(run_server(std::move(config)));
        }
        ::close(log_pipe[1]);
        ::close(port_pipe[1]);
        const int log_fd = log_pipe[0];
        _reader = std::thread([this, log_fd] {
            char buf[4096];
            ssize_t n;
            while ((n = ::read(log_fd, buf, sizeof buf)) > 0) {
                std::lock_guard<std::mutex> lock(_m);
                _log.append(buf, size_t(n));
            }
            ::close(log_fd);
        });
        pollfd p{port_pipe[0], POLLIN, 0};
        char text[16] = {};
        if (::poll(&p, 1, 20000) == 1 && ::read(port_pipe[0], text, sizeof text - 1) > 0) port = std::atoi(text);
        ::close(port_pipe[0]);
        return port > 0 && wait_for("[server] Lumivarden", 20.0);
    }

    bool wait_for(const std::string& text, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string log() {
        std::lock_guard<std::mutex> lock(_m);
        return _log;
    }

    // The exit code after SIGTERM, -1 when it had to be killed or crashed.
    int stop() {
        ::kill(_pid, SIGTERM);
        const auto end = Clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (Clock::now() < end) {
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                if (_reader.joinable()) _reader.join();
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    int port = 0;

private:
    pid_t _pid = -1;
    std::thread _reader;
    std::mutex _m;
    std::string _log;
};

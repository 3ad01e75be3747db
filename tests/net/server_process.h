#pragma once
// Programs of the game run for real in child processes: the dedicated server
// (run_server: its loop, its signal handling, its world file and ENet)
// listening on 127.0.0.1 only, and any other program body a test forks. The
// child's console goes into a log the test reads while the child runs.
#include <fcntl.h>
#include <poll.h>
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

#include "engine/net/enet_transport.h"
#include "net/child_process.h"
#include "net/net.h"
#include "net/server_main.h"

class ServerProcess : public ChildProcess {
public:
    // Forks the server on a free port; `in_child` runs in the child before it boots.
    bool start(const std::filesystem::path& dir, std::vector<std::string> args, const std::function<void()>& in_child = {},
               int max_players = Net::MAX_PLAYERS) {
        int port_pipe[2];
        if (::pipe2(port_pipe, O_CLOEXEC) != 0) return false;
        const int port_fd = port_pipe[1];
        const bool spawned = spawn([&]() -> int {
            if (in_child) in_child();
            Net::Config config;
            config.args = std::move(args);
            config.user_dir = dir;
            config.max_players = max_players;
            config.admin_port = admin_port;
            if (tune) tune(config);
            config.listen = [port_fd, max_players](int) -> std::unique_ptr<engine::NetTransport> {
                auto t = engine::EnetTransport::listen_on("127.0.0.1", 0, max_players);
                if (t) ::dprintf(port_fd, "%d\n", t->bound_port());
                return t;
            };
            return run_server(std::move(config));
        });
        ::close(port_pipe[1]);
        if (!spawned) {
            ::close(port_pipe[0]);
            return false;
        }
        pollfd p{port_pipe[0], POLLIN, 0};
        char text[16] = {};
        if (::poll(&p, 1, 20000) == 1) {
            const ssize_t got = ::read(port_pipe[0], text, sizeof text - 1);
            if (got > 0) port = std::atoi(text);
        }
        ::close(port_pipe[0]);
        return port > 0 && wait_for("[server] Lumivarden", 20.0);
    }

    int port = 0;
    // The admin page's port on 127.0.0.1 for this child (each test its own).
    int admin_port = Net::ADMIN_PORT;
    // Set before start: changes the child's config past the usual fields
    // (its block view, a rig's placement).
    std::function<void(Net::Config&)> tune;
};

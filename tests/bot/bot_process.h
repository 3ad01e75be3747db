#pragma once
// The bot program in a child process of its own: `run_bot` with the given
// options, its user folder `home` (made when missing).
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/bot_run.h"
#include "net/server_process.h"

struct BotProcess : ChildProcess {
    bool start(const std::filesystem::path& home, std::vector<std::string> args) {
        std::filesystem::create_directories(home);
        return spawn([home, args] {
            ::setenv("LUMIVARDEN_USER_DIR", home.c_str(), 1);
            return run_bot(args);
        });
    }
    // The exit code once the process ends within `seconds`; -2 when it runs on.
    int wait_exit(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (exited()) return exit_code();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -2;
    }
};

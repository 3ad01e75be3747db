#pragma once
// The real lumivarden-talk program in a child process, as bots meet it: its
// own user data folder, a port of the tests' own, its console kept for the
// test to read.
#include <string_view>

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "net/child_process.h"

class TalkProgram : public ChildProcess {
public:
    // Starts the program with `args` and the user data folder `user_dir`.
    bool start(const std::vector<std::string>& args, const std::filesystem::path& user_dir) {
        std::vector<std::string> argv_s = {LV_TALK_PROGRAM};
        argv_s.insert(argv_s.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argv_s) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The test's own environment (sanitizer options among it) with the
        // user data folder of its own.
        std::vector<std::string> env_s = {"LUMIVARDEN_USER_DIR=" + user_dir.string()};
        for (char** e = environ; *e; ++e)
            if (!std::string_view(*e).starts_with("LUMIVARDEN_USER_DIR=")) env_s.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env_s) envp.push_back(e.data());
        envp.push_back(nullptr);
        // Only calls that are safe after a fork in the child: everything was made above.
        return spawn([&argv, &envp] {
            ::execve(argv[0], argv.data(), envp.data());
            return 127;
        });
    }

    // Waits until this program took the port and /health answers there;
    // false when it ended (a taken port) or did not come up in time.
    bool wait_up(int port, double seconds = 10.0) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        const std::string took = "слушаю 127.0.0.1:" + std::to_string(port);
        while (Clock::now() < end && !exited() && log().find(took) == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (Clock::now() < end && !exited()) {
            httplib::Client cli("127.0.0.1", port);
            cli.set_connection_timeout(0, 200000);
            if (auto r = cli.Get("/health"); r && r->status == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The exit code once ended by itself within `seconds`; -2 when it runs on.
    int wait_exit(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (exited()) return exit_code();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -2;
    }

    long resident_kib() const {
        FILE* f = std::fopen(("/proc/" + std::to_string(pid()) + "/status").c_str(), "r");
        if (!f) return -1;
        char line[256];
        long kib = -1;
        while (std::fgets(line, sizeof line, f))
            if (std::string_view(line).starts_with("VmRSS:")) kib = std::atol(line + 6);
        std::fclose(f);
        return kib;
    }
};

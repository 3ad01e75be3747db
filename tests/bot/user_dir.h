#pragma once
// A bot test's user folder: a fresh directory of its own. A folder named by
// the process id alone is found again once the system's ids wrap round in a
// long run, and a bot still writes its files (relations, memory, home) as
// the scene goes down after the fixture's clean-up, so a later test could
// start with another's house or friendships.
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

inline std::filesystem::path fresh_user_dir(const std::string& tag) {
    std::string name = (std::filesystem::temp_directory_path() / ("lv_" + tag + "_XXXXXX")).string();
    if (::mkdtemp(name.data())) return name;
    // No temp folder to make one in: a name no other test of this run takes.
    static std::atomic<int> n{0};
    return std::filesystem::temp_directory_path() /
           ("lv_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
}

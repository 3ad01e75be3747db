/*
 * Names copies of the world file by a local time stamp and writes them by reading the source whole
 * and handing the text to the private atomic writer.
 */
#include "net/world_copy.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "net/private_file.h"

std::string WorldCopy::stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H-%M-%S", &local);
    return buf;
}

// With stamp S, "world.json" becomes "world-до-вайпа-S.json" and "world" gets the same ending
// added.
std::filesystem::path WorldCopy::wipe_copy_path(const std::filesystem::path& world, const std::string& stamp) {
    const std::string with = "-до-вайпа-" + stamp + ".json";
    std::string name = world.filename().string();
    std::string out;
    bool replaced = false;
    for (size_t at = 0;;) {
        const size_t hit = name.find(".json", at);
        if (hit == std::string::npos) {
            out += name.substr(at);
            break;
        }
        out += name.substr(at, hit - at) + with;
        // Steps over the five characters of ".json". The search runs in the old name, not in
        // `out`, so the ".json" just inserted is not found again.
        at = hit + 5;
        replaced = true;
    }
    if (!replaced) out += with;
    return world.parent_path() / out;
}

std::filesystem::path WorldCopy::backup_path(const std::filesystem::path& dir, const std::string& stamp) {
    return dir / ("server_world-copy-" + stamp + ".json");
}

WorldCopy::Result WorldCopy::copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return Result::NO_SOURCE;
    std::ostringstream text;
    // An empty source gives an empty text and so an empty copy.
    text << in.rdbuf();
    if (in.bad()) return Result::NO_SOURCE;
    return write_private_file_atomic(to, text.str()) ? Result::COPIED : Result::WRITE_FAILED;
}

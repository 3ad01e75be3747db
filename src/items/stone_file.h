#pragma once
// The beach stone file of an online player: for every stone region in which
// a stone was laid from this device, the Unix time of its last stone, so
// that the half-hour wait holds across restarts. One compact JSON object,
// written whole and atomically; nothing is ever removed from it.
#include <filesystem>
#include <map>
#include <string>

class StoneFile {
public:
    static constexpr const char* NAME = "net_stones.json";

    // Sets each key of the file's object in `regions` to its number. A
    // missing, unreadable or malformed file changes nothing; entries that
    // are not finite numbers are skipped, and a time in the future counts
    // as `now` (a clock set back must not hold stones off for years).
    static void load(const std::filesystem::path& path, std::map<std::string, double>& regions, double now);
    // False when the file could not be written (the old one then stays).
    static bool save(const std::filesystem::path& path, const std::map<std::string, double>& regions);
};

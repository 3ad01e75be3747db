#pragma once
// The landing spots file: per world (its spots key) and per planet, where a
// ship last launched or touched down, in the coordinates of that planet.
// {"<key>": {"<planet>": [x, y, z], ...}, ...}; each key's entry is replaced
// whole when written, the others stay. Written atomically, so a crash never
// loses the other worlds' spots.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <glm/vec3.hpp>

class ShipSpots {
public:
    static constexpr const char* FILE_NAME = "ship_spots.json";
    // A spot farther than this from the planet's centre is no spot on it.
    static constexpr double MAX_RADIUS = 6000.0;

    using Spots = std::map<int, glm::dvec3>;

    // "net_<host>_<account>" online, else "sp_" and the save slot's name.
    static std::string key_online(const std::string& host, int64_t account);
    static std::string key_offline(const std::string& slot);

    // The key's spots; a missing, unreadable or non-object file gives none,
    // and values that are not three finite numbers near the planet, or keys
    // that are not planet indices, are skipped.
    static Spots read(const std::filesystem::path& file, const std::string& key);
    // Replaces the key's entry; false when the file could not be written.
    static bool write(const std::filesystem::path& file, const std::string& key, const Spots& spots);
};

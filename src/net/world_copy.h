#pragma once
// Copies of the server's world file: the one a wipe leaves behind and the
// one an operator asks for. The copy holds the accounts' key hashes, so it
// is written owner-only, like the world file itself.
#include <ctime>
#include <filesystem>
#include <string>

class WorldCopy {
public:
    enum class Result { COPIED, NO_SOURCE, WRITE_FAILED };

    // The local date and time as year-month-dayThh-mm-ss (the ISO form with
    // every ":" a "-", so the name is valid everywhere).
    static std::string stamp(std::time_t when);
    // Where a wipe puts the old world: every ".json" of the file's name
    // replaced by "-до-вайпа-<stamp>.json"; a name without ".json" gets it
    // appended, so the copy never lands on the world file itself.
    static std::filesystem::path wipe_copy_path(const std::filesystem::path& world, const std::string& stamp);
    // The operator's copy: server_world-copy-<stamp>.json in `dir`.
    static std::filesystem::path backup_path(const std::filesystem::path& dir, const std::string& stamp);
    // The whole file, byte for byte.
    static Result copy(const std::filesystem::path& from, const std::filesystem::path& to);
};

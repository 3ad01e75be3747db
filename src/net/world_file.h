#pragma once
// The server world file: one JSON object of sections, read once at start-up
// and written whole. Object keys that are numbers in memory are decimal text.
// Loading takes what it can: an entry of the wrong shape is skipped, never
// fatal. A file that exists but cannot be read as a JSON object is moved
// aside (its name gets "-broken-" and a time stamp) so that no later save
// overwrites what an operator may still rescue.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/files/json_file.h"
#include "net/server_world.h"

class WorldFile {
public:
    static constexpr const char* FILE_NAME = "server_world.json";

    // Stuck: unreadable and could not be moved aside; the caller must not
    // write over it.
    enum class Read { Loaded, Missing, Broken, Stuck };
    static Read read(const std::filesystem::path& path, ServerWorld& out);
    // Atomic, owner-only (the file holds the account key hashes).
    static bool save(const std::filesystem::path& path, const ServerWorld& world);

    // What an autosave hands its worker, taken on the tick: the tables as
    // they stand. The large ones share their blocks and pages with `live`
    // (a later write to `live` copies what it touches first), so the cost is
    // pointers, not rows; each edit journal comes without its chunk lists.
    // `live` is the same world again when this returns.
    static std::shared_ptr<const ServerWorld> snapshot(ServerWorld& live);

    static engine::Json to_json(const ServerWorld& world);
    static ServerWorld from_json(const engine::Json& doc);

    // "<stem>-broken-<YYYY-MM-DDTHH-MM-SS>.json" beside the file, not yet taken.
    static std::filesystem::path broken_name(const std::filesystem::path& path);
};

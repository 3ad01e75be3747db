#pragma once
// The cave age file: one JSON object shared by every world on the device,
// a member per world key holding that world's journal. A write reads the
// file again and replaces only its own member, so worlds never lose each
// other's entries; the new text goes to a temporary file that is renamed
// over the old, so a crash or a full disk never leaves half a file.
#include <filesystem>
#include <string>
#include <string_view>

#include "houses/cave_journal.h"

class CaveAgeFile {
public:
    static constexpr std::string_view NAME = "cave_age.json";

    // The world's member read into the journal; a missing file, text that is
    // not JSON or a top level or member that is not an object reads nothing.
    static void load(const std::filesystem::path& path, std::string_view world_key, CaveJournal& into);
    // Read-merge-write of one world's member (to_json of its journal). False
    // when the file could not be written; the old file then stays whole.
    // Quiet: the caller decides what to log. Safe on a worker thread.
    static bool save(const std::filesystem::path& path, std::string_view world_key, const engine::Json& member);
    // The atomic write under save: false on any failure, nothing logged.
    static bool write_whole(const std::filesystem::path& path, std::string_view bytes);
    // Where write_whole puts the new text before the rename: beside the file,
    // named for this process.
    static std::filesystem::path temp_path(const std::filesystem::path& path);
};

#pragma once
// Whole-file JSON documents. Reading never throws: a missing or malformed file
// gives the caller's default (a malformed one with a warning). Writing goes to
// a temporary file that is renamed into place, so a crash mid-write never
// leaves a torn file.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

// The parsed document, or nullopt when the file is missing or malformed.
std::optional<Json> read_json_file(const std::filesystem::path& path);
// The parsed document, or `fallback` when missing or malformed.
Json read_json_file_or(const std::filesystem::path& path, const Json& fallback);
// The parsed text, or nullopt (no warning: the caller knows where it came from).
std::optional<Json> parse_json(std::string_view text);

// Who may read a written file: everyone (0644), or its owner only (0600) for
// files that hold secrets such as account keys — from the first byte on.
enum class FileAccess { Shared, OwnerOnly };

// indent < 0 writes compact JSON. False (with a warning) when the file could
// not be written; the previous file then stays as it was.
bool write_json_file(const std::filesystem::path& path, const Json& doc, int indent = -1,
                     FileAccess access = FileAccess::Shared);
// The same for plain bytes.
bool write_file_atomic(const std::filesystem::path& path, std::string_view bytes,
                       FileAccess access = FileAccess::Shared);
std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace engine

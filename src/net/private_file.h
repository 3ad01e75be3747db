#pragma once
// Files that hold account keys: written like engine::write_file_atomic (a
// temporary file, flushed, renamed over the old one) but readable and
// writable by the owner only from the first byte on.
#include <filesystem>
#include <string_view>

#include "engine/files/json_file.h"

bool write_private_file_atomic(const std::filesystem::path& path, std::string_view bytes);
bool write_private_json(const std::filesystem::path& path, const engine::Json& doc);

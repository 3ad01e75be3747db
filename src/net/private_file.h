#pragma once
// Files that hold account keys: written atomically and readable and writable
// by their owner only, from the first byte on.
#include <filesystem>
#include <string_view>

#include "engine/files/json_file.h"

bool write_private_file_atomic(const std::filesystem::path& path, std::string_view bytes);
bool write_private_json(const std::filesystem::path& path, const engine::Json& doc);

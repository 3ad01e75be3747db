/*
 * Thin wrappers over the engine's atomic byte writer and its JSON writer that fix the access to
 * owner-only.
 */
#include "net/private_file.h"

bool write_private_file_atomic(const std::filesystem::path& path, std::string_view bytes) {
    return engine::write_file_atomic(path, bytes, engine::FileAccess::OwnerOnly);
}

bool write_private_json(const std::filesystem::path& path, const engine::Json& doc) {
    return engine::write_json_file(path, doc, -1, engine::FileAccess::OwnerOnly);
}

/*
 * Works out where user data is kept and where the assets are, with environment variables taking
 * precedence over defaults. Both folders are resolved anew on each call, so a changed variable
 * takes effect at once; user_data_dir also creates its folder. user_path and resource_path append
 * a UTF-8 relative name to them.
 */
#include "engine/files/user_paths.h"

#include <atomic>
#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

fs::path env_path(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to nothing counts as unset.
    return (v && *v) ? fs::path(v) : fs::path();
}

fs::path program_dir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace

fs::path path_from_utf8(std::string_view utf8) {
    // The char8_t type tells fs::path the encoding; a plain char string would be taken in the
    // platform's native one.
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string path_to_utf8(const fs::path& path) {
    const std::u8string s = path.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

fs::path user_data_dir() {
    fs::path dir = env_path("LUMIVARDEN_USER_DIR");
    if (dir.empty()) {
        fs::path base = env_path("XDG_DATA_HOME");
        if (base.empty()) {
            const fs::path home = env_path("HOME");
            base = home.empty() ? fs::path(".") : home / ".local" / "share";
        }
        dir = base / "lumivarden";
    }
    std::error_code ec;
    // A folder that already exists is no error, and after a failure the path is returned all the
    // same.
    fs::create_directories(dir, ec);
    if (ec) log_warn(strf("[files] cannot create user folder %s: %s", dir.c_str(), ec.message().c_str()));
    return dir;
}

fs::path user_path(std::string_view relative) { return user_data_dir() / path_from_utf8(relative); }

fs::path resource_dir() {
    fs::path dir = env_path("LUMIVARDEN_ASSETS");
    std::error_code ec;
    if (dir.empty()) {
        const fs::path beside = program_dir() / "assets";
        dir = fs::is_directory(beside, ec) ? beside : fs::path("assets");
    }
    static std::atomic<bool> warned{false};
    // The exchange lets a single caller log this, however many threads ask at once.
    if (!fs::is_directory(dir, ec) && !warned.exchange(true))
        log_warn(strf("[files] resource folder %s is missing; running without assets", dir.c_str()));
    return dir;
}

fs::path resource_path(std::string_view relative) { return resource_dir() / path_from_utf8(relative); }

}  // namespace engine

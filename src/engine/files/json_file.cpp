#include "engine/files/json_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<Json> parse_json(std::string_view text) {
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

std::optional<Json> read_json_file(const fs::path& path) {
    const std::optional<std::string> text = read_file(path);
    if (!text) return std::nullopt;
    std::optional<Json> doc = parse_json(*text);
    if (!doc) log_warn(strf("[files] %s is not valid JSON; using defaults", path.c_str()));
    return doc;
}

Json read_json_file_or(const fs::path& path, const Json& fallback) {
    std::optional<Json> doc = read_json_file(path);
    return doc ? std::move(*doc) : fallback;
}

bool write_file_atomic(const fs::path& path, std::string_view bytes, FileAccess access) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp";
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
    // Several processes (bots on one machine) and threads write the same
    // files: the temporary name is shared, so a write holds the folder's lock
    // from clearing it to the rename, or one writer could move another's
    // half-written file into place. The lock goes with the descriptor.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0)
        while (::flock(dfd, LOCK_EX) != 0 && errno == EINTR) {
        }
    struct DirGuard {
        int fd;
        ~DirGuard() {
            if (fd >= 0) ::close(fd);
        }
    } guard{dfd};
    // Whatever sits under the temporary name (a file torn by a crash, or a
    // link planted to make us write through it) is removed, never opened: the
    // file is made new, and creation fails rather than follow a link that
    // reappears in between.
    // A refusal here is most often about the folder (a read-only disk, no
    // right to change it), so the log says what the system said.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        log_warn(strf("[files] cannot write %s: %s (clearing %s)", path.c_str(), std::strerror(errno), tmp.c_str()));
        return false;
    }
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        log_warn(strf("[files] cannot write %s: %s", tmp.c_str(), std::strerror(errno)));
        return false;
    }
    // The rights asked for, whatever the umask. `err` keeps the first failure
    // for the log: a full disk and a read-only one read differently.
    int err = ::fchmod(fd, mode) == 0 ? 0 : errno;
    size_t done = 0;
    while (!err && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += size_t(n);
    }
    // Flush to disk before the rename, or a power cut could leave an empty file
    // under the final name.
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err) {
        fs::rename(tmp, path, ec);
        if (ec) err = ec.value();
    }
    if (err) {
        log_warn(strf("[files] writing %s failed (%s); the old file is kept", path.c_str(), std::strerror(err)));
        fs::remove(tmp, ec);
        return false;
    }
    // Make the rename itself durable.
    if (dfd >= 0) ::fsync(dfd);
    return true;
}

bool write_json_file(const fs::path& path, const Json& doc, int indent, FileAccess access) {
    // Replace invalid UTF-8 instead of throwing: a stray byte in a player's
    // name must not cost the whole save.
    const std::string text = doc.dump(indent, ' ', false, Json::error_handler_t::replace);
    return write_file_atomic(path, text, access);
}

}  // namespace engine

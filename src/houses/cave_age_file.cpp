#include "houses/cave_age_file.h"

#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Two worlds of one process (a scene leaving while the next enters) write
// the same file: each read-merge-write runs whole under this lock.
std::mutex& file_lock() {
    static std::mutex m;
    return m;
}

// Bots and players of one device share the user folder, so several
// processes write this file too: a lock file beside it holds them off each
// other for the read-merge-write, so no process drops another's member.
class ProcessLock {
public:
    explicit ProcessLock(const std::filesystem::path& path) {
        std::filesystem::path lock = path;
        lock += ".lock";
        _fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (_fd >= 0) ::flock(_fd, LOCK_EX);
    }
    ~ProcessLock() {
        if (_fd >= 0) ::close(_fd);
    }
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

private:
    int _fd = -1;
};

}  // namespace

void CaveAgeFile::load(const std::filesystem::path& path, std::string_view world_key, CaveJournal& into) {
    const std::optional<std::string> text = engine::read_file(path);
    if (!text) return;
    const std::optional<engine::Json> doc = engine::parse_json(*text);
    if (!doc || !doc->is_object()) return;
    auto it = doc->find(std::string(world_key));
    if (it == doc->end() || !it->is_object()) return;
    into.load_json(*it);
}

bool CaveAgeFile::save(const std::filesystem::path& path, std::string_view world_key, const engine::Json& member) {
    std::lock_guard lock(file_lock());
    const ProcessLock others(path);
    engine::Json doc = engine::Json::object();
    if (const std::optional<std::string> text = engine::read_file(path)) {
        std::optional<engine::Json> old = engine::parse_json(*text);
        if (old && old->is_object()) doc = std::move(*old);
    }
    doc[std::string(world_key)] = member;
    return write_whole(path, doc.dump());
}

bool CaveAgeFile::write_whole(const std::filesystem::path& path, std::string_view bytes) {
    // A temporary name of this process's own: another process's write
    // never truncates or renames away the file this one is filling.
    std::filesystem::path tmp = temp_path(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    // Flushed before the rename: a full disk shows here, not later as an
    // empty file under the real name.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

std::filesystem::path CaveAgeFile::temp_path(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    tmp += ".tmp." + std::to_string(::getpid());
    return tmp;
}

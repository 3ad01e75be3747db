/*
 * Collects the admin page's three secrets, walking one table of rows so that the file, the
 * environment and the arguments fill the same fields. A named secrets file is loaded first, and an
 * unusable one ends the work with an error. After that each secret is settled separately, so they
 * may come from different sources. An empty value in the file or the environment counts as absent,
 * and the search goes on.
 */
#include "net/admin_secrets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"

namespace {

struct Row {
    std::string_view option;  // the command-line option and the file's name for it
    std::string_view file_name;
    const char* env;
    std::string AdminPage::Secrets::*field;
};
const Row ROWS[] = {
    {"--admin-pass=", "admin-pass", AdminSecrets::ENV_PASS, &AdminPage::Secrets::pass},
    {"--wipe-key=", "wipe-key", AdminSecrets::ENV_WIPE, &AdminPage::Secrets::wipe_key},
    {"--site-key=", "site-key", AdminSecrets::ENV_SITE, &AdminPage::Secrets::site_key},
};

// A secrets file is small; anything larger is not one.
constexpr size_t FILE_MAX = 64 * 1024;

}  // namespace

std::optional<std::string> AdminSecrets::process_env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

std::optional<AdminPage::Secrets> AdminSecrets::read_file(const std::string& path, std::string& why) {
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link, so the
    // checks below judge the named file itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        why = "не открывается";
        return std::nullopt;
    }
    struct stat st {};
    // Checked on the open file, so it cannot be swapped between check and read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "не обычный файл";
        return std::nullopt;
    }
    // Any group or other permission bit refuses the file: 0600 and 0400 pass, 0640 does not. The
    // owner must be the effective user of this process.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        ::close(fd);
        why = "доступен не только владельцу (нужно chmod 600)";
        return std::nullopt;
    }
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) {
        text.append(buf, size_t(n));
        if (text.size() > FILE_MAX) break;
    }
    ::close(fd);
    if (text.size() > FILE_MAX) {
        why = "слишком велик";
        return std::nullopt;
    }
    AdminPage::Secrets s;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(at, end - at);
        // Without a final newline, end is the text's size, so this steps past it and ends the
        // loop.
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        // Only the first '=' splits, so site-key=a=b gives the value a=b. Spaces are kept, unknown
        // names are ignored, and a repeated name takes its last value.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        for (const Row& r : ROWS)
            if (line.substr(0, eq) == r.file_name) s.*r.field = std::string(line.substr(eq + 1));
    }
    return s;
}

AdminSecrets::Found AdminSecrets::read(const std::vector<std::string>& args, const Env& env) {
    Found out;
    std::optional<std::string> file;
    // 15 is the length of the prefix; the last such argument wins.
    for (const std::string& a : args)
        if (a.rfind("--secrets-file=", 0) == 0) file = a.substr(15);
    std::optional<AdminPage::Secrets> from_file;
    if (file) {
        std::string why;
        from_file = read_file(*file, why);
        if (!from_file) {
            out.error = "[admin] файл секретов " + *file + " " + why + ": страница не поднята";
            return out;
        }
    }
    for (const Row& r : ROWS) {
        std::string& value = out.secrets.*r.field;
        if (from_file && !(*from_file.*r.field).empty()) {
            value = *from_file.*r.field;
            continue;
        }
        if (env) {
            if (std::optional<std::string> v = env(r.env); v && !v->empty()) {
                value = *v;
                continue;
            }
        }
        bool on_line = false;
        for (const std::string& a : args)
            if (a.rfind(r.option, 0) == 0) {
                value = a.substr(r.option.size());
                on_line = true;
            }
        // One warning per option, however often it was repeated. The size less one drops the '='
        // from the printed name, and the value stays out of the text.
        if (on_line)
            out.warnings.push_back(engine::strf(
                "[admin] %.*s в командной строке виден всем пользователям машины; передайте его через "
                "--secrets-file= или переменную %s",
                int(r.option.size() - 1), r.option.data(), r.env));
    }
    return out;
}

#pragma once
// Where the admin page's secrets come from, as daemons take theirs: a file
// only its owner may read (--secrets-file=), else the environment, else the
// old command-line options, which every local user can read in the process
// list and which are therefore warned about.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/admin_page.h"

class AdminSecrets {
public:
    static constexpr const char* ENV_PASS = "LUMIVARDEN_ADMIN_PASS";
    static constexpr const char* ENV_WIPE = "LUMIVARDEN_WIPE_KEY";
    static constexpr const char* ENV_SITE = "LUMIVARDEN_SITE_KEY";

    using Env = std::function<std::optional<std::string>(const char* name)>;
    struct Found {
        AdminPage::Secrets secrets;
        std::vector<std::string> warnings;  // lines for the log, never holding a secret
        // A named file that could not be used: the page stays down rather
        // than come up with half its secrets.
        std::string error;
    };

    // Each secret from the first source that has it: the file, the
    // environment, the arguments (a later one wins).
    static Found read(const std::vector<std::string>& args, const Env& env);
    // The process environment.
    static std::optional<std::string> process_env(const char* name);
    // "name=value" lines of an owner-only file; `why` says what was wrong.
    static std::optional<AdminPage::Secrets> read_file(const std::string& path, std::string& why);
};

/*
 * Sorts the arguments into known options, each with an optional value, and unknown ones kept as
 * given. The lookups then search the options by name, and the typed ones fall back to the caller's
 * default.
 */
#include "engine/core/command_line.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"

namespace engine {

CommandLine CommandLine::parse(const std::vector<std::string>& args, const std::vector<std::string>& known) {
    CommandLine cl;
    for (const std::string& arg : args) {
        // Anything without two dashes and at least one character after them is a stray argument.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            cl._unknown.push_back(arg);
            continue;
        }
        const size_t eq = arg.find('=');
        // Splits at the first equals sign, so a value may contain more of them. In "--port=70" it
        // stands at 6, which leaves the 4 letters of "port".
        std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            cl._unknown.push_back(arg);
            continue;
        }
        std::optional<std::string> value;
        // "--name=" stores an empty string, while a bare "--name" stores no value.
        if (eq != std::string::npos) value = arg.substr(eq + 1);
        // A repeated option: the last one wins.
        std::erase_if(cl._options, [&](const auto& o) { return o.first == name; });
        cl._options.emplace_back(std::move(name), std::move(value));
    }
    return cl;
}

CommandLine CommandLine::parse(int argc, char** argv, const std::vector<std::string>& known) {
    std::vector<std::string> args;
    // Skips argv[0], the program's own name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args, known);
}

bool CommandLine::has(std::string_view name) const {
    return std::any_of(_options.begin(), _options.end(), [&](const auto& o) { return o.first == name; });
}

// Gives nothing for a missing option and for a bare flag alike; has tells the two apart.
std::optional<std::string> CommandLine::value(std::string_view name) const {
    for (const auto& o : _options)
        if (o.first == name) return o.second;
    return std::nullopt;
}

std::string CommandLine::value_or(std::string_view name, std::string_view fallback) const {
    const std::optional<std::string> v = value(name);
    return v ? *v : std::string(fallback);
}

int64_t CommandLine::int_or(std::string_view name, int64_t fallback) const {
    const std::optional<std::string> v = value(name);
    if (!v || v->empty()) return fallback;
    int64_t out = 0;
    auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    // The whole text must be a number that fits: "12x" and an overflowing value both give the
    // fallback.
    return (ec == std::errc() && ptr == v->data() + v->size()) ? out : fallback;
}

void CommandLine::warn_unknown(std::string_view tag) const {
    for (const std::string& u : _unknown)
        log_warn(strf("%.*s unknown option %s ignored", int(tag.size()), tag.data(), u.c_str()));
}

const std::vector<std::string>& program_options() {
    static const std::vector<std::string> options = {
        // dedicated server
        "server", "port", "seed", "world", "dev", "admin-pass", "wipe-key", "site-key", "admin-port", "secrets-file",
        // player bot
        "bot", "name", "host", "role", "offline", "live", "no-forum", "no-voice", "quit-file",
        "defend-only", "female", "fps", "talk",
    };
    return options;
}

}  // namespace engine

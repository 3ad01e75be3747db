#pragma once
// The program's options: "--key=value" and bare "--flag". Unknown options are
// kept (and reported by the caller with a warning), never fatal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CommandLine {
public:
    // `known` lists the option names the program understands, without "--".
    static CommandLine parse(const std::vector<std::string>& args, const std::vector<std::string>& known);
    static CommandLine parse(int argc, char** argv, const std::vector<std::string>& known);

    bool has(std::string_view name) const;
    std::optional<std::string> value(std::string_view name) const;
    std::string value_or(std::string_view name, std::string_view fallback) const;
    // A missing or non-numeric value gives the fallback.
    int64_t int_or(std::string_view name, int64_t fallback) const;

    // Arguments that were not known options, as given ("--wat", "stray").
    const std::vector<std::string>& unknown() const { return _unknown; }
    // Logs one warning per unknown argument.
    void warn_unknown(std::string_view tag) const;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _options;
    std::vector<std::string> _unknown;
};

// The options of every role of the program (client, server, bot).
const std::vector<std::string>& program_options();

}  // namespace engine

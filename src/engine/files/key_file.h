#pragma once
// An INI-style key file whose values keep their type:
//   [game]
//   render_distance=8        integer
//   master_volume=0.8        real (always written with a point or exponent)
//   clouds=true              boolean
//   nick="Игрок"             text, quoted, with \" \\ \n \t escapes
// Sections and keys keep their order, so a load and save round-trips.
// Lines that cannot be read are skipped with a warning; nothing throws.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using KeyValue = std::variant<int64_t, double, bool, std::string>;

class KeyFile {
public:
    // False when the file is missing or holds no readable line (the contents
    // are then empty); a file with some bad lines loads the good ones.
    bool load(const std::filesystem::path& path);
    bool parse(std::string_view text);
    std::string to_text() const;
    // Atomic write: the old file stays whole if the write fails.
    bool save(const std::filesystem::path& path) const;

    bool has_section(std::string_view section) const;
    bool has(std::string_view section, std::string_view key) const;
    std::optional<KeyValue> get(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, KeyValue value);
    void erase(std::string_view section, std::string_view key);
    void clear() { _sections.clear(); }

    // Typed reads; a value of another kind converts where that makes sense
    // (integer <-> real, 0/1 -> boolean), else the fallback comes back.
    int64_t get_int(std::string_view section, std::string_view key, int64_t fallback) const;
    double get_double(std::string_view section, std::string_view key, double fallback) const;
    bool get_bool(std::string_view section, std::string_view key, bool fallback) const;
    std::string get_string(std::string_view section, std::string_view key, std::string_view fallback) const;

    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    static std::string format_value(const KeyValue& value);
    static std::optional<KeyValue> parse_value(std::string_view text);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, KeyValue>> entries;
    };
    Section* find_section(std::string_view name);
    const Section* find_section(std::string_view name) const;
    std::vector<Section> _sections;
};

}  // namespace engine

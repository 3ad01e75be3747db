/*
 * Turns key-file text into ordered sections of typed values and back. Loading reads the file whole
 * and parses it line by line, with parse_value picking a type from how the text is spelled; saving
 * runs format_value over the entries, which spells each finite value so that the same type comes
 * back. Lookups go through find_section and a linear scan of its entries, and the typed getters
 * build on get, which returns a copy.
 */
#include "engine/files/key_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/files/json_file.h"

namespace engine {

namespace {

// Newlines are not in the set because parse has already split on them; dropping '\r' lets files
// with CRLF line ends load.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<std::string> unquote(std::string_view s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        if (c == '\\') {
            if (i + 2 >= s.size()) return std::nullopt;  // a lone backslash before the closing quote
            const char e = s[++i];
            c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        } else if (c == '"') {
            // An unescaped quote before the last character makes the whole value unreadable, as in
            // "a"b".
            return std::nullopt;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::optional<KeyValue> KeyFile::parse_value(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    if (text == "true") return KeyValue(true);
    if (text == "false") return KeyValue(false);
    if (text.front() == '"') {
        std::optional<std::string> s = unquote(text);
        if (!s) return std::nullopt;
        return KeyValue(std::move(*s));
    }
    // The letters n and a route inf and nan to the real branch, where isfinite rejects them; 8
    // stays an integer while 8.0 and 1e3 are reals.
    const bool is_real = text.find_first_of(".eEna") != std::string_view::npos;
    if (!is_real) {
        int64_t v = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be used up, so 8x is refused rather than read as 8; a number too big
        // for int64_t is refused too.
        if (ec == std::errc() && ptr == text.data() + text.size()) return KeyValue(v);
        return std::nullopt;
    }
    double d = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(d)) return KeyValue(d);
    return std::nullopt;
}

std::string KeyFile::format_value(const KeyValue& value) {
    if (const int64_t* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const double* d = std::get_if<double>(&value)) {
        char buf[64];
        // Shortest text that reads back to the same double.
        auto [ptr, ec] = std::to_chars(buf, buf + sizeof(buf), *d);
        std::string s(buf, ec == std::errc() ? ptr : buf);
        // 3.0 prints as 3, which would load as an integer, so it gets .0; 1e+20 is already marked
        // as real, and the n leaves inf and nan as they are.
        if (s.find_first_of(".en") == std::string::npos) s += ".0";
        return s;
    }
    const std::string& s = std::get<std::string>(value);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c == '\n') { out += "\\n"; continue; }
        if (c == '\t') { out += "\\t"; continue; }
        if (c == '\r') { out += "\\r"; continue; }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

bool KeyFile::load(const std::filesystem::path& path) {
    // Cleared before reading, so a missing file leaves no entries from an earlier load.
    _sections.clear();
    const std::optional<std::string> text = read_file(path);
    if (!text) return false;
    const bool ok = parse(*text);
    if (!ok) log_warn(strf("[files] %s holds no readable entries; using defaults", path.c_str()));
    return ok;
}

bool KeyFile::parse(std::string_view text) {
    _sections.clear();
    std::string current;
    bool any = false;
    int line_no = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        // The last line may lack a newline: nl is then npos, substr takes the rest and the text
        // becomes empty, which ends the loop.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++line_no;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) {
                log_warn(strf("[files] key file line %d: bad section header", line_no));
                continue;
            }
            current = std::string(trim(line.substr(1, line.size() - 2)));
            // A section header seen twice adds to the first one's entries instead of making a
            // second section.
            if (!find_section(current)) _sections.push_back(Section{current, {}});
            // A section header alone counts as readable, so a file with no keys still loads.
            any = true;
            continue;
        }
        // Only the first = splits the line, so a text value may contain more of them.
        const size_t eq = line.find('=');
        // Keys before the first section header have nowhere to go and are skipped.
        if (eq == std::string_view::npos || current.empty()) {
            log_warn(strf("[files] key file line %d: not a key=value line", line_no));
            continue;
        }
        const std::string_view key = trim(line.substr(0, eq));
        std::optional<KeyValue> value = parse_value(line.substr(eq + 1));
        if (key.empty() || !value) {
            log_warn(strf("[files] key file line %d: unreadable value", line_no));
            continue;
        }
        set(current, key, std::move(*value));
        any = true;
    }
    return any;
}

std::string KeyFile::to_text() const {
    std::string out;
    for (const Section& s : _sections) {
        if (!out.empty()) out += "\n";
        out += "[" + s.name + "]\n";
        for (const auto& [k, v] : s.entries) out += k + "=" + format_value(v) + "\n";
    }
    return out;
}

bool KeyFile::save(const std::filesystem::path& path) const { return write_file_atomic(path, to_text()); }

KeyFile::Section* KeyFile::find_section(std::string_view name) {
    for (Section& s : _sections)
        if (s.name == name) return &s;
    return nullptr;
}

const KeyFile::Section* KeyFile::find_section(std::string_view name) const {
    for (const Section& s : _sections)
        if (s.name == name) return &s;
    return nullptr;
}

bool KeyFile::has_section(std::string_view section) const { return find_section(section) != nullptr; }

bool KeyFile::has(std::string_view section, std::string_view key) const { return get(section, key).has_value(); }

std::optional<KeyValue> KeyFile::get(std::string_view section, std::string_view key) const {
    const Section* s = find_section(section);
    if (!s) return std::nullopt;
    for (const auto& [k, v] : s->entries)
        if (k == key) return v;
    return std::nullopt;
}

// Creates the section when needed. An existing key is overwritten in place and keeps its position,
// so when a file repeats a key the last value wins at the first one's place.
void KeyFile::set(std::string_view section, std::string_view key, KeyValue value) {
    Section* s = find_section(section);
    if (!s) {
        _sections.push_back(Section{std::string(section), {}});
        // The push_back may move the vector's storage, so the pointer is taken afterwards.
        s = &_sections.back();
    }
    for (auto& [k, v] : s->entries)
        if (k == key) {
            v = std::move(value);
            return;
        }
    s->entries.emplace_back(std::string(key), std::move(value));
}

// An emptied section stays and is still written as a bare header.
void KeyFile::erase(std::string_view section, std::string_view key) {
    Section* s = find_section(section);
    if (!s) return;
    std::erase_if(s->entries, [&](const auto& e) { return e.first == key; });
}

int64_t KeyFile::get_int(std::string_view section, std::string_view key, int64_t fallback) const {
    const std::optional<KeyValue> v = get(section, key);
    if (!v) return fallback;
    if (const int64_t* i = std::get_if<int64_t>(&*v)) return *i;
    // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (const double* d = std::get_if<double>(&*v)) return int64_t(*d);
    if (const bool* b = std::get_if<bool>(&*v)) return *b ? 1 : 0;
    return fallback;
}

double KeyFile::get_double(std::string_view section, std::string_view key, double fallback) const {
    const std::optional<KeyValue> v = get(section, key);
    if (!v) return fallback;
    if (const double* d = std::get_if<double>(&*v)) return *d;
    if (const int64_t* i = std::get_if<int64_t>(&*v)) return double(*i);
    return fallback;
}

bool KeyFile::get_bool(std::string_view section, std::string_view key, bool fallback) const {
    const std::optional<KeyValue> v = get(section, key);
    if (!v) return fallback;
    if (const bool* b = std::get_if<bool>(&*v)) return *b;
    // Any non-zero integer counts as true; reals and text give the fallback.
    if (const int64_t* i = std::get_if<int64_t>(&*v)) return *i != 0;
    return fallback;
}

std::string KeyFile::get_string(std::string_view section, std::string_view key, std::string_view fallback) const {
    const std::optional<KeyValue> v = get(section, key);
    if (!v) return std::string(fallback);
    if (const std::string* s = std::get_if<std::string>(&*v)) return *s;
    // Other kinds come back as the file would spell them, so the integer 8 gives the text 8 and a
    // boolean gives true or false.
    return format_value(*v);
}

std::vector<std::string> KeyFile::sections() const {
    std::vector<std::string> out;
    for (const Section& s : _sections) out.push_back(s.name);
    return out;
}

std::vector<std::string> KeyFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = find_section(section))
        for (const auto& e : s->entries) out.push_back(e.first);
    return out;
}

}  // namespace engine

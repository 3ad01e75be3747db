/*
 * Reads values out of parsed JSON without trusting their kind. The accessors for numbers build on
 * number, which rejects non-numbers and non-finite values, and whole adds the clamping that the
 * item readers rely on. Those readers also turn text keys into ids and drop entries they cannot
 * use, rather than failing the whole document.
 */
#include "frontend/json_read.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "items/items.h"

namespace {

const engine::Json& null_value() {
    // Static, so the reference handed out stays valid after the call.
    static const engine::Json v;
    return v;
}

// A decimal key ("101", "-1") as an int, nothing for any other text.
std::optional<int> key_number(const std::string& key) {
    int n = 0;
    const char* end = key.data() + key.size();
    const auto [p, ec] = std::from_chars(key.data(), end, n);
    // The whole key must be consumed, so "12a" is refused, as is a number too large for int.
    if (ec != std::errc() || p != end || key.empty()) return std::nullopt;
    return n;
}

}  // namespace

// The result refers into v and is valid only as long as v is alive and unchanged.
const engine::Json& JsonRead::at(const engine::Json& v, std::string_view key) {
    if (!v.is_object()) return null_value();
    auto it = v.find(key);
    return it == v.end() ? null_value() : *it;
}

const engine::Json& JsonRead::object(const engine::Json& v) {
    static const engine::Json empty = engine::Json::object();
    return v.is_object() ? v : empty;
}

const engine::Json& JsonRead::array(const engine::Json& v) {
    static const engine::Json empty = engine::Json::array();
    return v.is_array() ? v : empty;
}

std::optional<double> JsonRead::number(const engine::Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

double JsonRead::real(const engine::Json& v, double fallback) { return number(v).value_or(fallback); }

double JsonRead::real(const engine::Json& v, double fallback, double lo, double hi) {
    const std::optional<double> d = number(v);
    // The fallback is returned as given, even when it lies outside lo..hi.
    return d ? std::clamp(*d, lo, hi) : fallback;
}

int64_t JsonRead::whole(const engine::Json& v, int64_t fallback, int64_t lo, int64_t hi) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            // Compared while still unsigned: a value above INT64_MAX would turn negative in the
            // cast and be clamped to the wrong end.
            return u > uint64_t(hi) ? hi : std::clamp(int64_t(u), lo, hi);
        }
        return std::clamp(v.get<int64_t>(), lo, hi);
    }
    const std::optional<double> d = number(v);
    if (!d) return fallback;
    // Reals: toward zero, clamped before the cast so 1e30 stays defined.
    const double t = std::trunc(*d);
    if (t <= double(lo)) return lo;
    // With INT64_MAX as hi, double(hi) rounds up to 2^63, which does not fit the cast, so equality
    // has to return here too.
    if (t >= double(hi)) return hi;
    return int64_t(t);
}

bool JsonRead::flag(const engine::Json& v, bool fallback) { return v.is_boolean() ? v.get<bool>() : fallback; }

std::string JsonRead::text(const engine::Json& v, std::string_view fallback) {
    return v.is_string() ? v.get<std::string>() : std::string(fallback);
}

std::optional<glm::dvec3> JsonRead::vec3(const engine::Json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    glm::dvec3 out;
    for (int k = 0; k < 3; ++k) {
        const std::optional<double> d = number(v[size_t(k)]);
        if (!d) return std::nullopt;
        out[k] = *d;
    }
    return out;
}

glm::dvec3 JsonRead::vec3_or(const engine::Json& v, const glm::dvec3& fallback) {
    return vec3(v).value_or(fallback);
}

Inventory JsonRead::items(const engine::Json& v) {
    Inventory out;
    if (!v.is_object()) return out;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::optional<int> id = key_number(it.key());
        if (!id || !Items::is_known(*id)) continue;
        const int64_t n = whole(it.value(), 0, 0, COUNT_MAX);
        // Zero and negative counts leave no entry, while 2.9 is stored as 2. Keys such as "7" and
        // "07" name the same id, and the later one wins.
        if (n > 0) out[*id] = int(n);
    }
    return out;
}

std::map<int, int> JsonRead::int_map(const engine::Json& v) {
    std::map<int, int> out;
    if (!v.is_object()) return out;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::optional<int> id = key_number(it.key());
        // Checked apart from whole, whose fallback of 0 would otherwise store a zero for a value
        // that is no number. Unlike in items, real zeros and negatives are kept.
        if (!id || !number(it.value())) continue;
        out[*id] = int(whole(it.value(), 0, INT32_MIN, INT32_MAX));
    }
    return out;
}

int JsonRead::item_or_none(const engine::Json& v) {
    if (!number(v)) return -1;
    const int64_t n = whole(v, -1, -1, INT32_MAX);
    // Zero counts as no item, and a real is cut first, so 3.7 is looked up as 3.
    return n > 0 && Items::is_known(int(n)) ? int(n) : -1;
}

std::optional<engine::Json> JsonRead::parse(std::string_view text) {
    // Drop every value below the depth limit while parsing, so a hostile
    // file never builds a tree that the writer or a destructor recurses into.
    engine::Json doc = engine::Json::parse(
        text, [](int depth, engine::Json::parse_event_t, engine::Json&) { return depth <= DEPTH_MAX; },
        /*allow_exceptions=*/false);
    // With exceptions off, malformed text shows up as a discarded value.
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

int JsonRead::depth(const engine::Json& v) {
    // Iterative: the value may come from anywhere.
    int deepest = 0;
    // An explicit stack in place of recursion, so deep nesting cannot exhaust the call stack. A
    // scalar or an empty array has depth 1, and [[1]] has depth 3.
    std::vector<std::pair<const engine::Json*, int>> todo{{&v, 1}};
    while (!todo.empty()) {
        const auto [node, d] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, d);
        if (node->is_structured())
            for (const engine::Json& child : *node) todo.push_back({&child, d + 1});
    }
    return deepest;
}

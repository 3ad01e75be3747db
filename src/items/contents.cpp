/*
 * Converts item dictionaries to and from JSON and changes their counts under one set of limits.
 * Each loaded entry passes two strict parsers and then add, so it saturates the same way as a
 * count changed in play.
 */
#include "items/contents.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

// A key is accepted only when all of it is a decimal integer in int range.
bool parse_key(const std::string& text, ItemId& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars stops at the first character it cannot use and still reports success, so "12a"
    // would pass as 12 without the ptr test.
    auto [ptr, err] = std::from_chars(first, last, out);
    return err == std::errc() && ptr == last;
}

// Positive whole counts only; huge ones are capped rather than wrapped.
bool parse_count(const engine::Json& value, int& out) {
    if (value.is_number_integer()) {
        // Values above the int64 range would come out negative if read as signed.
        if (value.is_number_unsigned()) {
            const uint64_t v = value.get<uint64_t>();
            if (v == 0) return false;
            out = v > uint64_t(INT_MAX) ? INT_MAX : int(v);
            return true;
        }
        const int64_t v = value.get<int64_t>();
        if (v <= 0) return false;
        out = v > int64_t(INT_MAX) ? INT_MAX : int(v);
        return true;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // 2.0 is accepted as 2, while 2.5 and 0.5 are skipped.
        if (!std::isfinite(v) || v < 1.0 || v != std::floor(v)) return false;
        out = v >= double(INT_MAX) ? INT_MAX : int(v);
        return true;
    }
    return false;
}

}  // namespace

Inventory Contents::from_json(const engine::Json& doc) {
    Inventory out;
    if (!doc.is_object()) return out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        ItemId item = 0;
        int n = 0;
        // Texts such as "7" and "07" name the same id, and add sums them.
        if (parse_key(it.key(), item) && parse_count(it.value(), n)) add(out, item, n);
    }
    return out;
}

engine::Json Contents::to_json(const Inventory& contents) {
    engine::Json doc = engine::Json::object();
    for (const auto& [item, n] : contents) doc[std::to_string(item)] = n;
    return doc;
}

void Contents::add(Inventory& contents, ItemId item, int n) {
    if (n <= 0) return;
    int& have = contents[item];
    // The test subtracts because have + n could itself overflow.
    have = have > INT_MAX - n ? INT_MAX : have + n;
}

int Contents::take(Inventory& contents, ItemId item, int n) {
    if (n <= 0) return 0;
    auto it = contents.find(item);
    if (it == contents.end()) return 0;
    // A stored count should never be below 1; one that is holds nothing to take.
    const int taken = std::clamp(it->second, 0, n);
    // n is at least 1 here, so the clamp bounds are in order. A stored -3 gives 0 taken and its
    // entry is erased below.
    it->second -= taken;
    if (it->second <= 0) contents.erase(it);
    return taken;
}

int Contents::count(const Inventory& contents, ItemId item) {
    auto it = contents.find(item);
    return it == contents.end() ? 0 : std::max(it->second, 0);
}

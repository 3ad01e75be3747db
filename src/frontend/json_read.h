#pragma once
// Typed reads of a document that came from disk: every accessor takes a
// default and returns it for a missing key or a value of the wrong kind, so a
// hand-edited or damaged save repairs itself key by key and never throws.
// Numbers must be finite; booleans are not numbers; whole numbers are clamped
// into the caller's range.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/files/json_file.h"
#include "items/contents.h"

class JsonRead {
public:
    // The most of one item a read contents dictionary may hold.
    static constexpr int COUNT_MAX = 1000000;
    // Values nested deeper are dropped while parsing: writing one back would
    // recurse as deep.
    static constexpr int DEPTH_MAX = 64;

    // The value under key, or null when v is no object or lacks the key.
    static const engine::Json& at(const engine::Json& v, std::string_view key);
    // v itself when it is an object (array), else an empty one.
    static const engine::Json& object(const engine::Json& v);
    static const engine::Json& array(const engine::Json& v);

    static std::optional<double> number(const engine::Json& v);
    static double real(const engine::Json& v, double fallback);
    static double real(const engine::Json& v, double fallback, double lo, double hi);
    static int64_t whole(const engine::Json& v, int64_t fallback, int64_t lo, int64_t hi);
    static bool flag(const engine::Json& v, bool fallback);
    static std::string text(const engine::Json& v, std::string_view fallback);
    // Exactly three finite numbers.
    static std::optional<glm::dvec3> vec3(const engine::Json& v);
    static glm::dvec3 vec3_or(const engine::Json& v, const glm::dvec3& fallback);
    // Item id text -> count: ids the catalogue knows, counts 1..COUNT_MAX.
    static Inventory items(const engine::Json& v);
    // Decimal key text -> whole number, for keys that name an item.
    static std::map<int, int> int_map(const engine::Json& v);
    // An item id the catalogue knows, or -1.
    static int item_or_none(const engine::Json& v);

    // Parses a document, or nothing when it is malformed; values nested
    // deeper than DEPTH_MAX are left out (their keys then read as missing).
    static std::optional<engine::Json> parse(std::string_view text);
    static int depth(const engine::Json& v);
};

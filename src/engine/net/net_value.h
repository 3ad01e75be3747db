#pragma once
// One argument of a remote call: the closed set of kinds that travel on the
// wire. Dictionaries keep their keys as values, so integer keys stay integers
// (a JSON object would turn them into text).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class NetKind : uint8_t { Nil, Bool, Int, Real, Text, Vector, Quat, Array, Dict, Bytes, Int32s };

const char* net_kind_name(NetKind kind);

class NetValue;
using NetArray = std::vector<NetValue>;
using NetBytes = std::vector<uint8_t>;
using NetInt32s = std::vector<int32_t>;

// Keys and values in insertion order; lookups are linear (dictionaries on the
// wire are small, and order must survive a round trip).
struct NetDict {
    std::vector<NetValue> keys;
    std::vector<NetValue> values;

    size_t size() const { return keys.size(); }
    bool empty() const { return keys.empty(); }
    const NetValue* find(const NetValue& key) const;
    const NetValue* find(int64_t key) const;
    const NetValue* find(std::string_view key) const;
    // Replaces the value of an existing key, else appends.
    void set(NetValue key, NetValue value);
    bool operator==(const NetDict&) const;
};

class NetValue {
public:
    NetValue() = default;
    NetValue(bool v) : _v(v) {}
    NetValue(int v) : _v(int64_t(v)) {}
    NetValue(int64_t v) : _v(v) {}
    NetValue(long long v) : _v(int64_t(v)) {}
    NetValue(double v) : _v(v) {}
    NetValue(const char* v) : _v(std::string(v)) {}
    NetValue(std::string v) : _v(std::move(v)) {}
    NetValue(std::string_view v) : _v(std::string(v)) {}
    NetValue(glm::vec3 v) : _v(v) {}
    NetValue(glm::quat v) : _v(v) {}
    NetValue(NetArray v) : _v(std::move(v)) {}
    NetValue(NetDict v) : _v(std::move(v)) {}
    NetValue(NetBytes v) : _v(std::move(v)) {}
    NetValue(NetInt32s v) : _v(std::move(v)) {}

    NetKind kind() const { return NetKind(_v.index()); }
    bool is(NetKind k) const { return kind() == k; }
    bool is_nil() const { return kind() == NetKind::Nil; }

    // Loose readers: the fallback when the kind differs. An int reads as a
    // real and a real as a (truncated) int, as handlers of numbers expect.
    bool as_bool(bool fallback = false) const;
    int64_t as_int(int64_t fallback = 0) const;
    double as_real(double fallback = 0.0) const;
    std::string as_text(std::string fallback = {}) const;
    glm::vec3 as_vector(glm::vec3 fallback = glm::vec3(0.0f)) const;
    glm::quat as_quat(glm::quat fallback = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) const;

    // Strict access; nullptr when the kind differs.
    const NetArray* array() const { return std::get_if<NetArray>(&_v); }
    const NetDict* dict() const { return std::get_if<NetDict>(&_v); }
    const NetBytes* bytes() const { return std::get_if<NetBytes>(&_v); }
    const NetInt32s* int32s() const { return std::get_if<NetInt32s>(&_v); }
    const std::string* text() const { return std::get_if<std::string>(&_v); }
    NetArray* array() { return std::get_if<NetArray>(&_v); }
    NetDict* dict() { return std::get_if<NetDict>(&_v); }

    bool operator==(const NetValue& other) const { return _v == other._v; }

private:
    // Order matches NetKind.
    std::variant<std::monostate, bool, int64_t, double, std::string, glm::vec3, glm::quat, NetArray, NetDict,
                 NetBytes, NetInt32s>
        _v;
};

using NetArgs = std::vector<NetValue>;

}  // namespace engine

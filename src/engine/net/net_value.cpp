/*
 * Implements dictionary lookup and the loose readers of NetValue. Lookups compare keys strictly,
 * kind included, whereas the readers convert between some kinds and otherwise return the caller's
 * fallback, so a reader's result alone does not show whether the kind matched.
 */
#include "engine/net/net_value.h"

#include <array>
#include <cmath>

namespace engine {

namespace {
constexpr std::array<const char*, 11> KIND_NAMES = {"nil",    "bool",  "int",   "real",  "text",  "vector",
                                                    "quat",   "array", "dict",  "bytes", "int32s"};
// Guards the count only; the names must also stand in NetKind's order, since the enumerator is the
// index.
static_assert(KIND_NAMES.size() == size_t(NetKind::Int32s) + 1, "one name per NetKind");
}  // namespace

const char* net_kind_name(NetKind kind) {
    const size_t i = size_t(kind);
    return i < KIND_NAMES.size() ? KIND_NAMES[i] : "?";
}

// Int 1 does not match Real 1.0, as the variant compares the kind first. The pointer leads into
// values, so a set that appends can invalidate it.
const NetValue* NetDict::find(const NetValue& key) const {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &values[i];
    return nullptr;
}

// The kind test is needed because as_int also converts: without it a key of Real 1.5 or Bool true
// would match 1.
const NetValue* NetDict::find(int64_t key) const {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].is(NetKind::Int) && keys[i].as_int() == key) return &values[i];
    return nullptr;
}

const NetValue* NetDict::find(std::string_view key) const {
    for (size_t i = 0; i < keys.size(); ++i)
        if (const std::string* t = keys[i].text(); t && *t == key) return &values[i];
    return nullptr;
}

void NetDict::set(NetValue key, NetValue value) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) {
            values[i] = std::move(value);
            return;
        }
    }
    keys.push_back(std::move(key));
    values.push_back(std::move(value));
}

// Order counts: the same pairs inserted in a different order compare unequal.
bool NetDict::operator==(const NetDict& other) const { return keys == other.keys && values == other.values; }

bool NetValue::as_bool(bool fallback) const {
    if (const bool* b = std::get_if<bool>(&_v)) return *b;
    return fallback;
}

// Truncates towards zero, so 2.9 gives 2 and -2.9 gives -2. NaN, infinities and reals beyond the
// limits give the fallback.
int64_t NetValue::as_int(int64_t fallback) const {
    if (const int64_t* i = std::get_if<int64_t>(&_v)) return *i;
    if (const double* d = std::get_if<double>(&_v)) {
        // Out-of-range reals would be undefined behaviour in the cast.
        if (std::isfinite(*d) && *d > -9.2e18 && *d < 9.2e18) return int64_t(*d);
        return fallback;
    }
    if (const bool* b = std::get_if<bool>(&_v)) return *b ? 1 : 0;
    return fallback;
}

// Unlike as_int, this does not convert a Bool. Ints beyond 2^53 may be rounded.
double NetValue::as_real(double fallback) const {
    if (const double* d = std::get_if<double>(&_v)) return *d;
    if (const int64_t* i = std::get_if<int64_t>(&_v)) return double(*i);
    return fallback;
}

std::string NetValue::as_text(std::string fallback) const {
    if (const std::string* s = std::get_if<std::string>(&_v)) return *s;
    return fallback;
}

glm::vec3 NetValue::as_vector(glm::vec3 fallback) const {
    if (const glm::vec3* v = std::get_if<glm::vec3>(&_v)) return *v;
    return fallback;
}

glm::quat NetValue::as_quat(glm::quat fallback) const {
    if (const glm::quat* q = std::get_if<glm::quat>(&_v)) return *q;
    return fallback;
}

}  // namespace engine

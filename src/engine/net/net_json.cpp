/*
 * Converts remote-call values to JSON documents and back, each direction recursing through arrays
 * and dictionaries. The trip is not symmetric: JSON has fewer types, so vectors, quaternions, byte
 * lists and int32 lists all come back as plain arrays, and every dictionary key comes back as
 * text. Code that reads such a document again must expect those kinds.
 */
#include "engine/net/net_json.h"

namespace engine {

namespace {

// Different keys can give the same text: Int 7 and Text "7" both become "7", and the later entry
// then overwrites the earlier one in net_to_json. Kinds without a case of their own use their
// dumped JSON, so Nil becomes "null".
std::string key_text(const NetValue& key) {
    switch (key.kind()) {
        case NetKind::Text:
            return *key.text();
        case NetKind::Int:
            return std::to_string(key.as_int());
        case NetKind::Bool:
            return key.as_bool() ? "true" : "false";
        default:
            return net_to_json(key).dump();
    }
}

}  // namespace

Json net_to_json(const NetValue& value) {
    switch (value.kind()) {
        case NetKind::Nil:
            return nullptr;
        case NetKind::Bool:
            return value.as_bool();
        case NetKind::Int:
            return value.as_int();
        case NetKind::Real:
            return value.as_real();
        case NetKind::Text:
            return *value.text();
        case NetKind::Vector: {
            const glm::vec3 v = value.as_vector();
            return Json::array({double(v.x), double(v.y), double(v.z)});
        }
        case NetKind::Quat: {
            const glm::quat q = value.as_quat();
            return Json::array({double(q.x), double(q.y), double(q.z), double(q.w)});
        }
        case NetKind::Array: {
            Json a = Json::array();
            for (const NetValue& v : *value.array()) a.push_back(net_to_json(v));
            return a;
        }
        case NetKind::Dict: {
            Json o = Json::object();
            const NetDict& d = *value.dict();
            for (size_t i = 0; i < d.size(); ++i) o[key_text(d.keys[i])] = net_to_json(d.values[i]);
            return o;
        }
        case NetKind::Bytes: {
            Json a = Json::array();
            for (uint8_t b : *value.bytes()) a.push_back(int(b));
            return a;
        }
        case NetKind::Int32s: {
            Json a = Json::array();
            for (int32_t v : *value.int32s()) a.push_back(v);
            return a;
        }
    }
    return nullptr;
}

NetValue net_from_json(const Json& doc) {
    switch (doc.type()) {
        case Json::value_t::boolean:
            return NetValue(doc.get<bool>());
        case Json::value_t::number_integer:
            return NetValue(doc.get<int64_t>());
        // The JSON parser stores non-negative integers as unsigned, so an ordinary 5 arrives here
        // and becomes an Int. Above INT64_MAX, from 9223372036854775808 on, the number becomes a
        // Real and may lose its low digits.
        case Json::value_t::number_unsigned: {
            const uint64_t u = doc.get<uint64_t>();
            return u <= uint64_t(INT64_MAX) ? NetValue(int64_t(u)) : NetValue(double(u));
        }
        case Json::value_t::number_float:
            return NetValue(doc.get<double>());
        case Json::value_t::string:
            return NetValue(doc.get<std::string>());
        case Json::value_t::array: {
            NetArray a;
            for (const Json& e : doc) a.push_back(net_from_json(e));
            return NetValue(std::move(a));
        }
        case Json::value_t::object: {
            NetDict d;
            // Appends directly instead of calling NetDict::set: keys of a JSON object are already
            // unique, so the linear search for an existing one is not needed.
            for (auto it = doc.begin(); it != doc.end(); ++it) {
                d.keys.emplace_back(it.key());
                d.values.push_back(net_from_json(it.value()));
            }
            return NetValue(std::move(d));
        }
        // Null becomes Nil, as does any other type without a case above.
        default:
            return NetValue();
    }
}

}  // namespace engine

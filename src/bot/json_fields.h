#pragma once
// Reading the fields of a JSON request without exceptions: a missing field
// keeps the default, a field of the wrong type is an error with its name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/json_file.h"

namespace json_fields {

// False with `error` set when `key` is present but not text.
inline bool text(const engine::Json& obj, std::string_view key, std::string& out, std::string& error) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = "\"" + std::string(key) + "\" must be text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

inline bool boolean(const engine::Json& obj, std::string_view key, bool& out, std::string& error) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_boolean()) {
        error = "\"" + std::string(key) + "\" must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

// A whole number (a real with no fraction counts too: JSON writers differ).
inline bool integer(const engine::Json& obj, std::string_view key, int& out, std::string& error) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (it->is_number_integer() || it->is_number_unsigned()) {
        const auto v = it->get<int64_t>();
        if (v >= -1000000 && v <= 1000000) {
            out = int(v);
            return true;
        }
    } else if (it->is_number_float()) {
        const double v = it->get<double>();
        if (v == double(int64_t(v)) && v >= -1000000 && v <= 1000000) {
            out = int(v);
            return true;
        }
    }
    error = "\"" + std::string(key) + "\" must be a whole number";
    return false;
}

inline bool text_list(const engine::Json& obj, std::string_view key, std::vector<std::string>& out,
                      std::string& error) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_array()) {
        error = "\"" + std::string(key) + "\" must be a list of texts";
        return false;
    }
    std::vector<std::string> list;
    for (const auto& e : *it) {
        if (!e.is_string()) {
            error = "\"" + std::string(key) + "\" must be a list of texts";
            return false;
        }
        list.push_back(e.get<std::string>());
    }
    out = std::move(list);
    return true;
}

}  // namespace json_fields

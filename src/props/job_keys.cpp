/*
 * A small key-to-code table in insertion order, searched linearly; setting an existing key
 * overwrites its code in place.
 */
#include "props/job_keys.h"

#include <algorithm>

JobKeys::const_iterator JobKeys::find(std::string_view key) const {
    return std::find_if(_rows.begin(), _rows.end(), [key](const Row& r) { return r.first == key; });
}

void JobKeys::set(std::string_view key, int64_t code) {
    auto it = std::find_if(_rows.begin(), _rows.end(), [key](const Row& r) { return r.first == key; });
    if (it != _rows.end())
        it->second = code;
    else
        _rows.emplace_back(std::string(key), code);
}

void JobKeys::erase(std::string_view key) {
    if (auto it = find(key); it != _rows.end()) _rows.erase(it);
}

// An absent key reads as 0, so only find() can tell it from a stored 0.
int64_t JobKeys::at(std::string_view key) const {
    auto it = find(key);
    return it != _rows.end() ? it->second : 0;
}

#pragma once
// The parked job codes of one station: key → code, kept in the order the keys
// were first stored, because the owner's client takes the jobs back in that
// order and the queue it rebuilds must run them as they were queued. A key
// stored again keeps its place.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class JobKeys {
public:
    using Row = std::pair<std::string, int64_t>;
    using iterator = std::vector<Row>::iterator;
    using const_iterator = std::vector<Row>::const_iterator;

    void set(std::string_view key, int64_t code);
    void erase(std::string_view key);
    iterator erase(const_iterator at) { return _rows.erase(at); }
    size_t count(std::string_view key) const { return find(key) != _rows.end() ? 1 : 0; }
    // The code under key; 0 (no job) when there is none.
    int64_t at(std::string_view key) const;
    const_iterator find(std::string_view key) const;

    bool empty() const { return _rows.empty(); }
    size_t size() const { return _rows.size(); }
    iterator begin() { return _rows.begin(); }
    iterator end() { return _rows.end(); }
    const_iterator begin() const { return _rows.begin(); }
    const_iterator end() const { return _rows.end(); }

private:
    std::vector<Row> _rows;  // a station holds a handful: a scan is cheapest
};

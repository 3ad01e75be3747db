#include "net/town_beds.h"

#include <iterator>

bool TownBeds::_free_for(int bed, int64_t acc, const std::function<bool(int64_t)>& online) const {
    for (const auto& [other, b] : _bed_of)
        if (b == bed && other != acc && online(other)) return false;
    return true;
}

int TownBeds::assign(int64_t acc, int asked, const std::function<bool(int64_t)>& online) {
    if (asked < 0 || asked >= _beds) return -1;
    if (auto it = _bed_of.find(acc); it != _bed_of.end()) return it->second;
    int bed = -1;
    if (_free_for(asked, acc, online)) bed = asked;
    for (int k = 0; bed < 0 && k < _beds; ++k)
        if (_free_for(k, acc, online)) bed = k;
    if (bed < 0) {
        _bed_of[acc] = asked;  // every bed held: the town has no more
        return asked;
    }
    // An offline holder gives the bed up: its next wake is elsewhere.
    for (auto it = _bed_of.begin(); it != _bed_of.end();)
        it = it->second == bed ? _bed_of.erase(it) : std::next(it);
    _bed_of[acc] = bed;
    return bed;
}

/*
 * Counts failed bites in a row of one food and, at the third, sets it aside until now + 120.
 */
#include "bot/bot_bites.h"

#include <algorithm>

bool BotBites::bite(ItemId item, bool took, double now) {
    std::erase_if(_refused, [now](const std::pair<ItemId, double>& r) { return r.second <= now; });
    if (took) {
        _last = item;
        _fails = 0;
        return false;
    }
    // A failure with another food restarts the count at 1, so strictly alternating two foods sets
    // neither aside.
    _fails = item == _last ? _fails + 1 : 1;
    _last = item;
    if (_fails < FAILS_TO_REFUSE) return false;
    _fails = 0;
    _refused.emplace_back(item, now + REFUSE_FOR);
    return true;
}

bool BotBites::refused(ItemId item, double now) const {
    return std::any_of(_refused.begin(), _refused.end(),
                       [item, now](const std::pair<ItemId, double>& r) { return r.first == item && r.second > now; });
}

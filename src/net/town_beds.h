#pragma once
// TownBeds: the server's record of which account sleeps in which bed of the
// spawn town. A newcomer's client names the bed it woke in, but two fresh
// clients may name the same one; the record keeps one account to a bed
// while its holder is online, so each gets a chest of its own.
#include <cstdint>
#include <functional>
#include <map>

class TownBeds {
public:
    explicit TownBeds(int beds) : _beds(beds) {}

    // The bed account `acc` sleeps in: the one it was given before, else the
    // one it asked for when no online account holds that, else the first bed
    // no online account holds; -1 when `asked` is no bed of the town. With
    // every bed held the asked one is shared: the town has no more.
    int assign(int64_t acc, int asked, const std::function<bool(int64_t)>& online);

private:
    bool _free_for(int bed, int64_t acc, const std::function<bool(int64_t)>& online) const;

    int _beds;
    std::map<int64_t, int> _bed_of;  // account -> bed
};

#include "net/address_pace.h"

void AddressPace::forget_before(double oldest) {
    // Every address, not only the one asking: the table holds the last
    // window's addresses and no more.
    for (auto it = _times.begin(); it != _times.end();) {
        std::deque<double>& times = it->second;
        while (!times.empty() && times.front() <= oldest) times.pop_front();
        it = times.empty() ? _times.erase(it) : std::next(it);
    }
}

int AddressPace::count(const std::string& address, double now) {
    forget_before(now - _window);
    auto it = _times.find(address);
    return it == _times.end() ? 0 : int(it->second.size());
}

bool AddressPace::allow(const std::string& address, double now) {
    if (count(address, now) >= _most) return false;
    _times[address].push_back(now);
    return true;
}

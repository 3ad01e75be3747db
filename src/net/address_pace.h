#pragma once
// A sliding-window count per network address: how many times each address
// did something (made a new account) within the last `window` seconds.
#include <deque>
#include <map>
#include <string>

class AddressPace {
public:
    AddressPace(int most, double window) : _most(most), _window(window) {}

    // Whether the address may do it once more at `now`; counted when so.
    bool allow(const std::string& address, double now);
    // Times counted for the address within the window before `now`.
    int count(const std::string& address, double now);

private:
    void forget_before(double oldest);

    int _most;
    double _window;
    std::map<std::string, std::deque<double>> _times;
};

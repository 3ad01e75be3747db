#pragma once
// The charging socket: a player with empty energy cells uses it and stays
// within 3.5 m; every 3 s of powered time one empty cell in the bag becomes
// a charged one. Power loss, walking away, the last cell or another use
// stops it, and a cell's partial time is lost.
#include <memory>
#include <string>

#include "machines/machine.h"

class ChargingSocket final : public Machine {
public:
    static constexpr double STAY_RANGE = 3.5;

    using Machine::Machine;
    void step(PlacedProp& prop, double delta_seconds) override;
    bool use(PlacedProp& prop, PropUser* by) override;

    bool charging() const { return _for != nullptr && !_for_alive.expired(); }
    PropUser* charging_for() const { return charging() ? _for : nullptr; }
    double timer() const { return _timer; }
    void stop_charging(const std::string& why);

private:
    PropUser* _for = nullptr;
    std::weak_ptr<const bool> _for_alive;
    double _timer = 0.0;
};

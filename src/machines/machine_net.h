#pragma once
// What machines ask of the server beyond the props' own requests: output put
// into a station's box that the server keeps, and the cooking that the
// server times. Offline there is none. The network node implements it; tests
// record the calls.
#include <cstdint>

class MachineNet {
public:
    virtual ~MachineNet() = default;
    // ask_chest_put(planet, id, item, n): add finished output to the box.
    virtual void ask_chest_put(int planet, int64_t id, int item, int count) = 0;
    // ask_pot_cook(planet, id): start cooking what the server's copy holds.
    virtual void ask_pot_cook(int planet, int64_t id) = 0;
    // ask_pot_power(planet, id, on): this client sees the pot's stove powered or not.
    virtual void ask_pot_power(int planet, int64_t id, bool on) = 0;
};

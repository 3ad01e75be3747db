#pragma once
// How the online layer hands the server's ship rows to the World: the row
// [owner, planet, x, y, z, qx, qy, qz, qw, phase, target(, driver)], a ship
// the server removed, and a seat the server granted. The ships' World part
// implements it; the World's hub names no ship.
#include <cstdint>
#include <vector>

class ShipRows {
public:
    virtual ~ShipRows() = default;
    virtual void net_ship_state(int64_t sid, const std::vector<double>& row, bool snap) = 0;
    virtual void remove_net_ship(int64_t sid) = 0;
    // False when the ship is unknown, freed or piloted already.
    virtual bool take_ship_seat(int64_t sid) = 0;
};

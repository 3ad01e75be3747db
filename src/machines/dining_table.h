#pragma once
// The dining table: dishes stand on it (at most 4), each drawn as a plate
// with the dish's icon turned toward a camera within 16 m.
#include <string>
#include <vector>

#include "machines/machine.h"

namespace engine {
class Node3D;
}

class DiningTable final : public Machine {
public:
    static constexpr double TABLE_TOP = 0.8;
    static constexpr double FACE_RANGE = 16.0;
    static constexpr double REDRAW = 0.25;

    using Machine::Machine;
    void step(PlacedProp& prop, double delta_seconds) override;
    void contents_changed(PlacedProp& prop) override { refresh_table(prop); }

    // Puts one dish on the table for `by`; false with a notice when full.
    bool put_dish(PlacedProp& prop, PropUser* by, int dish);
    static std::vector<int> table_dishes(const PlacedProp& prop);
    void refresh_table(PlacedProp& prop);
    engine::Node3D* view() const { return _view; }

private:
    void _face(PlacedProp& prop);
    engine::Node3D* _view = nullptr;
    std::string _signature;
    double _redraw = 0.0;
};

#pragma once
// The grid controller prop: once a second, when the local player is within
// 96 m (or there is none), it runs its pass over the props around it, writes
// power into the consumers it reaches, keeps its battery charge, reports the
// charge online at most every 20 s, and shows the result on its screen. The
// spawn town's controller powers every town consumer, always full.
#include <array>

#include "machines/machine.h"
#include "machines/power_grid.h"

namespace engine {
class Label3D;
class MeshInstance3D;
}  // namespace engine

class GridController final : public Machine {
public:
    static constexpr glm::vec3 CTL_SCREEN{-0.215f, 0.66f, 0.109f};
    static constexpr float CTL_LED_Y = 0.46f, CTL_LED_Z = 0.106f;
    static constexpr float CTL_LED_X[3] = {-0.22f, -0.15f, -0.08f};

    using Machine::Machine;
    void setup(PlacedProp& prop) override;
    void step(PlacedProp& prop, double delta_seconds) override;

    void update_power_grid(PlacedProp& prop);
    // The props around the controller as the pass sees them.
    static GridInput gather(const PlacedProp& controller);
    static glm::dvec3 wire_anchor(const PlacedProp& prop);
    static bool stove_busy(const PlacedProp& stove);
    const engine::Label3D* display() const { return _display; }
    const GridResult& last() const { return _last; }

private:
    bool _town_grid(PlacedProp& prop);
    void _sync_charge(PlacedProp& prop);
    void _show(const GridResult& r);
    bool _grid_near(const PlacedProp& prop) const;

    double _charge_sync_left = 0.0;
    engine::Label3D* _display = nullptr;
    std::array<engine::MeshInstance3D*, 3> _leds{nullptr, nullptr, nullptr};
    GridResult _last;
};

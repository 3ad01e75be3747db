#pragma once
// One pass of a grid controller as a pure function: the props around it in,
// which consumers it reaches and whether each is powered (with the Russian
// reason when not), the watts made and used and the new battery charge out.
// Links are decided by distance alone: devices touching one another form a
// cluster, a cluster is on the grid when a carrier lies beside any member
// inside the reach of the controller or of a junction hooked to it, and open
// switches cut what hangs on the wiring only behind them.
#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

struct GridDevice {
    int kind = 0;
    glm::dvec3 position{0.0};
    glm::dvec3 anchor{0.0};  // where wires connect
    bool open = false;       // a switch thrown off
    bool busy = false;       // a stove whose pot or pan has cooking time left
    bool charging = false;   // a socket charging a player
    bool has_jobs = false;   // a cutter with a queue
    bool burning = false;    // a recycler at work
};

struct GridInput {
    glm::dvec3 controller{0.0};
    glm::dvec3 controller_anchor{0.0};
    double stored_charge = 0.0;
    bool has_sky = false;
    double sun_height = 0.0;  // at the controller's up
    double storm = 0.0;
    double day_length = 0.0;
    std::vector<GridDevice> devices;  // no ghosts, no other controllers needed
};

struct GridWrite {
    int device = -1;  // index into GridInput::devices
    bool powered = false;
    std::string why;
};

struct GridResult {
    int panels = 0, turbines = 0, batteries = 0;
    double power_gen = 0.0, wind_gen = 0.0, power_draw = 0.0;
    double stored_charge = 0.0, capacity = 0.0;
    int stoves = 0, sockets = 0, cutters = 0, recyclers = 0, lamps = 0, off = 0;
    bool ok = true;
    std::vector<GridWrite> writes;  // in the order they are written
};

struct ControllerDisplay {
    std::string text;
    std::array<glm::vec3, 3> lights;  // sun, battery, grid
};

class PowerGrid {
public:
    static constexpr double CONTROLLER_RANGE = 8.0;
    static constexpr double HUB_SCAN_RANGE = 48.0;
    static constexpr double PANEL_LINK_DIST = 2.0;
    static constexpr double WIRE_LINK_DIST = 2.2;
    static constexpr double GRID_SCAN_PERIOD = 1.0;
    static constexpr double GRID_NEAR = 96.0;
    static constexpr double WIRE_STEP = 1.6;
    static constexpr double SWITCH_ON_WIRE = 0.45;
    static constexpr double WIRE_TOUCH = 1.3;
    static constexpr double CHARGE_SYNC = 20.0;
    static constexpr double DEFAULT_DAY = 1800.0;
    static constexpr const char* CUT_WHY = "выключено переключателем";

    static GridResult pass(const GridInput& in);
    static ControllerDisplay display(const GridResult& r);
    static constexpr const char* NO_GRID_TEXT = "НЕТ СЕТИ";
};

#pragma once
// The placed prop kinds as data: per kind its model file, its shape box (size
// and the lift of the box centre above the origin), how its model is fitted,
// and the small flags the prop's build reads (mounted, on the power grid,
// wooden, turned to the hero when placed). A kind without a row is a 0.8 m
// cube lifted 0.4 m.
#include <array>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "world/item_ids.h"
#include "world/prop_footprint.h"
#include "planet/vox.h"

enum class PropFit : uint8_t {
    NONE,       // the model keeps its own scale and origin
    BOX,        // uniform scale into the size box
    WIDTH,      // uniform scale to width and depth only; the height may exceed the box
    HEIGHT,     // the gate: scaled on y only to the fence height
    BUILT,      // no model file: built from primitives (stairs, wire plate, pad, conduit)
};

struct PropKindRow {
    int item;
    std::string_view model;  // under the resource folder; empty when built in code
    glm::dvec3 size;         // metres: width x, height y, depth z
    double lift;             // height of the box centre above the origin
    PropFit fit;
    bool mounted;            // fixed to a block face by its wire mount
    bool device;             // takes part in the power grid
    bool wood;               // gets the wood material
    bool facing;             // turned to the hero when placed
};

class PropKinds {
public:
    static constexpr glm::dvec3 DEFAULT_SIZE{0.8, 0.8, 0.8};
    static constexpr double DEFAULT_LIFT = 0.4;
    // The stove's model is fitted to a taller box than its collision.
    static constexpr glm::dvec3 STOVE_FIT_BOX{1.0, 1.355, 0.935};
    static constexpr double FENCE_H = 2.1;
    static constexpr double FENCE_COL_H = 2.4;
    static constexpr double FENCE_THICK = 0.14;
    static constexpr const char* PROPS_GROUP = "placed_props";

    using I = ItemIds;
    static constexpr std::array<PropKindRow, 28> ROWS = {{
        // item, model, size, lift, fit, mounted, device, wood, facing
        {I::DOOR, "models/door/door.glb", {1.0, 2.06, 0.34}, 1.0, PropFit::NONE, false, false, false, true},
        {I::CHEST, "models/Household/chest.glb", {1.0, 0.8, 1.0}, 0.4, PropFit::WIDTH, false, false, false, true},
        {I::BED, "models/bed/bed.glb", {2.0, 0.6, 1.0}, 0.3, PropFit::WIDTH, false, false, false, true},
        {I::LADDER, "models/ladder/ladder.glb", {0.72, 1.0, 0.12}, 0.5, PropFit::NONE, false, false, true, true},
        {I::FENCE, "models/fence/fence_picket.glb", {1.0, 2.1, 0.14}, 1.05, PropFit::BOX, false, false, true, true},
        {I::GATE, "models/gate/gate_picket.glb", {1.0, 2.1, 0.14}, 1.05, PropFit::HEIGHT, false, false, true, true},
        {I::STOVE, "models/Household/stove.glb", {1.0, 1.009, 0.935}, 0.5, PropFit::BOX, false, true, false, true},
        {I::POT, "models/Household/pot.glb", {0.55, 0.31, 0.424}, 0.155, PropFit::BOX, false, false, false, false},
        {I::PAN, "models/Household/frying_pan.glb", {0.72, 0.075, 0.42}, 0.0375, PropFit::BOX, false, false, false,
         false},
        {I::STAIRS, "", {1.1, 1.0, 1.1}, 0.5, PropFit::BUILT, false, false, false, true},
        {I::SOLAR_PANEL, "models/solar_panel/solar_panel.glb", {1.6, 0.9, 1.0}, 0.5, PropFit::NONE, false, true,
         false, true},
        {I::WIND_TURBINE, "models/WindTurbine/wind_turbine.glb", {0.8, 2.0, 0.8}, 1.0, PropFit::NONE, false, true,
         false, true},
        {I::COPPER_WIRE, "", {0.95, 0.1, 0.95}, 0.03, PropFit::BUILT, true, false, false, false},
        {I::BATTERY, "models/Battery/battery.glb", {0.6, 0.9, 0.5}, 0.45, PropFit::BOX, false, true, false, true},
        {I::CONTROLLER, "models/Controller/controller.glb", {0.666, 0.9, 0.242}, 0.45, PropFit::BOX, false, true,
         false, true},
        {I::CONDUIT, "", {1.0, 1.0, 1.0}, 0.5, PropFit::BUILT, false, true, false, false},
        {I::JUNCTION, "models/Junction/junction.glb", {0.5, 0.55, 0.25}, 0.3, PropFit::BOX, false, true, false, true},
        {I::SAFE, "models/Household/safe.glb", {0.86, 1.28, 0.84}, 0.64, PropFit::WIDTH, false, false, false, true},
        {I::LAUNCH_PAD, "", {6.0, 0.3, 6.0}, 0.15, PropFit::BUILT, false, false, false, false},
        {I::SOCKET, "models/Socket/socket.glb", {0.5, 0.58, 0.24}, 0.29, PropFit::BOX, false, true, false, true},
        {I::ELECTRIC_LAMP, "models/ElectricLamp/electric_lamp.glb", {0.26, 0.153, 0.26}, 0.0765, PropFit::BOX, true,
         true, false, false},
        {I::POWER_SWITCH, "models/PowerSwitch/power_switch.glb", {0.22, 0.175, 0.3}, 0.0875, PropFit::BOX, true, true,
         false, false},
        {I::RECYCLER, "models/Recycler/recycler.glb", {1.0, 1.02, 1.0}, 0.51, PropFit::BOX, false, true, false, true},
        {I::FISH_TRAP, "models/FishTrap/fish_trap.glb", {0.9, 0.5, 0.5}, 0.25, PropFit::BOX, false, false, false,
         true},
        {I::DINING_TABLE, "models/DiningTable/dining_table.glb", {1.0, 0.8, 1.0}, 0.4, PropFit::BOX, false, false,
         true, true},
        {Vox::TABLE, "models/Household/workbench.glb", {1.0, 1.0, 1.0}, 0.5, PropFit::BOX, false, false, false, true},
        {Vox::FURNACE, "models/Household/furnace.glb", {1.0, 1.2, 1.0}, 0.6, PropFit::BOX, false, false, false, true},
        {Vox::CUTTER, "models/Cutter/cutter.glb", {1.0, 1.0, 1.0}, 0.5, PropFit::BOX, false, true, false, true},
    }};

    static const PropKindRow* row(int item) {
        for (const PropKindRow& r : ROWS)
            if (r.item == item) return &r;
        return nullptr;
    }
    static bool is_kind(int item) { return row(item) != nullptr; }
    static glm::dvec3 size_of(int item) {
        const PropKindRow* r = row(item);
        return r ? r->size : DEFAULT_SIZE;
    }
    static double lift_of(int item) {
        const PropKindRow* r = row(item);
        return r ? r->lift : DEFAULT_LIFT;
    }
    static std::string_view model_of(int item) {
        const PropKindRow* r = row(item);
        return r ? r->model : std::string_view{};
    }
    static bool is_mounted(int item) {
        const PropKindRow* r = row(item);
        return r && r->mounted;
    }
    static bool is_device(int item) {
        const PropKindRow* r = row(item);
        return r && r->device;
    }
    static bool is_facing(int item) {
        const PropKindRow* r = row(item);
        return r && r->facing;
    }
    // The texture a kind drawn as a plain box takes.
    static std::string_view box_texture(int item) {
        if (item == ItemIds::CONDUIT) return "texture/conduit.png";
        if (item == ItemIds::JUNCTION) return "texture/junction.png";
        return {};
    }
    static bool is_tall(int item) { return PropFootprint::is_tall(item); }
    static bool is_fence_like(int item) { return item == ItemIds::FENCE || item == ItemIds::GATE; }
    // The job stations: furnaces, cutters, stoves and recyclers (saves restore their queues).
    static bool offers_smelting(int item) {
        return item == Vox::FURNACE || item == Vox::CUTTER || item == ItemIds::STOVE || item == ItemIds::RECYCLER;
    }
};

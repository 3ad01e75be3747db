#pragma once
// The wiring look in the World: gathers the live wire tiles and grid devices
// around a point, gives every tile its sprite and turn, draws every device's
// stubs, makes or clears the bridges of devices that a wire reaches only
// across a one-cell gap, and draws a conduit's stubs on the faces where
// wires meet it.
#include <glm/vec3.hpp>

class PlacedProp;
struct MachineContext;

class WireLooks {
public:
    static constexpr const char* TEX_STRAIGHT = "sprayts/copper_wire_straight.png";
    static constexpr const char* TEX_CORNER_A = "sprayts/copper_wire_90.png";
    static constexpr const char* TEX_CORNER_B = "sprayts/copper_wire_90vice_versa.png";
    static constexpr const char* TEX_STUB = "sprayts/copper_wire_0.png";

    // Around this prop: the tiles, then the device stubs.
    static void net_refresh(PlacedProp& prop, MachineContext& ctx);
    static void rebuild_wire_net(PlacedProp& any, const glm::dvec3& at, MachineContext& ctx);
    static void refresh_device_stubs(PlacedProp& any, const glm::dvec3& at, MachineContext& ctx);
    static void update_device_stub(PlacedProp& device, MachineContext& ctx);
    // The wire plate "Mesh" of a tile; the hidden stub plates of a device.
    static void build_plate(PlacedProp& wire, MachineContext& ctx);
    static void build_stubs(PlacedProp& device, MachineContext& ctx);
    static bool is_live_wire(const PlacedProp& p);
    static bool is_live_device(const PlacedProp& p);
    // A live wire other than this prop within 0.45 m.
    static bool wire_under(const PlacedProp& prop);
    static void drop_bridge(PlacedProp& device);
};

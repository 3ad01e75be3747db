#pragma once
// The look of copper wire tiles and of the stubs that grid devices draw
// toward them, as pure functions of positions and mounts. Each tile gets at
// most two arms from a walk along its chain, and the straight or corner
// sprite, turned in quarter turns, whose orange side continues its
// neighbours'. Nothing here decides whether power flows.
#include <array>
#include <map>
#include <vector>

#include <glm/vec3.hpp>

struct WireFrame {
    glm::dvec3 x{1.0, 0.0, 0.0}, n{0.0, 1.0, 0.0}, z{0.0, 0.0, 1.0};
};

enum class WireSprite { STRAIGHT, CORNER_A, CORNER_B };

struct WirePick {
    WireSprite sprite = WireSprite::STRAIGHT;
    int rotation = 0;  // quarter turns about n, +x toward -z
    int score = -999;
};

struct WireTile {
    glm::dvec3 position{0.0};
    glm::dvec3 mount{0.0};
};

struct WireDevice {
    int kind = 0;
    glm::dvec3 position{0.0};
    glm::dvec3 anchor{0.0};
    glm::dvec3 mount{0.0};
    bool on_wire = false;  // a switch lying on a wire
};

struct WireLook {
    std::map<int, int> arms;  // arm code → orange side
    WirePick pick;
};

struct WireStub {
    bool shown = false;
    int side = -1;     // orange side, -1 for none
    bool free = false; // toward a conduit: takes its side from the others
    int rotation = 0;  // quarter turns so the arm points along its code
    bool mirrored = false;
    bool corner = false;          // drawn as one corner with another stub
    WirePick corner_pick;
};

class WireNet {
public:
    static constexpr double TILE_SIZE = 1.1;
    static constexpr double NEIGHBOR_DIST = 1.3;
    static constexpr double NET_RADIUS = 48.0;
    static constexpr double WALL_LIFT = 0.01;
    static constexpr double PANEL_LINK_DIST = 2.0;
    static constexpr double LINK_DIST = 2.2;
    static constexpr double SWITCH_ON_WIRE = 0.45;

    // The tile or device frame: n along the mount (the up when the mount is
    // shorter than 0.1 or not a number), x east on floors and ceilings.
    static WireFrame frame(const glm::dvec3& position, const glm::dvec3& mount);
    static glm::dvec3 mount_or_up(const glm::dvec3& position, const glm::dvec3& mount);
    static glm::dvec3 dir_vec(int code, const WireFrame& f);
    // The code 0..3 nearest the offset's direction in the frame's plane, -1 when none is within about 45°.
    static int dir_code(const glm::dvec3& offset, const WireFrame& f);
    // Same plane, or floor and wall meeting at an edge; never floor and ceiling.
    static bool can_link(const glm::dvec3& pa, const glm::dvec3& ma, const glm::dvec3& pb, const glm::dvec3& mb);
    static WirePick pick_sprite(const std::map<int, int>& wanted);
    static std::vector<WireLook> rebuild(const std::vector<WireTile>& tiles, const std::vector<WireDevice>& devices);
    // The stubs of device `self` toward tiles (with their looks) and other devices.
    static std::array<WireStub, 4> device_stubs(int self, const std::vector<WireDevice>& devices,
                                                const std::vector<WireTile>& tiles,
                                                const std::vector<WireLook>& looks);
    static bool is_device(int kind);
    // The sprite's arms at rotation 0: arm code → orange side.
    static const std::map<int, int>& sprite_arms(WireSprite s);
};

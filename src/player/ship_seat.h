#pragma once
// The hero's side of a ship's pilot seat: a free seat within 1.6 m, taking it
// (at once offline or for the hero's own ship; online a mirrored ship's seat
// is asked of the server), sitting and standing up.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

class PilotSeat;
namespace engine {
class Node;
}

class ShipSeat {
public:
    static constexpr double REACH = 1.6;

    struct Links {
        std::function<void(bool seated)> body_shown = nullptr;   // the body, held views and hand
        std::function<void(bool on)> physics = nullptr;          // the physics step
        std::function<void()> close_crafting = nullptr;
        std::function<void(bool in_ship)> touch_mode = nullptr;
        std::function<void()> capture_pointer = nullptr;
        std::function<void()> own_camera = nullptr;              // the hero's camera current again
        std::function<void()> fresh_facing = nullptr;
        std::function<void()> rebuild_held = nullptr;
        std::function<void(int64_t)> ask_seat = nullptr;         // online: the server is asked
        std::function<bool()> online = nullptr;
    };

    explicit ShipSeat(Links links) : _l(std::move(links)) {}

    // The first ship nobody pilots with its seat within reach of `hero_pos`.
    static PilotSeat* in_reach(const std::vector<engine::Node*>& world_children, const glm::dvec3& hero_pos);
    void sit(PilotSeat& ship, engine::Node& hero);
    void enter(PilotSeat& ship, engine::Node& hero);
    void leave();

    bool in_ship() const { return _in_ship; }
    PilotSeat* ship() const { return _ship; }
    void forget_ship(const PilotSeat* ship) {
        if (_ship == ship) _ship = nullptr;
    }

private:
    Links _l;
    PilotSeat* _ship = nullptr;
    bool _in_ship = false;
};

#pragma once
// The solar system: the six planets of the planet table and the one in play,
// the sun and the other planets shown while in space, the ship's target, the
// capture of a ship that comes near another planet, and every planet switch.
// The planet in play is always at the origin.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/files/json_file.h"
#include "engine/render/node_3d.h"
#include "engine/scene/node_ref.h"
#include "sky/planet_table.h"
#include "sky/solar_map.h"
#include "sky/solar_system_world.h"

class World;
class SolarShip;

namespace engine {
class MeshInstance3D;
}

class SolarSystem final : public engine::Node3D {
public:
    SolarSystem() : engine::Node3D("SolarSystem") {}

    static constexpr double SUN_RADIUS = 9000.0;

    int active = 0;
    int selected = -1;             // the planet chosen on the map, -1 for none
    engine::Node* ship = nullptr;  // the ship this client flies
    // Planets found so far and those with an observatory (indices 0..5); a
    // saved world brings its own sets back. Every planet is open to flight
    // whatever they hold.
    std::set<int> discovered{0};
    std::set<int> has_observatory;
    // Offline, the objects of the planet left are kept in the World's
    // planet_store as a record and those of a planet visited before are made
    // again; the game scene hands in the save's record functions.
    std::function<engine::Json(World*)> collect_planet;
    std::function<void(World*, const engine::Json&)> restore_planet;

    // What the switch needs of its other neighbours; each may be empty.
    struct Hooks {
        // Online: a network game (without it, the World's platform says).
        std::function<bool()> online;
    } hooks;
    // The game scene's side of a switch, set once by the ships link (a test
    // may set its own first); without one nothing is remade or carried.
    void set_world_links(std::unique_ptr<SolarSystemWorld> links) { _links = std::move(links); }
    SolarSystemWorld* world_links() const { return _links.get(); }

    glm::dvec3 position_of(int i) const { return SolarMap::position_of(i, active); }
    bool is_discovered(int i) const { return SolarMap::is_discovered(i); }
    std::vector<int> discovered_list() const { return SolarMap::discovered_list(); }
    std::vector<std::string> build_observatory(int from_index);
    int target_index() const;
    void cycle_target();
    TargetInfo target_info() const;

    // Ignored without a World and for an index outside 0..5; offline, the
    // planet in play again changes nothing.
    void change_planet(int index, const std::vector<engine::Node*>& keep = {});
    void follow_ship(int index, engine::Node* s, const glm::dmat4& xf);
    // Runs the capture check for the ship once (the frame does it in space).
    bool capture_check();

    engine::MeshInstance3D* sun() const { return _sun; }
    engine::MeshInstance3D* proxy(int i) const;
    // The hero's ship while its node still lives and stands in the World,
    // and where it stands; a save keeps nothing of a freed one.
    engine::Node* own_ship() const;
    std::optional<glm::dvec3> own_ship_position() const { return own_ship() ? _ship_pos() : std::nullopt; }

protected:
    void _ready() override;
    void _process(double delta_seconds) override;

private:
    World* _world() const;
    SolarShip* _ship() const;
    std::optional<glm::dvec3> _ship_pos() const;
    void _build_bodies();
    void _switch_captured(int i, const glm::dvec3& rel);

    std::unique_ptr<SolarSystemWorld> _links;
    mutable engine::NodeRef _ship_ref;
    mutable engine::Node* _ship_seen = nullptr;
    engine::MeshInstance3D* _sun = nullptr;
    std::vector<engine::MeshInstance3D*> _proxies;
};

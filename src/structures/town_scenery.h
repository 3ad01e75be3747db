#pragma once
// The spawn town's dressing in a client's world: the decor models placed
// once the player comes near and the ground under the town exists, their
// collision, lights, labels, the street lamps' halos and ground pools, and
// the night lights switched by the sun. Main thread only.
#include <map>
#include <string>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/visual_instance_3d.h"
#include "engine/render/node_3d.h"
#include "structures/town_layout.h"

class StructureSounds;
class StructuresHost;
class World;

class TownScenery {
public:
    static constexpr const char* TOWN_MODEL = "models/SpawnTown/%s.glb";
    static constexpr double PLACE_DIST = 220.0;
    static constexpr double LIGHTS_ON_SUN = 0.03;
    static constexpr double LIGHTS_OFF_SUN = 0.08;
    static constexpr double CHECK_MS = 1000.0;

    // The sun's height, the clock and the other players' figures (no
    // lights switched without a host), and the door's and the fountain's
    // sound (silent without); the structures part's.
    void link(const StructuresHost* host, StructureSounds* sounds) {
        _host = host;
        _sounds = sounds;
    }

    // Each frame with a local player: places the town once, then the lights.
    void update(World& world);
    // The planet is left: the decor goes with the world's nodes.
    void forget(World& world);

    bool placed() const { return _town_placed; }
    bool night() const { return _town_night; }
    engine::Node3D* town_node() const { return _town_node; }

    // The night state after a sun height, from the state before.
    static bool next_night(bool night, double sun);

private:
    void _place(World& world);
    void _place_decor(World& world, const TownDecor& d);
    void _collect_glow(engine::Node* model);
    void _apply_glow();
    void _build_glow_meshes();
    void _update_lights(World& world);

    const StructuresHost* _host = nullptr;
    StructureSounds* _sounds = nullptr;
    bool _town_placed = false;
    engine::Node3D* _town_node = nullptr;
    bool _town_night = true;
    double _town_check_t = 0.0;
    struct Glow {
        std::shared_ptr<engine::StandardMaterial> material;
        glm::vec3 night_emission{0.0f};
        glm::vec4 night_albedo{1.0f};
    };
    std::vector<engine::OmniLight3D*> _night_lights;
    std::vector<Glow> _glow;
    std::vector<glm::mat4> _pools, _halos;
    std::vector<engine::VisualInstance3D*> _glow_meshes;
    std::vector<engine::BodyId> _bodies;
    // The model files' bytes, read once a run: a second placement parses
    // them from memory.
    std::map<std::string, std::string> _model_bytes;
};

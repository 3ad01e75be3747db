#pragma once
// The World: the planet in play. It owns the active profile, the terrain, the
// chunks and their pipeline, the look of the planet, and as children every
// object on the planet; it runs the per-frame update of the whole planet.
//
// It is a hub that names no subsystem: each subsystem installs its part of
// the World's state as a WorldComponent from its own folder, hooks its frame
// steps into the fixed order of frame_step.h and hears the World's events
// (chunks, blocks, planet load and leave) through that interface. Other
// subsystems reach a part through its accessor (blocks(), plants(), water(),
// pipeline(), look()); the World keeps the operations that span parts.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/files/json_file.h"
#include "engine/scene/node_ref.h"
#include "engine/physics/physics_world.h"
#include "engine/render/node_3d.h"
#include "planet/planet_profile.h"
#include "planet/terrain.h"
#include "world/frame_step.h"
#include "world/world_component.h"
#include "world/world_settings.h"

class Chunk;
class ChunkPipeline;
class EditJournal;
struct BlockRayHit;
class WorldBlocks;
class WorldFarObjects;
class WorldLook;
class CaveDarkness;
class WorldWater;
class WorldPlants;
class NetShipMirror;

namespace engine {
class Material;
class Mesh;
}

class World : public engine::Node3D {
public:
    static constexpr int CHUNK = 16;
    static constexpr int LAYERS = 128;
    static constexpr int GROUND = 64;
    static constexpr int B = 18;
    static constexpr double BEACON_SIDE = 4.5;

    struct BeaconRow {
        std::string_view planet;
        std::string_view model;
        glm::vec3 light;
    };
    static constexpr BeaconRow BEACONS[] = {
        {"Арида", "models/Beacons/beacon_arida.glb", {1.0f, 0.62f, 0.25f}},
        {"Петра", "models/Beacons/beacon_petra.glb", {0.4f, 1.0f, 0.3f}},
        {"Сильва", "models/Beacons/beacon_silva.glb", {0.35f, 0.95f, 0.9f}},
        {"Сердолик", "models/Beacons/beacon_serdolik.glb", {1.0f, 0.25f, 0.08f}},
        {"Кузня-9", "models/Beacons/beacon_kuznya.glb", {1.0f, 0.45f, 0.1f}},
    };

    // How the World learns its platform; tests and the server pick their own.
    struct Platform {
        bool mobile = false;
        bool dedicated_server = false;
        bool online_client = false;
        int64_t server_seed = 1337;
    };

    World();
    ~World() override;

    // Exported defaults; a scene may change them before the World enters.
    int render_distance = 8;
    int64_t world_seed = 1337;
    int worker_count = 4;
    int mesh_applies_per_frame = 2;

    engine::Node* player = nullptr;  // followed body (the hero, its ship, or a free camera)
    PlanetProfile profile;
    std::map<int, engine::Json> planet_store;
    // A tutorial node exists: it suppresses the world events of the frame
    // update and keeps the starter site unplaced (its part sets this).
    bool tutorial_present = false;
    bool tut_on = false;   // the training ground stands on this planet
    bool town_on = false;  // the spawn town stands on this planet
    bool space_mode = false;
    bool clouds_enabled = true;
    bool wreck_placed = false;
    bool starter_ruin_done = false;
    std::set<std::string> ruin_looted;
    // The node of building pieces: nothing makes one, so it stays empty.
    engine::Node* building = nullptr;
    // Tables of the natural spawns and the derelict sites, kept with the save:
    // region key -> game day of the last wild potato, region key -> Unix time
    // of the last beach stone, names of the planets whose site was cleared.
    std::map<std::string, int64_t> wild_days;
    std::map<std::string, double> stone_regions;
    std::set<std::string> derelict_cleared;
    // Mirrored ships by id; a ship freed elsewhere reads as null here.
    std::map<int64_t, engine::NodeRef> net_ships;
    // Shared crash sites by crash id: the falling pod, then its wreck
    // (crash_sites.h). A wreck erases its own entry when it leaves.
    std::map<int64_t, engine::NodeRef> net_crashes;
    // The active planet's gravity factor, published by every planet load for
    // the player and the creatures (kept here rather than in a global).
    double planet_g = 1.0;
    double render_scale = 0.7;
    double max_fps = 0.0;  // 0: uncapped

    // Set before the World enters the scene (the default: an offline game).
    void set_platform(const Platform& p) { _platform = p; }
    const Platform& platform() const { return _platform; }
    void set_settings_source(WorldSettings::Source src) { _settings = std::move(src); }
    const WorldSettings::Source& settings_source() const { return _settings; }

    void load_planet(const PlanetProfile& p);
    void leave_planet(const std::vector<engine::Node*>& keep);
    const std::string& planet_name() const { return profile.name; }
    glm::dvec3 get_spawn_position();
    // The town's beds on this planet (none without a town) and where a hero
    // wakes at bed k: 0.9 m over the bed along its up.
    int town_beds() const;
    glm::dvec3 town_bed_spot(int k) const;
    void apply_live_setting(std::string_view key);
    engine::Node* local_player() const;

    // The followed body. Any node that is a FollowedBody.
    void set_player(engine::Node* body) { player = body; }
    std::optional<glm::dvec3> player_position() const;

    // Parts and the frame order. Parts are called in the order installed.
    template <class T>
    T& add_component(std::unique_ptr<T> c) {
        T& ref = *c;
        _components.push_back(std::move(c));
        if (_started) ref.start(*this);
        return ref;
    }
    // The installed part of type T, or null: for the rare direct ask.
    template <class T>
    T* part() const {
        for (const auto& c : _components)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    void add_frame_step(FrameStep step, std::function<void(double)> fn);
    // One row's steps alone, as frame_update runs them (benchmarks time rows).
    void run_frame_step(FrameStep step, double delta_seconds);

    ChunkPipeline& pipeline() { return *_pipeline; }
    WorldLook& look() { return *_look; }
    const ChunkPipeline& pipeline() const { return *_pipeline; }
    Terrain& terrain() { return _terrain; }
    // The collision world of the planet's static bodies.
    engine::PhysicsWorld& physics() { return *_own_physics; }

    int pending_count() const;

    // Terrain queries of the main thread (noise slot 0).
    int surface_layer(const glm::dvec3& dir) { return _terrain.surface_layer(dir); }

    // The events the pipeline and the block API raise: every installed part
    // hears them, in install order.
    void notify_chunk_has_data(Chunk& chunk);
    void notify_chunk_meshed(const ChunkKey& key);
    void notify_chunk_unloaded(const ChunkKey& key);
    void notify_block_dug(int face, int i, int j, int y);
    void notify_block_written(int face, int i, int j, int y, int blk);
    void notify_sky_dimmed(const SkyDimming& d);
    CaveDarkness& cave_darkness() { return *_cave; }
    // Plants, thorns and their rebuilds (world_plants.h).
    WorldPlants& plants() { return *_plants; }
    void grass_disturb(int face, int i, int j, int y, bool had_grass);
    void flush_plants_dirty();

    const std::vector<engine::Node*>& permanent_children() const { return _permanent; }

    // Blocks, claims and the edit journal (world_blocks.h); far-object
    // hiding and the decor stash (world_far_objects.h).
    WorldBlocks& blocks() { return *_blocks; }
    const WorldBlocks& blocks() const { return *_blocks; }
    WorldFarObjects& far_objects() { return *_far_objects; }
    // The water flow and grass regrowth (world_water.h).
    WorldWater& water() { return *_water; }
    int get_block_ijy(int face, int i, int j, int y) const;
    int get_block_at(const glm::dvec3& pos) const;
    bool set_block_ijy(int face, int i, int j, int y, int blk);
    double ground_radius_below(const glm::dvec3& pos) const;
    bool may_touch(const glm::dvec3& pos) const;
    int64_t claim_owner_at(const glm::dvec3& pos, int64_t only = 0) const;
    // The chunk of the block at pos (carried over seams) exists, is meshed
    // and does not wait for its first collision shape.
    bool chunk_ready_at(const glm::dvec3& pos) const;
    std::optional<BlockRayHit> raycast(const glm::dvec3& origin, const glm::dvec3& dir, double max_dist) const;
    // An energy shot's beam, pulse, flash and sparks (shot_fx.h); the
    // weapons and the network's relayed shots draw through it.
    void draw_shot(const glm::dvec3& from, const glm::dvec3& to, const glm::vec3& colour, bool hit);
    // Mirrored ships (net_ship_mirror.h): rows checked here, the ship side
    // installed by the ship subsystem makes and moves them.
    NetShipMirror* ship_mirror = nullptr;
    void net_ship_state(int64_t sid, std::span<const double> row, bool snap);
    void remove_net_ship(int64_t sid);
    bool take_ship_seat(int64_t sid, engine::Node& player);
    // The server carried the local player along in a ship to the row's
    // planet: the player rides it there, aboard; false when there is no
    // ship subsystem, the row is bad or this client drives that ship.
    bool carry_in_ship(int64_t sid, std::span<const double> row);
    void warn_net_row(const char* what);
    // A crash the server announced (checked; other planets and known ids
    // ignored) and the server's word that a wreck was opened (world_crashes.cpp).
    void spawn_net_crash(int64_t planet, int64_t id, const glm::dvec3& spot, int64_t seed, std::string_view variant,
                         double age);
    void net_crash_done(int64_t id, bool mine);
    // A one-shot puff of small cubes.
    void burst(const glm::dvec3& at, const glm::dvec3& col, int amount = 14, double size = 0.11, double speed = 2.6);
    engine::Node* beacon() const { return _beacon; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta_seconds) override { frame_update(delta_seconds); }

private:
    // One frame of the World's update (the scene tree calls it as _process).
    void frame_update(double delta_seconds);
    void _place_spawn_beacon();
    void _apply_platform_settings();
    void _start_up();
    std::optional<engine::KeyValue> _setting(std::string_view key) const;

    Platform _platform;
    WorldSettings::Source _settings;
    std::unique_ptr<engine::PhysicsWorld> _own_physics;
    Terrain _terrain;
    std::vector<std::unique_ptr<WorldComponent>> _components;
    ChunkPipeline* _pipeline = nullptr;
    WorldBlocks* _blocks = nullptr;
    WorldFarObjects* _far_objects = nullptr;
    WorldWater* _water = nullptr;
    CaveDarkness* _cave = nullptr;
    WorldPlants* _plants = nullptr;
    WorldLook* _look = nullptr;
    std::array<std::vector<std::function<void(double)>>, size_t(FrameStep::COUNT)> _steps;
    std::vector<engine::Node*> _permanent;
    engine::Node* _beacon = nullptr;
    engine::BodyId _beacon_body = engine::NO_BODY;
    bool _started = false;
    double _last_row_warning = -1.0e9;
    std::shared_ptr<engine::Mesh> _burst_mesh;  // every puff's cube, made on the first
};

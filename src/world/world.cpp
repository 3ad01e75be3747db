/*
 * Runs the planet in play as a hub over an ordered list of parts. The constructor installs the
 * core parts, and the first entry into the tree settles settings, seed, noise sets and look before
 * it starts them. A planet change goes through leave_planet, which drops the old planet's objects,
 * and load_planet, which clears the parts, swaps profile and terrain, prepares the parts and then
 * places the beacon. Frame steps and events are plain fan-outs, so install order decides which
 * part sees a change first.
 */
#include "world/world.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "planet/geom.h"
#include "planet/mesh_result.h"
#include "planet/mesh_result_pool.h"
#include "planet/mesher.h"
#include "world/cave_darkness.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/followed_body.h"
#include "world/world_blocks.h"
#include "world/world_far_objects.h"
#include "world/chunk_batches.h"
#include "world/world_look.h"
#include "world/world_plants.h"
#include "world/world_water.h"
#include "engine/files/user_paths.h"
#include "engine/physics/physics_world.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/light_3d.h"
#include "engine/render/mesh_instance_3d.h"

// The parts belong to _components; the typed pointers beside it only borrow them. The pipeline
// goes in first and the blocks second, and the loops over parts below depend on that order.
World::World() : engine::Node3D("World"), _own_physics(std::make_unique<engine::PhysicsWorld>()) {
    auto pipeline = std::make_unique<ChunkPipeline>(*this);
    _pipeline = pipeline.get();
    _components.push_back(std::move(pipeline));
    _blocks = &add_component(std::make_unique<WorldBlocks>(*this));
    _far_objects = &add_component(std::make_unique<WorldFarObjects>(*this));
    _water = &add_component(std::make_unique<WorldWater>(*this));
    _cave = &add_component(std::make_unique<CaveDarkness>());
    _plants = &add_component(std::make_unique<WorldPlants>());
    add_component(std::make_unique<ChunkBatches>());
    auto look = std::make_unique<WorldLook>();
    _look = look.get();
    _components.push_back(std::move(look));
    _pipeline->set_jobs(ChunkJobs{
        [this](int slot, const ChunkKey& key) {
            std::optional<GenResult> r = _terrain.gen_chunk_data(_terrain.noise(slot), key.face, key.ci, key.cj);
            // A generation that yields nothing still returns a result with its key and no cells,
            // so the job always hands back something that names its chunk.
            return r ? std::move(*r) : GenResult{key, {}, 0, 0};
        },
        [pool = std::make_shared<MeshResultPool>()](const MeshJob& job) -> std::shared_ptr<const MeshResult> {
            // Each worker keeps its mesher; the results chunks let go of come
            // back to the pool with their memory.
            thread_local Mesher mesher;
            return mesher.build(job.border, job.key.face, job.key.ci, job.key.cj, job.min_y, job.max_y, job.origin,
                                *pool);
        },
    });
}

World::~World() {
    // Tasks read the terrain: none may outlive it.
    if (_pipeline) {
        _pipeline->wait_all();
        // Chunks hold bodies of the physics world, which goes with the members.
        _pipeline->free_all_chunks();
    }
}

void World::add_frame_step(FrameStep step, std::function<void(double)> fn) {
    _steps[size_t(step)].push_back(std::move(fn));
}

// Steps of a row run in the order they were added. A step must not add another to its own row
// while running, since the vector may reallocate under this loop.
void World::run_frame_step(FrameStep step, double delta) {
    for (auto& fn : _steps[size_t(step)]) fn(delta);
}

void World::frame_update(double delta) {
    // Player and tutorial are read once, so a step that changes either affects the choice of rows
    // from the next frame on.
    const bool has_player = player != nullptr;
    const bool tut = tutorial_present;
    for (size_t s = 0; s < _steps.size(); ++s) {
        const FrameStepRow& row = FRAME_STEPS[s];
        if (row.needs_player && !has_player) break;  // every later step needs a player too
        if (row.off_in_tutorial && tut) continue;
        run_frame_step(FrameStep(s), delta);
    }
}

std::optional<glm::dvec3> World::player_position() const {
    // The cast gives null both for no player and for a node that is no FollowedBody, so callers
    // get nullopt in either case.
    if (const auto* body = dynamic_cast<const FollowedBody*>(player)) return body->followed_position();
    return std::nullopt;
}

std::optional<engine::KeyValue> World::_setting(std::string_view key) const {
    return _settings ? _settings(key) : std::nullopt;
}

void World::_enter_tree() {
    if (!_started) _start_up();
}

void World::_start_up() {
    // The World's own state first (platform, seed, noise sets, materials,
    // environment); then every part starts in install order: the World's own
    // (the pipeline, the block API, the far-object watch, the look), then
    // the subsystems' (cave and house life, the sky clock with rain, snow,
    // clouds and storm effects, water fish, music, the tutorial).
    // 4.
    _apply_platform_settings();
    // 5. An online client generates the server's world.
    if (_platform.online_client) world_seed = _platform.server_seed;
    // 6. Noise sets: worker_count + 1.
    _terrain.set_worker_count(worker_count);
    _terrain.load_planet(profile, world_seed);
    // The count is read back from the terrain so that the pipeline's slots match the noise sets,
    // which the jobs pick by slot.
    worker_count = _terrain.worker_count();
    _pipeline->reset_slots(worker_count);
    // 7. Materials, then the environment and its lights.
    _look->build_materials(*this);
    _look->build_environment(*this);
    // From here on add_component starts a part as it is installed; those installed earlier are
    // started by the loop below.
    _started = true;
    for (auto& c : _components) c->start(*this);
    // 10. Everything that exists now survives every planet change.
    _permanent = children();
}

void World::_exit_tree() {
    for (auto& c : _components) c->stop(*this);
}

void World::_apply_platform_settings() {
    // The mobile values go in first because the render distance set here is passed on to the
    // settings lookup that follows.
    if (_platform.mobile) {
        render_distance = 4;
        worker_count = 2;
        mesh_applies_per_frame = 1;
    }
    render_distance = WorldSettings::render_distance(_settings, render_distance);
    render_scale = WorldSettings::render_scale(_settings);
    clouds_enabled = WorldSettings::flag(_settings, "clouds", true);
    if (_platform.mobile) max_fps = 60.0;
}

void World::load_planet(const PlanetProfile& p) {
    // 1-2. Nothing of the old planet may be applied: wait for every task,
    // then empty the pipeline and free every chunk; every part drops its
    // registers of the old planet.
    for (auto& c : _components) c->clear_planet(*this);
    // 3. The profile; optional keys were filled by the planet table.
    profile = p;
    if (!tutorial_present) starter_ruin_done = false;
    planet_g = profile.gravity;
    // Here the seed comes from the profile, whereas start-up uses the world_seed field or the
    // server's seed.
    world_seed = profile.seed;
    // 4. Noise sets for the new seed and the city site.
    _terrain.set_worker_count(worker_count);
    _terrain.load_planet(profile, world_seed);
    _pipeline->reset_slots(_terrain.worker_count());
    // 5-7, 9-11. The sites and layouts stamped into the ground, the sky and
    // the proxy: all in place before any task reads them.
    for (auto& c : _components) c->prepare_planet(*this);
    // 8.
    _place_spawn_beacon();
}

// Removes the old planet's objects, except those in keep and the permanent children. Chunks,
// beacon and proxy are passed over too: load_planet clears the chunks and replaces the beacon.
void World::leave_planet(const std::vector<engine::Node*>& keep) {
    std::vector<engine::Node*> doomed;
    for (engine::Node* c : children()) {
        if (std::find(keep.begin(), keep.end(), c) != keep.end()) continue;
        if (std::find(_permanent.begin(), _permanent.end(), c) != _permanent.end()) continue;
        if (dynamic_cast<Chunk*>(c) || c == _beacon || c == static_cast<engine::Node*>(_look->proxy())) continue;
        doomed.push_back(c);
    }
    // Freed in a second pass, so the list of children is not disturbed while it is walked.
    for (engine::Node* c : doomed) c->queue_free();
    for (auto& c : _components) c->leave_planet(*this);
    for (auto it = net_ships.begin(); it != net_ships.end();) {
        engine::Node* ship = it->second.get();
        // An entry goes when its ship is already gone or is not travelling along in keep.
        if (!ship || std::find(keep.begin(), keep.end(), ship) == keep.end())
            it = net_ships.erase(it);
        else
            ++it;
    }
}

// The first part in install order that offers a point wins; the terrain's default serves when none
// does.
glm::dvec3 World::get_spawn_position() {
    for (const auto& c : _components)
        if (const std::optional<glm::dvec3> p = c->spawn_point(*this)) return *p;
    return _terrain.default_spawn_position();
}

int World::town_beds() const {
    for (const auto& c : _components)
        if (const int n = c->town_beds(*this); n > 0) return n;
    return 0;
}

// Without a town the answer is the zero vector, which is the planet's centre and no place to wake,
// so check town_beds first.
glm::dvec3 World::town_bed_spot(int k) const {
    for (const auto& c : _components)
        if (const std::optional<glm::dvec3> p = c->town_bed_spot(*this, k)) return *p;
    return glm::dvec3(0.0);
}

// Needs the terrain and the prepared parts, because the spot is measured from get_spawn_position.
// The old beacon goes before the row is looked up, so a planet without a row ends up with none.
void World::_place_spawn_beacon() {
    if (_beacon) {
        std::unique_ptr<engine::Node> gone = remove_child(_beacon);
        _beacon = nullptr;
    }
    // The body lives in the physics world, not under the node, so it has to be removed separately.
    if (_beacon_body != engine::NO_BODY) physics().remove_body(_beacon_body);
    _beacon_body = engine::NO_BODY;
    const BeaconRow* row = nullptr;
    for (const BeaconRow& r : BEACONS)
        if (r.planet == profile.name) row = &r;
    if (!row) return;
    std::error_code ec;
    // The error_code overload makes a failed file check count as a missing model instead of
    // throwing.
    if (!std::filesystem::exists(engine::resource_path(row->model), ec)) return;  // no model: no beacon
    const glm::dvec3 s = get_spawn_position();
    const glm::dvec3 u = glm::normalize(s);
    // Near the poles the cross product with Y would shrink towards zero, so X takes over: u = (0,
    // 1, 0) gives side = (0, 0, 1).
    const glm::dvec3 ref = std::abs(u.y) < 0.95 ? glm::dvec3(0, 1, 0) : glm::dvec3(1, 0, 0);
    const glm::dvec3 side = glm::normalize(glm::cross(ref, u));
    const glm::dvec3 d = glm::normalize(s + side * BEACON_SIDE);
    const glm::dvec3 fwd = glm::normalize(glm::cross(u, side));
    int h = _terrain.surface_layer(d);
    // Takes the lowest of the centre and four points 1.5 m around it, so the foot does not hang
    // over a dip: layers 66, 66, 65, 67, 66 give 65.
    for (const glm::dvec3& o : {side * 1.5, -side * 1.5, fwd * 1.5, -fwd * 1.5})
        h = std::min(h, _terrain.surface_layer(glm::normalize(d * Geom::RADIUS + o)));
    const glm::dvec3 x_axis = glm::normalize(glm::cross(d, -side));
    // A spot lower than Geom::GROUND is raised to that layer.
    const glm::dvec3 at = d * (Geom::layer_radius(std::max(h, Geom::GROUND)) + 1.0);
    auto* beacon = make_child<engine::Node3D>("SpawnBeacon");
    beacon->position = glm::vec3(at);
    beacon->basis = glm::mat3(glm::vec3(x_axis), glm::vec3(d), glm::vec3(-side));
    // A dedicated server skips the model but still gets the node, the light and the collision box.
    if (!platform().dedicated_server) {
        engine::GltfScene model = engine::load_glb(engine::resource_path(row->model));
        if (model.ok) {
            model.root->set_name("Model");
            beacon->add_child(std::move(model.root));
        }
    }
    auto* light = beacon->make_child<engine::OmniLight3D>("Light");
    light->color = row->light;
    light->energy = 1.4f;
    light->range = 8.0f;
    light->position = glm::vec3(0.0f, 3.2f, 0.0f);
    engine::BoxBodyDesc box;
    // Centred 2.0 along the up axis with a half height of 1.8, the box spans 0.2 to 3.8 above the
    // foot.
    box.placement.position = at + d * 2.0;
    box.placement.basis = glm::dmat3(x_axis, d, -side);
    box.half_extents = glm::dvec3(0.45, 1.8, 0.45);
    _beacon_body = physics().add_box(box);
    _beacon = beacon;
}

void World::apply_live_setting(std::string_view key) {
    if (key == "render_scale") {
        render_scale = WorldSettings::render_scale(_settings);
    } else if (key == "clouds") {
        clouds_enabled = WorldSettings::flag(_settings, "clouds", true);
    } else if (key == "brightness") {
        _look->set_brightness(WorldSettings::brightness(_settings));
    } else if (key == "shadows") {
        if (_look->sun_light())
            _look->sun_light()->shadow_enabled = WorldLook::sun_shadows(*this);
    } else if (key == "render_distance") {
        const int rd = WorldSettings::render_distance(_settings, render_distance);
        // An unchanged distance returns here, before the parts are told of the key.
        if (rd == render_distance) return;
        render_distance = rd;
        _look->set_fog_range(render_distance);
        // With a negative face there is no chunk to build the queues around.
        if (_pipeline->player_chunk().face >= 0) _pipeline->rebuild_queues();
    }
    for (auto& c : _components) c->live_setting(*this, key);
}

engine::Node* World::local_player() const {
    // Looks up the sibling named Player, which can differ from the followed body when that is a
    // ship or a free camera.
    return parent() ? parent()->find_child("Player") : nullptr;
}

int World::pending_count() const {
    int n = _pipeline->pending_count();
    // The pipeline is also one of the parts, so anything its pending_work reports is added on top
    // of the count above.
    for (const auto& c : _components) n += c->pending_work(*this);
    return n;
}


void World::notify_chunk_has_data(Chunk& chunk) {
    // WorldBlocks replays the journal's edits into the chunk and indexes it here, so parts
    // installed after it see the edited blocks.
    for (auto& c : _components) c->chunk_has_data(*this, chunk);
}

void World::notify_chunk_meshed(const ChunkKey& key) {
    for (auto& c : _components) c->chunk_meshed(*this, key);
}

void World::notify_chunk_unloaded(const ChunkKey& key) {
    // WorldBlocks drops the key from its index in this loop, so parts after it can no longer find
    // the chunk there.
    for (auto& c : _components) c->chunk_unloaded(*this, key);
}

void World::notify_block_dug(int face, int i, int j, int y) {
    // When a player's local dig succeeds, player_write_block raises this first and block_written
    // after it. A net client's request raises neither at that point.
    for (auto& c : _components) c->block_dug(*this, face, i, j, y);
}

void World::notify_block_written(int face, int i, int j, int y, int blk) {
    for (auto& c : _components) c->block_written(*this, face, i, j, y, blk);
}

void World::notify_sky_dimmed(const SkyDimming& d) {
    for (auto& c : _components) c->sky_dimmed(*this, d);
}

void World::grass_disturb(int face, int i, int j, int y, bool had_grass) {
    _plants->grass_disturb(*this, face, i, j, y, had_grass);
}

void World::flush_plants_dirty() { _plants->flush_plants_dirty(*this); }

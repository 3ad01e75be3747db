/*
 * Turns the cave journal and the World's chunk events into what the player meets underground:
 * dressed tunnels, beetles, buzzing puddles, sounds and the scare's figure and flash. Meshed
 * chunks wait in a queue, and each frame builds at most one of them into nodes and into the lookup
 * tables of web and puddle cells. The player check reads those tables, writes tears to the journal
 * and queues the chunk again. Journal changes mark the file dirty, and a worker saves a copy from
 * time to time. `world` gates nearly all of it, and `services` has to be set before the node
 * enters the tree, where the file and world key are read.
 */
#include "houses/cave_life.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "audio/sfx.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "engine/pool/worker_pool.h"
#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/cpu_particles_3d.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "houses/cave_age_file.h"
#include "houses/cave_hero.h"
#include "houses/cave_shapes.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "world/block_ray.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"
#include "world/world_blocks.h"
#include "planet/edit_journal.h"

namespace {

// A quarter of a web with its hub at texel (0, 0): seven rays and nine
// wavy rings, white on clear.
engine::Image web_image() {
    std::vector<uint8_t> px(64 * 64 * 4, 0);
    auto set = [&](int x, int y, uint8_t a) {
        uint8_t* p = &px[size_t((y * 64 + x) * 4)];
        // The stronger alpha stays where a ring (230) crosses a ray (255).
        p[0] = p[1] = p[2] = 255;
        p[3] = std::max(p[3], a);
    };
    // Clear texels are white too: linear filtering and mipmaps mix neighbours, and black ones
    // would give the threads dark edges.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &px[size_t((y * 64 + x) * 4)];
            p[0] = p[1] = p[2] = 255;
        }
    for (int ray = 0; ray < 7; ++ray) {
        // The offset of 0.3 keeps rays off both edges of the quarter: the first lies at about 3.9
        // degrees, the last at 81.
        const double a = (std::numbers::pi / 2.0) * (ray + 0.3) / 7.0;
        for (int t = 0; t < 128; ++t) {
            // Half-texel steps leave no gaps along a ray. The limit on x + y cuts the far corner
            // off, so the middle ray, at about 42 degrees, ends near radius 48 while the outer
            // ones run to the image's edge.
            const int x = int(std::cos(a) * t / 2.0), y = int(std::sin(a) * t / 2.0);
            if (x < 64 && y < 64 && x + y < 68) set(x, y, 255);
        }
    }
    for (int ring : {6, 13, 20, 27, 34, 41, 48, 55, 62})
        for (int s = 0; s < 120; ++s) {
            const double a = (std::numbers::pi / 2.0) * s / 119.0;
            // The wave is zero at both edges of the quarter, where a ring has its plain radius. In
            // between it swings by 8 percent, so ring 62 runs from about 57 to 67 and needs the
            // bounds check below.
            const double r = ring * (1.0 + 0.08 * std::sin(14.0 * a));
            const int x = int(std::cos(a) * r), y = int(std::sin(a) * r);
            if (x >= 0 && x < 64 && y >= 0 && y < 64 && x + y < 66) set(x, y, 230);
        }
    return engine::Image::from_rgba8(64, 64, std::move(px));
}

// Makes a new material on each call, so a caller may change its own copy without touching the
// others.
std::shared_ptr<engine::StandardMaterial> vertex_colour_material() {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->vertex_color_as_albedo = true;
    m->state.cull = engine::CullMode::Disabled;
    return m;
}

// The beetle in its own frame: x right, y up, head toward -z.
engine::SurfaceArrays beetle_arrays() {
    CaveShapes s;
    const glm::vec3 shell(0.12f, 0.1f, 0.07f);
    const glm::dvec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    s.cylinder({0, 0.012, 0}, Y, X, 1.5 * Z, 0.035, 0.028, 0.022, 7, shell);
    s.cone({0, 0.034, 0}, Y, X, 1.5 * Z, 0.028, 0.01, 7, shell * 1.3f);
    s.cylinder({0, 0.014, -0.055}, Y, X, Z, 0.016, 0.013, 0.016, 6, shell * 0.8f);
    auto limb = [&](const glm::dvec3& from, const glm::dvec3& to, double r0, double r1) {
        // A limb must not be vertical: its cross product with Y would be zero and could not be
        // normalized. All those drawn below lean sideways.
        const glm::dvec3 axis = glm::normalize(to - from);
        const glm::dvec3 a = glm::normalize(glm::cross(axis, Y)), b = glm::cross(axis, a);
        s.cylinder(from, axis, a, b, r0, r1, glm::distance(from, to), 3, shell * 0.7f);
    };
    for (int side : {-1, 1}) {
        // The last term splays the feet: the front one lands 0.015 ahead of its hip, the middle
        // one level with it and the rear one 0.015 behind.
        for (int k = 0; k < 3; ++k)
            limb({0.03 * side, 0.015, -0.03 + 0.03 * k}, {0.06 * side, 0.0, -0.03 + 0.03 * k + 0.015 * (k - 1)}, 0.004,
                 0.003);
        limb({0.008 * side, 0.02, -0.068}, {0.04 * side, 0.03, -0.12}, 0.0025, 0.0015);
    }
    return std::move(s).finish();
}

// Visits the node itself before its children, so a model whose root is already a visual is
// covered.
void each_visual(engine::Node& n, const std::function<void(engine::VisualInstance3D&)>& fn) {
    if (auto* v = dynamic_cast<engine::VisualInstance3D*>(&n)) fn(*v);
    for (engine::Node* c : n.children()) each_visual(*c, fn);
}

constexpr std::array<std::string_view, 9> PREWARM_KINDS = {"drip",    "web",   "bubble", "knock", "scratch",
                                                           "steps",   "whisper", "groan", "moan"};

}  // namespace

CaveLife::CaveLife() : engine::Node3D("CaveLife") {}

CaveLife::~CaveLife() {
    // The prewarm and a write in flight end before the node's parts go.
    _sound_pool.reset();
    _save_pool.reset();
}

// ---- The World's calls ----

void CaveLife::note_dug(int face, int i, int j, int y) {
    if (!world) return;
    // Brings a column past a face's edge to its own face, so one cell has one key in the journal
    // from whichever side it was dug.
    const ColumnRef col = Geom::wrap_column(face, i, j);
    const int surface = world->surface_layer(Geom::direction(col.face, col.i + 0.5, col.j + 0.5));
    // The top layers are open ground rather than cave: with the surface at 64, a dig at 63 or
    // higher is ignored and one at 62 is recorded.
    if (y >= surface - 1) return;
    const GridCell cell{col.face, col.i, col.j, y};
    if (!CaveJournal::valid_cell(cell)) return;
    _journal.note_dug(_planet(), cell, _now());
    _file_dirty = true;
}

void CaveLife::chunk_meshed(const ChunkKey& key) {
    // The set mirrors the queue, so a chunk reported several times before its turn is built once.
    // Whoever takes a key from one must take it from the other.
    if (_queued.insert(key).second) _queue.push_back(key);
}

void CaveLife::chunk_unloaded(const ChunkKey& key) { _drop_chunk(key); }

void CaveLife::clear_all() {
    // The keys are copied first because _drop_chunk erases from _built, which would break a loop
    // running over it.
    std::vector<ChunkKey> keys;
    for (const auto& [k, d] : _built) keys.push_back(k);
    for (const ChunkKey& k : keys) _drop_chunk(k);
    _built.clear();
    _queue.clear();
    _queued.clear();
    _webs.clear();
    _puddles.clear();
    for (engine::MeshInstance3D* n : _bug_nodes) n->queue_free();
    _bug_nodes.clear();
    _bugs.clear();
    _dread.end_scare(_hero(), *this);
}

// ---- Shared routines ----

double CaveLife::_now() const {
    const double d = services.links ? services.links->game_day() : 0.0;
    // The loader skips days that are not finite, so such a clock reading becomes day 0 before it
    // can reach the journal.
    return std::isfinite(d) ? d : 0.0;
}

const std::string& CaveLife::_planet() const {
    static const std::string none;
    return world ? world->planet_name() : none;
}

bool CaveLife::_near_player(const ChunkKey& key) const {
    if (!world) return false;
    const std::optional<glm::dvec3> p = world->player_position();
    if (!p || glm::length(*p) < 1e-9) return false;
    const glm::dvec3 c = Geom::direction(key.face, key.ci * 16 + 8.0, key.cj * 16 + 8.0);
    // Compares directions from the planet's centre, so the player's depth or height does not
    // count. The limit is 24 blocks for each chunk of NEAR_CHUNKS, wider than the straight reach
    // of the square that _recheck walks.
    return glm::distance(c, glm::normalize(*p)) * Geom::RADIUS < NEAR_CHUNKS * 16 * 1.5;
}

CaveHero* CaveLife::_hero() const { return services.links ? services.links->hero() : nullptr; }

engine::Node3D* CaveLife::dressing_node(const ChunkKey& key) const {
    auto it = _built.find(key);
    return it == _built.end() ? nullptr : it->second.node;
}

double CaveLife::flash_alpha() const { return _flash_alpha; }

// Takes away all that build_chunk made for this chunk, in the tables as well as the scene. A key
// still waiting in the queue stays there, which does no harm since build_chunk looks the chunk up
// afresh.
void CaveLife::_drop_chunk(const ChunkKey& key) {
    if (auto it = _built.find(key); it != _built.end()) {
        if (it->second.node) it->second.node->queue_free();
        _built.erase(it);
    }
    std::erase_if(_webs, [&](const auto& e) { return e.second == key; });
    std::erase_if(_puddles, [&](const auto& e) { return e.second == key; });
    // Runs from the back so that an erase does not shift the entries still to be visited. Beetle k
    // and node k belong together, so both lists lose the same index.
    for (size_t k = _bugs.size(); k-- > 0;)
        if (_bugs[k].ck == key) {
            _bug_nodes[k]->queue_free();
            _bug_nodes.erase(_bug_nodes.begin() + std::ptrdiff_t(k));
            _bugs.erase(_bugs.begin() + std::ptrdiff_t(k));
        }
}

// ---- Lifecycle ----

void CaveLife::_enter_tree() {
    _make_materials();
    // Fixed once: a slot change later on does not move this world's entries.
    _world_key = services.links ? services.links->world_key() : std::string();
    _file = services.file.empty() ? engine::user_path(CaveAgeFile::NAME) : services.file;
    // Without a key (a scene that saves nothing) the journal lives in memory only.
    if (!_world_key.empty()) CaveAgeFile::load(_file, _world_key, _journal);
}

// Digs and tears since the last save are written here, as no later frame will start one.
void CaveLife::_exit_tree() { flush(); }

void CaveLife::_process(double delta) {
    if (!world) return;
    // The shared number is -1 while the worker writes, then 1 for written or 0 for failed; it is
    // collected here, on the frame's thread.
    if (_save_result && *_save_result >= 0) {
        const bool ok = *_save_result == 1;
        _save_result.reset();
        _save_done(ok);
    }
    // One chunk per frame spreads the cost when many are meshed at once.
    if (!_queue.empty()) {
        const ChunkKey k = _queue.front();
        _queue.pop_front();
        _queued.erase(k);
        build_chunk(k);
    }
    CaveHero* hero = _hero();
    _recheck_t -= delta;
    if (_recheck_t <= 0.0) {
        _recheck_t = RECHECK_EVERY;
        _recheck();
    }
    _save_tick(delta);
    // Building and saving go on without a hero or in space mode; only beetles, touch and the scare
    // rest.
    if (!hero || world->space_mode) return;
    _update_bugs(delta, *hero);
    _check_t -= delta;
    // At most one check runs per frame. After a long frame the timer is lifted to zero, so the
    // missed checks do not pile up.
    if (_check_t <= 0.0) {
        // Carried over, so that five checks fall in every second whatever the frame rate.
        _check_t = std::max(_check_t + CHECK_EVERY, 0.0);
        _check_player(*hero);
    }
    _dread.update(delta, *hero, *this);
}

// Queues the meshed chunks around the player again. Nothing else would dress a tunnel whose cells
// came of age since its last build, or one that was out of range when it was meshed.
void CaveLife::_recheck() {
    const std::optional<glm::dvec3> p = world->player_position();
    if (!p) return;
    const BlockCell c = Geom::block_at(*p);
    const int ci = c.i / 16, cj = c.j / 16;
    const auto& chunks = world->pipeline().chunks();
    for (int di = -NEAR_CHUNKS; di <= NEAR_CHUNKS; ++di)
        for (int dj = -NEAR_CHUNKS; dj <= NEAR_CHUNKS; ++dj) {
            // Chunk numbers may run past the face's edge here; wrapping turns them into the
            // neighbouring face's chunk.
            const ChunkKey k = Geom::wrap_chunk(c.face, ci + di, cj + dj);
            auto it = chunks.find(k);
            if (it != chunks.end() && it->second && it->second->is_meshed) chunk_meshed(k);
        }
}

// ---- The age file ----

void CaveLife::_save_tick(double delta) {
    _save_t -= delta;
    if (_save_t > 0.0) return;
    _save_t = SAVE_EVERY;
    if (_file_dirty) _start_save();
}

void CaveLife::_start_save() {
    if (_world_key.empty()) {
        _file_dirty = false;
        return;
    }
    if (_save_result) return;  // one write at a time; this change goes with the next
    // Cleared before the journal is copied, so a dig made while the worker writes marks the file
    // dirty anew and is not lost.
    _file_dirty = false;
    if (!_save_pool) _save_pool = std::make_unique<engine::WorkerPool>(1);
    // The task and the node each hold a share of the result, so the worker can still store its
    // answer after the node has let go of its own.
    auto result = std::make_shared<std::atomic<int>>(-1);
    _save_result = result;
    // The worker gets its own copy: the journal goes on changing meanwhile,
    // and the text of a big file is built and written off the frame.
    _save_task = _save_pool->submit("cave_age_save", [result, path = _file, key = _world_key, copy = _journal] {
        *result = CaveAgeFile::save(path, key, copy.to_json()) ? 1 : 0;
    });
}

void CaveLife::_save_done(bool ok) {
    if (ok) {
        _write_failed_logged = false;
        return;
    }
    // Kept in memory and tried again at the next save time; said once, not
    // every 30 s of a full disk.
    _file_dirty = true;
    if (!_write_failed_logged)
        engine::log_warn("[caves] cannot write " + _file.string() + "; the cave ages stay in memory");
    _write_failed_logged = true;
}

// Leaves no write in flight and tries to put the newest journal on disk, on the calling thread.
void CaveLife::flush() {
    // Waiting comes first: otherwise the worker's older copy could land on top of the newer file
    // written below. The result is also final only after the wait.
    if (_save_pool && _save_task) _save_pool->wait(_save_task);
    if (_save_result) {
        const bool ok = *_save_result == 1;
        _save_result.reset();
        // A failed write marks the file dirty again, so it gets a second try below with the
        // current journal.
        _save_done(ok);
    }
    if (!_file_dirty) return;
    _file_dirty = false;
    if (_world_key.empty()) return;
    _save_done(CaveAgeFile::save(_file, _world_key, _journal.to_json()));
}

// ---- The dressing ----

void CaveLife::_make_materials() {
    // Entering the tree again keeps the first set, which built meshes share.
    if (_materials[0]) return;
    auto web = std::make_shared<engine::StandardMaterial>();
    web->albedo_texture = std::make_shared<engine::Texture>(
        web_image(), engine::TextureOptions{.filter = engine::TextureFilter::Linear, .mipmaps = true, .repeat = false});
    web->albedo_color = {0.92f, 0.92f, 0.9f, 1.0f};
    web->state.transparency = engine::Transparency::AlphaScissor;
    // Drawn threads have an alpha of 0.9 or 1 and pass; clear texels are cut. Cutting instead of
    // blending means webs need no sorting.
    web->state.alpha_scissor = 0.4f;
    web->state.cull = engine::CullMode::Disabled;
    web->roughness = 1.0f;
    auto lit = vertex_colour_material();
    lit->roughness = 0.85f;
    auto glow = vertex_colour_material();
    // Takes no light, so the mushrooms keep their full colour in a dark tunnel.
    glow->state.unshaded = true;
    auto puddle = std::make_shared<engine::StandardMaterial>();
    puddle->albedo_color = {0.2f, 0.24f, 0.1f, 0.88f};
    puddle->state.transparency = engine::Transparency::AlphaBlend;
    // Puddles are see-through, so they leave the depth buffer alone and do not hide other blended
    // things drawn after them.
    puddle->state.depth_write = false;
    puddle->state.cull = engine::CullMode::Disabled;
    puddle->metallic = 0.35f;
    puddle->roughness = 0.08f;
    // The order must be that of CaveSurface, because build_chunk picks a material by the surface's
    // index.
    _materials = {web, lit, glow, puddle};
    auto fly = std::make_shared<engine::StandardMaterial>();
    fly->albedo_color = {0.05f, 0.05f, 0.04f, 1.0f};
    fly->state.unshaded = true;
    fly->state.billboard = engine::BillboardMode::Enabled;
    _fly_quad = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::quad({0.025f, 0.025f}), fly);
}

// Rebuilds one chunk from nothing. Dropping comes before every test, so a chunk that is now out of
// range or without edits ends up bare instead of keeping its old dressing.
void CaveLife::build_chunk(const ChunkKey& key) {
    _drop_chunk(key);
    if (!world || !_near_player(key)) return;
    const std::string& planet = _planet();
    const EditJournal::ChunkEdits* edits = world->blocks().journal().chunk_edits(planet, key);
    if (!edits || edits->empty()) return;
    // The chunk may have been unloaded while its key was waiting, or hold no data yet. The size is
    // checked because the builder is given a bare pointer and expects all 32768 ids.
    auto it = world->pipeline().chunks().find(key);
    if (it == world->pipeline().chunks().end() || !it->second || !it->second->has_data ||
        it->second->data.size() != size_t(Geom::CHUNK_CELLS))
        return;
    CaveDressInput in;
    in.key = key;
    in.data = it->second->data.data();
    in.edits = edits;
    // These pointers lead into the journal itself and are used only during the call below, while
    // nothing changes it. A planet without entries leaves them null.
    if (auto d = _journal.dug().find(planet); d != _journal.dug().end()) in.dug = &d->second;
    if (auto t = _journal.torn().find(planet); t != _journal.torn().end()) in.torn = &t->second;
    in.now = _now();
    World* w = world;
    in.surface_layer = [w](const glm::dvec3& dir) { return w->surface_layer(dir); };
    in.block = [w](int f, int i, int j, int y) { return w->get_block_ijy(f, i, j, y); };
    build_cave_dressing(in, _dress);
    const CaveDressing& dress = _dress;
    if (dress.empty()) return;

    Dressed d;
    d.node = make_child<engine::Node3D>("Cave_" + std::to_string(key.face) + "_" + std::to_string(key.ci) + "_" +
                                        std::to_string(key.cj));
    // Vertices are stored relative to this point: as floats they stay fine-grained, which
    // coordinates measured from the planet's centre would not.
    d.node->position = glm::vec3(dress.origin);
    for (size_t s = 0; s < dress.surfaces.size(); ++s) {
        if (dress.features[s] == 0) continue;
        auto* mi = d.node->make_child<engine::MeshInstance3D>("Surface" + std::to_string(s));
        mi->mesh = engine::PrimitiveMeshes::make(dress.surfaces[s], _materials[s]);
        mi->cast_shadow = false;
    }
    for (size_t k = 0; k < dress.puddle_points.size() && k < size_t(CaveDressing::SWARMS); ++k)
        _add_swarm(d, dress.puddle_points[k]);
    // Each cell remembers its chunk, so a touch knows what to rebuild and _drop_chunk knows what
    // to remove.
    for (const GridCell& c : dress.webs) _webs[c] = key;
    for (const GridCell& c : dress.puddles) _puddles[c] = key;
    _built[key] = std::move(d);
    // Beetles need room to roam: seven floor points give none, eight do.
    if (dress.floors.size() >= 8) _spawn_bugs(key, dress.floors);
}

void CaveLife::_add_swarm(Dressed& d, const glm::dvec3& at) {
    const glm::dvec3 up = glm::normalize(at);
    auto* flies = d.node->make_child<engine::CpuParticles3D>("Flies", int64_t(std::hash<double>{}(at.x)));
    flies->draw_mesh = _fly_quad;
    flies->amount = 14;
    flies->lifetime = 2.4;
    flies->local_coords = true;
    flies->emission_shape = engine::EmissionShape::Sphere;
    flies->emission_sphere_radius = 0.35f;
    flies->direction = {0.0f, 1.0f, 0.0f};
    flies->spread_degrees = 180.0f;
    flies->gravity = glm::vec3(0.0f);
    flies->initial_velocity_min = 0.3f;
    flies->initial_velocity_max = 0.8f;
    flies->damping_min = 0.5f;
    flies->damping_max = 1.0f;
    // A reference nearly parallel to `up` would make the cross product vanish. Near the poles,
    // where up.y is 0.95 or more either way, the x axis takes over from the y axis.
    const glm::dvec3 ref = std::abs(up.y) >= 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 ex = glm::normalize(glm::cross(ref, up));
    flies->basis = glm::mat3(glm::dmat3(ex, up, glm::cross(ex, up)));
    // Subtracts the node's position as rounded to float, not the exact origin, so the swarm sits
    // right over its puddle. The node must therefore be placed before this call.
    flies->position = glm::vec3(at + 0.45 * up - glm::dvec3(d.node->position));
    flies->step(0.5);  // a formed swarm from the first frame
    // The first swarm starts the sound making, so worlds without puddles may never need it from
    // here.
    prewarm_sounds();
    Buzz b;
    b.at = at + 0.4 * up;
    // Without audio the entry keeps a null player, which the buzz loop in _check_player passes
    // over.
    if (services.audio) {
        b.player = services.audio->create_positional_player();
        b.player->set_unit_size(1.2);
        b.player->set_max_distance(9.0);
        b.player->set_volume_db(-10.0);
        b.player->set_position(b.at);
    }
    d.buzz.push_back(std::move(b));
}

// ---- Beetles and the touch of webs and puddles ----

void CaveLife::_spawn_bugs(const ChunkKey& key, std::vector<glm::dvec3> floors) {
    // One mesh is made with the first beetle and shared by all later ones.
    if (!_bug_mesh) {
        auto mat = vertex_colour_material();
        mat->state.cull = engine::CullMode::Back;
        mat->metallic = 0.4f;
        mat->roughness = 0.35f;
        _bug_mesh = engine::PrimitiveMeshes::make(beetle_arrays(), mat);
    }
    // `floors` came in by value, so the record that build_chunk reuses keeps its own array. The
    // beetles of a chunk share this one list, which must not change under them.
    auto path = std::make_shared<const std::vector<glm::dvec3>>(std::move(floors));
    for (CaveBug& b : CaveBugs::spawn(key, path, _rng)) {
        auto* n = make_child<engine::MeshInstance3D>("Beetle");
        n->mesh = _bug_mesh;
        n->cast_shadow = false;
        n->position = glm::vec3(b.pos);
        // Both lists grow in step; _update_bugs and _drop_chunk rely on equal indices.
        _bugs.push_back(std::move(b));
        _bug_nodes.push_back(n);
    }
}

void CaveLife::_update_bugs(double delta, CaveHero& hero) {
    const glm::dvec3 p = hero.position();
    for (size_t k = 0; k < _bugs.size(); ++k) {
        CaveBug& b = _bugs[k];
        CaveBugs::step(b, delta, p, _rng);
        engine::MeshInstance3D* n = _bug_nodes[k];
        n->visible = CaveBugs::visible(b);
        n->position = glm::vec3(b.pos);
        if (b.turned) n->basis = glm::mat3(b.basis);
    }
}

// Runs a few times a second, not each frame. Webs catch the body at the feet's cell and the one
// above, while puddles count at the feet alone.
void CaveLife::_check_player(CaveHero& hero) {
    const glm::dvec3 pos = hero.position();
    const glm::dvec3 feet = pos - hero.up() * 0.9;
    const BlockCell fc = Geom::block_at(feet);
    const GridCell head{fc.face, fc.i, fc.j, fc.y + 1};
    for (const GridCell& c : {GridCell(fc), head}) {
        auto it = _webs.find(c);
        if (it == _webs.end()) continue;
        // Copied out before the erase, which destroys the entry it points to.
        const ChunkKey ck = it->second;
        _webs.erase(it);
        // Erasing stops a second catch at the next check; the tear day tells the dressing about it
        // when the chunk is rebuilt, as queued below.
        _journal.note_torn(_planet(), c, _now());
        _file_dirty = true;
        hero.slow_at_least(WEB_SLOW);
        if (services.sfx) _play_at(services.sfx->memo_peek("cave_web" + std::to_string(_rng.randi_range(0, 3))), pos, -6.0);
        chunk_meshed(ck);
    }
    if (_puddles.count(fc)) {
        hero.slow_at_least(PUDDLE_SLOW);
        _in_puddle += CHECK_EVERY;
        // Time in the puddle is a sum of rounded steps: three of 0.2 give slightly more than 0.6.
        // The small margin keeps such an error from bringing the sickness one check early.
        if (_in_puddle > PUDDLE_SICK_AFTER + 1e-9) {
            hero.sicken_at_least(PUDDLE_SICK);
            // Said once per stay. When the hero cannot show the notice the flag stays unset, and
            // the next check tries again.
            if (!_stink_said && hero.notify(TEXT_STINK)) _stink_said = true;
        }
    } else {
        _in_puddle = 0.0;
        _stink_said = false;
    }
    Sfx* sfx = services.sfx;
    for (auto& [k, d] : _built)
        for (Buzz& b : d.buzz) {
            if (!b.player) continue;
            const bool near = glm::distance(b.at, pos) < BUZZ_NEAR;
            // The loop is made by the prewarm worker and may not be ready when the swarm appears,
            // so each check looks again until it is.
            if (!b.player->stream()) {
                Sfx::Stream loop = sfx ? sfx->memo_peek("cave_flies") : nullptr;
                if (!loop) continue;
                b.player->set_stream(loop);
            }
            if (near && !b.player->playing()) b.player->play(_rng.randf());
            else if (!near && b.player->playing()) b.player->stop();
            // A chance of 0.03 at five checks a second makes a bubble about every seven seconds
            // near one puddle.
            if (near && _rng.randf() < 0.03 && sfx)
                _play_at(sfx->memo_peek("cave_bubble" + std::to_string(_rng.randi_range(0, 3))), b.at, -8.0);
        }
}

// ---- Sounds ----

void CaveLife::prewarm_sounds() {
    if (_prewarm_started || !services.sfx) return;
    _prewarm_started = true;
    // The task holds a bare pointer to the Sfx, which must outlive this pool; the destructor ends
    // the pool before the node's other parts go.
    _sound_pool = std::make_unique<engine::WorkerPool>(1);
    Sfx* sfx = services.sfx;
    _sound_pool->submit("cave_prewarm", [sfx] {
        sfx->flies();
        // Nine kinds in four variants make 36 sounds, under the numbers that the random picks
        // elsewhere ask for.
        for (int v = 0; v < 4; ++v)
            for (std::string_view kind : PREWARM_KINDS) sfx->cave(kind, v);
        sfx->screech(0);
        sfx->screech(1);
    });
}

void CaveLife::play_cave(std::string_view kind, const glm::dvec3& at, double db) {
    if (!services.sfx) return;
    // A sound not made yet comes back null, and _play_at then stays silent rather than holding up
    // the frame.
    _play_at(services.sfx->memo_peek("cave_" + std::string(kind) + std::to_string(_rng.randi_range(0, 3))), at, db);
}

void CaveLife::_play_at(const std::shared_ptr<const engine::PcmStream>& stream, const glm::dvec3& at, double db) {
    if (!stream || !services.audio) return;
    // Takes an idle player first, then adds one while the pool has room, and at last cuts off the
    // one in front. Unit size and range are set once at creation; everything that differs per
    // sound is set on each use.
    engine::AudioPlayer* use = nullptr;
    for (auto& p : _amb_players)
        if (!p->playing()) {
            use = p.get();
            break;
        }
    if (!use && _amb_players.size() < size_t(SOUND_POOL)) {
        _amb_players.push_back(services.audio->create_positional_player());
        use = _amb_players.back().get();
        use->set_unit_size(5.0);
        use->set_max_distance(45.0);
    }
    if (!use) {
        use = _amb_players.front().get();
        use->stop();
    }
    use->set_stream(stream);
    use->set_volume_db(db);
    use->set_pitch(_rng.randf_range(0.9, 1.08));
    use->set_position(at);
    use->play();
}

void CaveLife::play_screech(int variant) {
    if (!services.sfx || !services.audio) return;
    // Finished players are cleared at the next screech. Until then the list owns them, as a player
    // held only by this function would be gone when it returns.
    std::erase_if(_screeches, [](const auto& p) { return !p->playing(); });
    auto p = services.audio->create_player();
    p->set_bus("Master");
    p->set_volume_db(0.0);
    p->set_stream(services.sfx->screech(variant));
    p->play();
    _screeches.push_back(std::move(p));
}

// ---- The scare's scene side ----

int CaveLife::surface_layer(const glm::dvec3& dir) { return world ? world->surface_layer(dir) : 0; }

int CaveLife::block(int face, int i, int j, int y) const { return world ? world->get_block_ijy(face, i, j, y) : 0; }

int CaveLife::block_at(const glm::dvec3& pos) const { return world ? world->get_block_at(pos) : 0; }

std::optional<glm::dvec3> CaveLife::ray_free_point(const glm::dvec3& from, const glm::dvec3& dir,
                                                   double max_dist) const {
    if (!world) return std::nullopt;
    const std::optional<BlockRayHit> hit = world->raycast(from, dir, max_dist);
    // An empty result means that nothing was hit within max_dist, or that there is no world.
    if (!hit) return std::nullopt;
    return hit->prev_pos;
}

void CaveLife::show_creature(const glm::dvec3& at, const glm::dmat3& basis) {
    // The figure is made at the first scare and then kept; later calls only move, turn and show
    // it.
    if (!_creature) {
        _creature = make_child<engine::Node3D>("Whisperer");
        auto* light = _creature->make_child<engine::OmniLight3D>("Glow");
        light->color = {0.6f, 0.75f, 1.0f};
        light->energy = 0.7f;
        light->range = 3.5f;
        light->shadow_enabled = false;
        light->position = {0.0f, 1.3f, 0.6f};
        // The shipped figure when the game has one, else a pale capsule of its height.
        const std::filesystem::path model = engine::resource_path(CREATURE_MODEL);
        std::error_code ec;
        engine::GltfScene scene;
        // The error code form reports a failed lookup as false instead of throwing, and the
        // capsule below steps in.
        if (std::filesystem::exists(model, ec)) scene = engine::load_glb(model);
        if (scene.ok) {
            engine::Node3D* figure = static_cast<engine::Node3D*>(_creature->add_child(std::move(scene.root)));
            each_visual(*figure, [](engine::VisualInstance3D& v) { v.cast_shadow = false; });
        } else {
            auto body_mat = std::make_shared<engine::StandardMaterial>();
            body_mat->albedo_color = {0.85f, 0.85f, 0.8f, 1.0f};
            auto* body = _creature->make_child<engine::MeshInstance3D>("Figure");
            body->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::capsule(0.22f, 2.1f, 12, 6), body_mat);
            // Half of the capsule's height of 2.1, so its foot rests on the node's origin.
            body->position = {0.0f, 1.05f, 0.0f};
            body->cast_shadow = false;
        }
        _creature->scale = glm::vec3(float(CaveDread::CREATURE_SCALE));
    }
    _creature->position = glm::vec3(at);
    _creature->basis = glm::mat3(basis);
    _creature->visible = true;
}

void CaveLife::hide_creature() {
    if (_creature) _creature->visible = false;
}

std::optional<glm::dvec3> CaveLife::creature_position() const {
    if (!_creature || !_creature->visible) return std::nullopt;
    return glm::dvec3(_creature->position);
}

void CaveLife::set_flash(double alpha) {
    _flash_alpha = alpha;
    // A negative alpha means no flash. Zero still keeps the layer shown, with a fully clear
    // rectangle.
    if (alpha < 0.0) {
        if (_overlay) _overlay->visible = false;
        return;
    }
    if (!_overlay) {
        // Drawn over everything, and no control: every click goes through.
        _overlay = make_child<engine::CanvasLayer>("ScareFlash", 50);
        _flash = _overlay->make_child<engine::CanvasItem>("Flash");
    }
    _overlay->visible = true;
    // Commands stay until cleared, so without this each call would lay another rectangle over the
    // last and the red would build up.
    _flash->clear_commands();
    _flash->draw_rect({{0.0f, 0.0f}, {16384.0f, 16384.0f}}, {0.25f, 0.0f, 0.02f, float(alpha)});
}

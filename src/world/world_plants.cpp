/*
 * Turns the KINDS table into shared quad meshes, rebuilds the plants of changed chunks a few per
 * frame, and adds desert life after a chunk is meshed. The start step names the pictures to decode
 * ahead; a mesh request later takes the decoded picture and builds the mesh once. Flora rules,
 * thorns and the record of populated chunks belong to one planet and are dropped between planets,
 * while the meshes are kept.
 */
#include "world/world_plants.h"

#include <filesystem>

#include "engine/core/int_math.h"
#include "engine/files/user_paths.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "planet/geom.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/flora_shaders.h"
#include "world/world.h"
#include "world/world_blocks.h"

const WorldPlants::KindRow* WorldPlants::kind_row(PlantFamily family, int kind) {
    for (const KindRow& r : KINDS)
        if (r.family == family && r.kind == kind) return &r;
    return nullptr;
}

void WorldPlants::start(World& world) {
    // Registered before the server check, so a dedicated server drains the rebuild set too.
    world.add_frame_step(FrameStep::PLANT_REBUILDS, [this, &world](double) { flush_plants_dirty(world); });
    if (world.platform().dedicated_server) return;  // it draws no plants
    std::vector<std::filesystem::path> pictures;
    for (const KindRow& row : KINDS) {
        const std::filesystem::path path = engine::resource_path(row.texture);
        std::error_code ec;
        // A missing picture is not queued, and the mesh request makes the same check before it
        // takes one.
        if (std::filesystem::exists(path, ec)) pictures.push_back(path);
    }
    _pictures.start(pictures);
}

void WorldPlants::clear_planet(World&) {
    _flora.reset();
    _thorns.clear();
    _life_done.clear();
}

// Without this reset the flora request would go on returning rules built from the previous profile
// and seed.
void WorldPlants::prepare_planet(World&) { _flora.reset(); }

void WorldPlants::leave_planet(World&) {
    _thorns.clear();
    _life_done.clear();
}

const Flora& WorldPlants::flora(World& world) {
    if (!_flora) _flora = std::make_unique<Flora>(world.profile, world.world_seed, world.terrain().derelict());
    return *_flora;
}

std::shared_ptr<engine::Mesh> WorldPlants::build_mesh(const KindRow& row, std::shared_ptr<engine::Texture> texture) {
    // Grass is also the fallback for a shader name that matches none of the tests below.
    std::string_view code = FloraShaders::grass();
    if (row.shader == "stem") code = FloraShaders::stem();
    if (row.shader == "lily") code = FloraShaders::lily();
    if (row.shader == "desert") code = FloraShaders::desert();
    auto material = std::make_shared<engine::ShaderMaterial>(
        std::make_shared<engine::Shader>(engine::ShaderMode::Spatial, std::string(code)));
    material->set_param("tex", std::move(texture));
    if (row.shader == "stem" || row.shader == "desert") {
        material->set_param("height", float(row.height));
        material->set_param("amp", float(row.amp));
        material->set_param("speed", float(row.speed));
    }
    if (row.shader == "desert") material->set_param("glow", float(row.glow));
    // The quad is a single face, so with culling on it would vanish when seen from behind.
    material->state.cull = engine::CullMode::Disabled;
    material->state.transparency = engine::Transparency::AlphaScissor;
    material->state.alpha_scissor = 0.5f;
    material->state.specular = false;

    // Reeds are 1.3 by 2.6 with centre 1.2, so x runs from -0.65 to 0.65 and y from -0.1 to 2.5:
    // the foot sits a little below the origin. A flat kind uses h as its depth in z and ignores
    // the centre offset.
    const float hw = float(row.w * 0.5), hh = float(row.h * 0.5), cy = float(row.centre_y);
    engine::SurfaceArrays a;
    if (row.flat) {
        a.vertices = {{-hw, 0, -hh}, {hw, 0, -hh}, {hw, 0, hh}, {-hw, 0, hh}};
        a.normals.assign(4, glm::vec3(0, 1, 0));
    } else {
        a.vertices = {{-hw, cy - hh, 0}, {hw, cy - hh, 0}, {hw, cy + hh, 0}, {-hw, cy + hh, 0}};
        // The normal points up, not along the z axis the quad faces, so both sides carry the same
        // one.
        a.normals.assign(4, glm::vec3(0, 1, 0));
    }
    // V runs downwards: the lower edge gets 1 and the upper edge 0, which keeps the picture
    // upright.
    a.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    a.colors.assign(4, glm::vec4(1.0f));
    a.indices = {0, 1, 2, 0, 2, 3};
    auto mesh = std::make_shared<engine::Mesh>();
    if (mesh->add_surface(std::move(a), std::move(material)) < 0) return nullptr;
    return mesh;
}

bool WorldPlants::picture_waiting(const KindRow& row) const {
    return _pictures.waiting(engine::resource_path(row.texture));
}

std::shared_ptr<engine::Mesh> WorldPlants::mesh(PlantFamily family, int kind) {
    for (size_t n = 0; n < std::size(KINDS); ++n) {
        const KindRow& row = KINDS[n];
        if (row.family != family || row.kind != kind) continue;
        if (!_mesh_tried[n]) {
            // Set before the attempt, so a missing or failed picture is not tried again on later
            // requests; they get the cached null.
            _mesh_tried[n] = true;
            const std::filesystem::path path = engine::resource_path(row.texture);
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) {
                std::shared_ptr<engine::Texture> tex = _pictures.take(path);
                if (tex) _meshes[n] = build_mesh(row, std::move(tex));
            }
        }
        return _meshes[n];
    }
    return nullptr;
}

void WorldPlants::flush_plants_dirty(World& world) {
    auto& dirty = world.blocks().plants_dirty_set;
    int rebuilt = 0;
    while (!dirty.empty() && rebuilt < PLANTS_PER_FRAME) {
        // Copied, because the erase below destroys the element. Five loaded chunks in the set take
        // three frames: two, two, then one.
        const ChunkKey key = *dirty.begin();
        dirty.erase(dirty.begin());
        Chunk* c = world.pipeline().chunk(key);
        if (!c) continue;  // gone: dropped without counting
        c->rebuild_grass();
        ++rebuilt;
    }
}

void WorldPlants::grass_disturb(World& world, int face, int i, int j, int y, bool had_grass) {
    // Rounds down for negative cells: -1 falls in chunk -1, where plain division would give 0 and
    // pick the wrong chunk.
    const ChunkKey key{face, int(engine::floor_div(i, Geom::CHUNK)), int(engine::floor_div(j, Geom::CHUNK))};
    // Rebuilt at once, outside the dirty set and its cap per frame.
    if (Chunk* c = world.pipeline().chunk(key)) c->rebuild_grass();
    if (had_grass && _spawns) _spawns->drop_grass_tuft(Geom::block_center(face, i, j, y));
}

// The insert comes last in the test, so a chunk turned away for want of a player is not recorded
// as done. Later meshes of a recorded chunk stop here, which keeps mushrooms and flytraps from
// being made twice.
void WorldPlants::chunk_meshed(World& world, const ChunkKey& key) {
    // Desert life grows for a player: without one the chunk waits for a later mesh.
    if (!Flora::arida_flora(world.profile) || !world.player || !_life_done.insert(key).second) return;
    Chunk* c = world.pipeline().chunk(key);
    if (!c || !c->has_data) return;
    std::function<bool(const glm::dvec3&)> guard;
    if (_desert) guard = [this](const glm::dvec3& at) { return _desert->in_safe_spawn(at); };
    const AridaLife life = flora(world).arida_life(key, c->data.data(), c->max_y, guard);
    if (_spawns)
        for (const glm::dvec3& at : life.mushrooms) _spawns->make_glow_mushroom(at);
    if (life.flytrap && _desert) _desert->make_flytrap(*life.flytrap);
}

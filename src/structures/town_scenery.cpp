/*
 * Places the spawn town's decor around the followed player and switches its night lighting by the
 * sun. Until the town is placed, each update tests distance and ground; after that, updates only
 * look at the lights. Placement runs through the decor list, gathering bodies, lamp lights,
 * glowing materials and the matrices of pools and halos, and then turns those matrices into two
 * instanced meshes. The night flag must be settled before the decor is built, because lights and
 * materials take their first state from it. Leaving the planet drops all gathered pointers but
 * keeps the cached model bytes for the next placement.
 */
#include "structures/town_scenery.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/files/json_file.h"
#include "engine/files/user_paths.h"
#include "engine/physics/physics_world.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/label_3d.h"
#include "engine/render/multi_mesh.h"
#include "engine/render/multi_mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "planet/vox.h"
#include "structures/spawn_town.h"
#include "structures/structures_host.h"
#include "structures/town_auto_door.h"
#include "structures/town_fountain.h"
#include "world/followed_body.h"
#include "world/world.h"

namespace {

// Night lamps are switched by group membership alone: each light stays in the first group and
// enters or leaves the second, while its energy and visibility are untouched here.
constexpr const char* LIGHT_GROUP = "world_fire_light";
constexpr const char* OFF_GROUP = "world_fire_light_off";

// Only these models have their light and emissive materials switched with the sun; a light on
// other decor never joins the off group here.
bool night_only(const std::string& m) { return m == "street_lamp" || m == "floodlight"; }

// Narrows to float only after the caller has composed the transform in double. The columns of b
// may carry scale, as the ground pools' do.
glm::mat4 to_mat4(const glm::dmat3& b, const glm::dvec3& p) {
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(glm::vec3(b[0]), 0.0f);
    m[1] = glm::vec4(glm::vec3(b[1]), 0.0f);
    m[2] = glm::vec4(glm::vec3(b[2]), 0.0f);
    m[3] = glm::vec4(glm::vec3(p), 1.0f);
    return m;
}

// Every mesh under a node with its transform relative to the node.
void each_mesh(engine::Node* n, const glm::mat4& above,
               const std::function<void(engine::MeshInstance3D&, const glm::mat4&)>& fn) {
    // The start node's own local matrix is included, so a model root's offset or scale reaches the
    // callback. Nodes that are not Node3D pass the parent's transform on unchanged.
    glm::mat4 here = above;
    if (auto* n3 = dynamic_cast<engine::Node3D*>(n)) here = above * n3->local_matrix();
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh) fn(*mi, here);
    for (engine::Node* c : n->children()) each_mesh(c, here, fn);
}

// A flat grid of cells, each coloured by its distance from the centre.
engine::SurfaceArrays disc_grid(int cells, bool stepped, const glm::vec3& colour, float scale) {
    // The disc fits a unit square centred on the origin, so its radius is 0.5 and instances scale
    // it to size.
    engine::SurfaceArrays a;
    const float h = 0.5f / float(cells);
    for (int gx = 0; gx < cells; ++gx)
        for (int gz = 0; gz < cells; ++gz) {
            const float cx = (gx + 0.5f) / float(cells) - 0.5f, cz = (gz + 0.5f) / float(cells) - 0.5f;
            const float r = std::sqrt(cx * cx + cz * cz) / 0.5f;
            // r is 1 at the middle of a square's side and above 1 in the corners, where the clamp
            // makes the cell black.
            float al = std::clamp(1.0f - r, 0.0f, 1.0f);
            // The stepped falloff rounds to fifths: at r = 0.5, al is 0.5, 0.25 * 5 + 0.5 = 1.75
            // floors to 1, giving 0.2. Beyond about r = 0.68 it rounds to 0, so a pool looks
            // smaller than its nominal radius.
            al = stepped ? std::floor(al * al * 5.0f + 0.5f) / 5.0f : al * al;
            // Brightness goes into the colour and alpha stays 1: under additive blending a black
            // cell adds nothing and so vanishes.
            const glm::vec4 c(colour * scale * al, 1.0f);
            const uint32_t base = uint32_t(a.vertices.size());
            // Pools lie in x-z (up y), halos stand in x-y (facing z).
            auto v = [&](float dx, float dz) {
                a.vertices.push_back(stepped ? glm::vec3(cx + dx, 0.0f, cz + dz) : glm::vec3(cx + dx, cz + dz, 0.0f));
                a.normals.push_back(stepped ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1));
                a.uvs.emplace_back(cx + 0.5f, cz + 0.5f);
                a.colors.push_back(c);
            };
            // Each cell gets four vertices of its own with one colour, so the cell stays flat
            // instead of blending into its neighbours.
            v(-h, -h);
            v(h, -h);
            v(h, h);
            v(-h, h);
            for (uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) a.indices.push_back(base + k);
        }
    return a;
}

// Additive and without depth writes, so overlapping discs brighten each other rather than hide one
// another. Vertex colour must feed the albedo, as it carries the whole falloff. Only the
// billboarded halos take fog.
std::shared_ptr<engine::StandardMaterial> glow_material(bool billboard) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->vertex_color_as_albedo = true;
    m->state.unshaded = true;
    m->state.transparency = engine::Transparency::AlphaBlend;
    m->state.blend = engine::BlendMode::Add;
    m->state.depth_write = false;
    m->state.cull = engine::CullMode::Disabled;
    m->state.fog = !billboard ? false : true;
    m->state.receive_shadows = false;
    if (billboard) m->state.billboard = engine::BillboardMode::Enabled;
    return m;
}

}  // namespace

// The gap between the two thresholds keeps the lamps from flickering near the horizon: a sun
// height of 0.05 leaves night as night and day as day. Night ends only above 0.08 and begins only
// below 0.03.
bool TownScenery::next_night(bool night, double sun) {
    if (night && sun > LIGHTS_OFF_SUN) return false;
    if (!night && sun < LIGHTS_ON_SUN) return true;
    return night;
}

void TownScenery::update(World& world) {
    if (!world.town_on) return;
    if (_town_placed) {
        _update_lights(world);
        return;
    }
    auto* body = dynamic_cast<FollowedBody*>(world.player);
    if (!body) return;
    // Positions are measured from the planet's centre, so normalizing the floor point gives the
    // local up, and the probe below sits 1.5 under the floor.
    const glm::dvec3 c = SpawnTown::floor_point(0.0, 0.0);
    if (glm::distance(body->followed_position(), c) > PLACE_DIST) return;
    if (world.get_block_at(c - glm::normalize(c) * 1.5) == Vox::AIR) return;  // not generated yet
    _place(world);
}

// Collision bodies live in the physics world rather than under the town node, so they are removed
// one by one. The remaining lists hold pointers into the departing nodes and must be emptied
// before another placement.
void TownScenery::forget(World& world) {
    for (const engine::BodyId b : _bodies) world.physics().remove_body(b);
    _bodies.clear();
    _town_node = nullptr;  // freed with the planet's other nodes by the world
    _town_placed = false;
    _night_lights.clear();
    _glow.clear();
    _pools.clear();
    _halos.clear();
    _glow_meshes.clear();
}

void TownScenery::_place(World& world) {
    _town_placed = true;
    _night_lights.clear();
    _glow.clear();
    _pools.clear();
    _halos.clear();
    _glow_meshes.clear();
    const glm::dvec3 c = SpawnTown::floor_point(0.0, 0.0);
    // With no earlier state to lean on, one threshold midway between the two switching heights
    // decides. Without a host or a sun height, the previous flag stands, which is night at first.
    if (_host)
        if (const std::optional<double> s = _host->sun_height(glm::normalize(c))) _town_night = *s < 0.055;
    _town_node = static_cast<engine::Node3D*>(world.add_child(std::make_unique<engine::Node3D>("SpawnTown")));
    for (const TownDecor& d : SpawnTown::decor()) _place_decor(world, d);
    // Has to follow the loop, which fills the pool and halo matrices.
    _build_glow_meshes();
}

void TownScenery::_place_decor(World& world, const TownDecor& d) {
    const glm::dvec3 p = SpawnTown::floor_point(d.x, d.z, d.lift);
    const auto [east, north, up] = SpawnTown::axes_at(p);
    // (east, up, east x up) turned about up: positive turns east toward north.
    const glm::dvec3 x = east * std::cos(d.rot) + north * std::sin(d.rot);
    // x, up and their cross product form a right-handed orthonormal basis; a rot of a quarter turn
    // points the model's x axis north.
    const glm::dmat3 b(x, up, glm::cross(x, up));
    auto* body = static_cast<engine::Node3D*>(_town_node->add_child(std::make_unique<engine::Node3D>(d.m)));
    body->position = glm::vec3(p);
    body->basis = glm::mat3(b);
    const bool night = night_only(d.m);

    const std::string path = engine::strf(TOWN_MODEL, d.m.c_str());
    auto cached = _model_bytes.find(path);
    if (cached == _model_bytes.end()) {
        const std::filesystem::path file = engine::resource_path(path);
        std::error_code ec;
        std::optional<std::string> bytes;
        // A name starting with an underscore, or one with no file, is cached as empty bytes, so
        // the disk is not asked again. Such an entry gets no model, yet its light, pool, halo and
        // text are still made.
        if (d.m.front() != '_' && std::filesystem::is_regular_file(file, ec)) bytes = engine::read_file(file);
        cached = _model_bytes.emplace(path, bytes.value_or(std::string())).first;
    }
    if (!cached->second.empty()) {
        engine::GltfScene scene = engine::load_glb_from_memory(cached->second, path);
        engine::Node* model = body->add_child(std::move(scene.root));
        if (d.solid) {
            std::vector<glm::vec3> verts;
            std::vector<int32_t> idx;
            // All surfaces merge into one soup. Vertices are turned by the decor's basis but stay
            // relative to p, which goes in separately as the origin, so the floats remain small
            // and precise.
            each_mesh(model, glm::mat4(1.0f), [&](engine::MeshInstance3D& mi, const glm::mat4& m) {
                // Meshes whose names begin with "Water" get no collision.
                if (mi.name().rfind("Water", 0) == 0) return;
                for (int s = 0; s < mi.mesh->surface_count(); ++s) {
                    const engine::SurfaceArrays& a = mi.mesh->surface(s).arrays;
                    // Indices count from zero within each surface, so they are shifted by the
                    // vertices already gathered; a surface without indices is taken as consecutive
                    // triangles.
                    const int32_t base = int32_t(verts.size());
                    for (const glm::vec3& v : a.vertices) verts.push_back(glm::mat3(b) * glm::vec3(m * glm::vec4(v, 1.0f)));
                    if (a.indices.empty())
                        for (size_t k = 0; k < a.vertices.size(); ++k) idx.push_back(base + int32_t(k));
                    else
                        for (const uint32_t k : a.indices) idx.push_back(base + int32_t(k));
                }
            });
            if (!idx.empty()) {
                engine::TriangleSoupDesc desc;
                desc.origin = p;
                desc.vertices = std::move(verts);
                desc.indices = std::move(idx);
                desc.enabled = true;
                _bodies.push_back(world.physics().add_triangle_soup(std::move(desc)));
            }
        }
        if (night) _collect_glow(model);
        if (d.m == "fountain") {
            auto fx = std::make_unique<TownFountain>();
            fx->sounds = _sounds;
            static_cast<TownFountain*>(body->add_child(std::move(fx)))->setup(model);
        }
        if (d.m == "auto_door") {
            auto door = std::make_unique<TownAutoDoor>();
            door->link(_host, _sounds);
            static_cast<TownAutoDoor*>(body->add_child(std::move(door)))->setup(model, body, &world.physics());
        }
    }
    if (d.light) {
        auto* l = static_cast<engine::OmniLight3D*>(body->add_child(std::make_unique<engine::OmniLight3D>("Light")));
        l->position = glm::vec3(*d.light);
        l->color = glm::vec3(d.light_color.value_or(glm::dvec3(1.0, 0.9, 0.7)));
        l->energy = 1.8f;
        l->range = float(d.light_range.value_or(10.0));
        l->shadow_enabled = false;
        l->add_to_group(LIGHT_GROUP);
        // A lamp placed by day starts in the off group, because _update_lights acts only when the
        // night state changes.
        if (night) {
            if (!_town_night) l->add_to_group(OFF_GROUP);
            _night_lights.push_back(l);
        }
    }
    if (d.pool) {
        // The disc is one unit wide, so a pool radius of 3 needs a scale of 6. The small lift
        // keeps it from fighting with the floor for depth; rot is left out since the disc is
        // round.
        const double w = 2.0 * *d.pool;
        _pools.push_back(to_mat4(glm::dmat3(east * w, up, glm::cross(east, up) * w), p + up * 0.04));
    }
    // The offset is turned with the model, but the halo itself needs no rotation because its
    // material faces the camera.
    if (d.glow) _halos.push_back(to_mat4(glm::dmat3(1.0), p + b * *d.glow));
    if (!d.text.empty()) {
        auto* label = static_cast<engine::Label3D*>(body->add_child(std::make_unique<engine::Label3D>("Text")));
        label->position = glm::vec3(0.0f, 1.55f, 0.09f);
        label->text = d.text;
        label->font_size = 36.0f;
        label->pixel_size = 0.0045f;
        label->outline_size = 8.0f;
        label->modulate = glm::vec4(1.0f, 0.97f, 0.88f, 1.0f);
        label->outline_modulate = glm::vec4(0.08f, 0.1f, 0.14f, 1.0f);
        label->billboard = engine::BillboardMode::Disabled;
    }
}

// Records the night look of each emissive material before _apply_glow can overwrite it. By day
// that call zeroes the emission, so a shared material met again is skipped by the zero test, and
// at night by the pointer test.
void TownScenery::_collect_glow(engine::Node* model) {
    each_mesh(model, glm::mat4(1.0f), [this](engine::MeshInstance3D& mi, const glm::mat4&) {
        for (int s = 0; s < mi.mesh->surface_count(); ++s) {
            auto m = std::dynamic_pointer_cast<engine::StandardMaterial>(mi.active_material(s));
            if (!m || m->emission == glm::vec3(0.0f)) continue;
            if (std::any_of(_glow.begin(), _glow.end(), [&](const Glow& g) { return g.material == m; })) continue;
            _glow.push_back({m, m->emission, m->albedo_color});
        }
        _apply_glow();
    });
}

// Always writes from the stored night values, so repeated calls are harmless. By day the albedo
// turns a neutral grey but keeps its own alpha.
void TownScenery::_apply_glow() {
    for (Glow& g : _glow) {
        g.material->emission = _town_night ? g.night_emission : glm::vec3(0.0f);
        g.material->albedo_color = _town_night ? g.night_albedo : glm::vec4(0.62f, 0.62f, 0.6f, g.night_albedo.a);
    }
    for (engine::VisualInstance3D* m : _glow_meshes) m->visible = _town_night;
}

void TownScenery::_build_glow_meshes() {
    auto make = [this](std::vector<glm::mat4>& at, engine::SurfaceArrays arrays, bool billboard, const char* name) {
        if (at.empty()) return;
        auto mm = std::make_shared<engine::MultiMesh>();
        mm->mesh = engine::PrimitiveMeshes::make(std::move(arrays), glow_material(billboard));
        // The matrices are in planet coordinates, which works because the town node is never given
        // a transform here.
        mm->set_instances(at);
        auto* node = static_cast<engine::MultiMeshInstance3D*>(
            _town_node->add_child(std::make_unique<engine::MultiMeshInstance3D>(name)));
        node->multimesh = mm;
        node->cast_shadow = false;
        // Set here because the _apply_glow calls made during placement ran before this node was
        // listed.
        node->visible = _town_night;
        _glow_meshes.push_back(node);
    };
    make(_pools, disc_grid(16, true, {1.0f, 0.78f, 0.45f}, 0.42f), false, "LampPools");
    engine::SurfaceArrays halo = disc_grid(8, false, {1.0f, 0.82f, 0.5f}, 0.5f);
    // Widens the halo disc from a radius of 0.5 to 0.8, since its instance matrices carry no
    // scale.
    for (glm::vec3& v : halo.vertices) v *= 1.6f;
    make(_halos, std::move(halo), true, "LampHalos");
}

void TownScenery::_update_lights(World& world) {
    if (_night_lights.empty() && _glow.empty() && _glow_meshes.empty()) return;
    if (!_host) return;
    const double now = _host->clock_ms();
    if (now - _town_check_t < CHECK_MS) return;
    // Stamped before the sun is read, so an unknown sun height also waits a full interval before
    // the next try.
    _town_check_t = now;
    const std::optional<double> s = _host->sun_height(glm::normalize(SpawnTown::floor_point(0.0, 0.0)));
    if (!s) return;
    const bool night = next_night(_town_night, *s);
    if (night == _town_night) return;
    // The flag must change before _apply_glow, which reads it for both the materials and the glow
    // meshes.
    _town_night = night;
    _apply_glow();
    for (engine::OmniLight3D* l : _night_lights) {
        if (night) l->remove_from_group(OFF_GROUP);
        else l->add_to_group(OFF_GROUP);
    }
    (void)world;
}

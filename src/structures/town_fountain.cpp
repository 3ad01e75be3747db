/*
 * Animates a fountain around a loaded model: emitters for the jets, fish posed by formula and a
 * looping sound. The sounds pointer has to be set before setup(), which builds the children and
 * the player; step() then asks for the sound stream once and compares the watcher's distance twice
 * a second. That check switches emitters, fish and sound together through _set_active(), and while
 * resting the clock stands still, so the fish resume where they stopped. The stream may arrive in
 * either state, so both _sound_arrived() and _set_active() can start it.
 */
#include "structures/town_fountain.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_player.h"
#include "engine/files/user_paths.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/scene/node_ref.h"
#include "engine/scene/scene_tree.h"
#include "structures/structure_sounds.h"

namespace {

constexpr glm::vec3 FISH_COLOURS[4] = {{0.95f, 0.42f, 0.08f}, {0.9f, 0.12f, 0.08f}, {1.0f, 0.78f, 0.15f}, {0.42f, 0.5f, 0.62f}};

// Built on the first call and then shared, so a change to the returned material shows on all water
// surfaces that use it.
std::shared_ptr<engine::StandardMaterial> water_material() {
    static const auto m = [] {
        auto w = std::make_shared<engine::StandardMaterial>();
        w->albedo_color = glm::vec4(0.3f, 0.61f, 0.75f, 0.7f);
        w->state.transparency = engine::Transparency::AlphaBlend;
        w->state.cull = engine::CullMode::Disabled;
        w->roughness = 0.06f;
        w->specular = 0.7f;
        w->emission = glm::vec3(0.036f, 0.073f, 0.09f);
        return w;
    }();
    return m;
}

std::shared_ptr<engine::StandardMaterial> drop_material() {
    static const auto m = [] {
        auto d = std::make_shared<engine::StandardMaterial>();
        d->albedo_color = glm::vec4(0.72f, 0.92f, 1.0f, 0.85f);
        d->state.unshaded = true;
        d->state.transparency = engine::Transparency::AlphaBlend;
        return d;
    }();
    return m;
}

// A positive angle turns +z toward +x: (0, 0, 1) at 90 degrees becomes (1, 0, 0). The four-sided
// loops below rely on this to go round the basin.
glm::vec3 turn_y(const glm::vec3& v, float deg) {
    const float a = glm::radians(deg), c = std::cos(a), s = std::sin(a);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

engine::Node3D* find_named(engine::Node* n, const std::string& name) {
    if (auto* n3 = dynamic_cast<engine::Node3D*>(n); n3 && n3->name() == name) return n3;
    for (engine::Node* c : n->children())
        if (engine::Node3D* f = find_named(c, name)) return f;
    return nullptr;
}

}  // namespace

void TownFountain::setup(engine::Node* model) {
    if (model) _dress_water(model);
    _streams();
    _add_fish();
    if (sounds) _sound = sounds->make_player();
    if (_sound) {
        _sound->set_positional(true);
        _sound->set_unit_size(5.0);
        _sound->set_max_distance(40.0);
        _sound->set_volume_db(-4.0);
    }
}

void TownFountain::_dress_water(engine::Node* n) {
    // Matches by prefix, so a mesh named just "Water" counts as well as numbered ones. The walk
    // goes on below a match.
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh && mi->name().rfind("Water", 0) == 0) {
        for (int s = 0; s < mi->mesh->surface_count(); ++s) mi->set_surface_override_material(s, water_material());
        mi->cast_shadow = false;
    }
    for (engine::Node* c : n->children()) _dress_water(c);
}

void TownFountain::_streams() {
    auto emitter = [this](const glm::vec3& at, const glm::vec3& dir, float spread, float v0, float v1, int amount,
                          double life, float edge) {
        // The tree owns the emitter; the raw pointer kept in _emitters holds as long as it stays a
        // child of this node.
        auto* e = static_cast<engine::CpuParticles3D*>(add_child(std::make_unique<engine::CpuParticles3D>("Stream")));
        e->position = at;
        e->direction = glm::normalize(dir);
        e->spread_degrees = spread;
        e->initial_velocity_min = v0;
        e->initial_velocity_max = v1;
        e->amount = amount;
        e->lifetime = life;
        e->gravity = glm::vec3(0, -9.8f, 0);
        e->local_coords = true;  // the fountain's own frame: its y is the planet's up here
        e->scale_min = 0.7f;
        e->scale_max = 1.2f;
        e->cast_shadow = false;
        e->draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(edge)), drop_material());
        _emitters.push_back(e);
        return e;
    };
    // At 3.6 to 4.2 m/s a drop rises about 0.66 to 0.9 m (v * v / 19.6) and is back at the tip
    // after at most 0.86 s, so a life of 0.95 s lets it fall a little past the tip.
    emitter({0.0f, float(Y_TIP), 0.0f}, {0, 1, 0}, 7.0f, 3.6f, 4.2f, 44, 0.95, 0.11f);
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 o = turn_y({0, 0, 1}, 90.0f * k);
        // Starts just outside the upper bowl (0.85 against HALF_TOP 0.8) and just above Y_TOP, so
        // the slow drops spill over the rim.
        auto* e = emitter(o * 0.85f + glm::vec3(0, 3.14f, 0), o, 8.0f, 0.4f, 0.7f, 18, 0.55, 0.08f);
        e->emission_shape = engine::EmissionShape::Box;
        // Spreads the source along the side it belongs to. abs() is needed because a turn can make
        // the extent negative, and the small addition keeps the flat axes from being zero.
        e->emission_box_extents = glm::abs(turn_y({0.7f, 0.0f, 0.0f}, 90.0f * k)) + glm::vec3(0.001f);
    }
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 o = turn_y({0, 0, 1}, 90.0f * k);
        // The direction climbs about 19 degrees. At 2.45 m/s a drop falls from 1.83 to the basin
        // level 0.62 in about 0.59 s and travels 1.36 outward, landing near 1.66 + 1.36 = 3.02,
        // where the splash emitter below stands. Changing speed, slope or spout height means
        // moving the splash too.
        emitter(o * float(SPOUT_R) + glm::vec3(0, float(SPOUT_Y), 0), o + glm::vec3(0, 0.35f, 0), 4.0f, 2.3f, 2.6f, 30, 0.75,
                0.09f);
        auto* s = emitter(o * 3.0f + glm::vec3(0, 0.64f, 0), {0, 1, 0}, 40.0f, 0.8f, 1.6f, 10, 0.4, 0.07f);
        s->emission_shape = engine::EmissionShape::Box;
        s->emission_box_extents = glm::vec3(0.15f, 0.001f, 0.15f);
    }
}

void TownFountain::_add_fish() {
    const std::filesystem::path file = engine::resource_path(FISH_MODEL);
    std::error_code ec;
    // With the error code given, a missing model does not throw; the fountain simply runs without
    // fish.
    if (!std::filesystem::is_regular_file(file, ec)) return;
    for (int i = 0; i < FISH_COUNT; ++i) {
        // Loaded once per fish, so each has its own nodes to pose and its own tail.
        engine::GltfScene scene = engine::load_glb(file);
        auto* node = static_cast<engine::Node3D*>(add_child(std::move(scene.root)));
        Fish f;
        f.node = node;
        f.tail = find_named(node, "Tail");
        // The generator has a fixed seed, so the order of these draws decides the school; a draw
        // added in between changes the fish after it.
        f.r = _rng.randf_range(1.3, 3.0);
        f.angle = _rng.randf_range(0.0, 2.0 * M_PI);
        // Odd fish get a negative speed and circle the other way.
        f.speed = _rng.randf_range(0.25, 0.5) * (i % 2 == 1 ? -1.0 : 1.0);
        f.depth = _rng.randf_range(0.2, 0.42);
        f.phase = _rng.randf_range(0.0, 2.0 * M_PI);
        f.scale = _rng.randf_range(0.9, 1.3);
        node->scale = glm::vec3(float(f.scale));
        // Each fish its own colour in a private copy of the body material.
        std::function<void(engine::Node*)> paint = [&](engine::Node* n) {
            if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh)
                for (int s = 0; s < mi->mesh->surface_count(); ++s) {
                    auto m = std::dynamic_pointer_cast<engine::StandardMaterial>(mi->active_material(s));
                    if (!m || m->resource_name != "fish_body") continue;
                    auto own = std::make_shared<engine::StandardMaterial>(*m);
                    own->albedo_color = glm::vec4(FISH_COLOURS[i % 4], 1.0f);
                    mi->set_surface_override_material(s, own);
                }
            for (engine::Node* c : n->children()) paint(c);
        };
        paint(node);
        _fish.push_back(f);
    }
}

// The square roots bend the circle into a rounded square that fits the basin, with x^4 + z^4 =
// R^4. At 45 degrees and R = 2 the point is (1.68, 1.68) instead of (1.41, 1.41).
glm::dvec3 TownFountain::fish_point(const Fish& f, double angle, double t) {
    // The ring breathes by 0.35, and the clamp holds it between 1.1 and 3.05: a fish with r = 3.0
    // would otherwise swing out to 3.35, close to the wall at 3.4.
    const double R = std::clamp(f.r + 0.35 * std::sin(0.3 * t + f.phase), 1.1, HALF_BASIN - 0.35);
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = (c < 0 ? -1.0 : 1.0) * std::sqrt(std::abs(c)) * R;
    const double z = (s < 0 ? -1.0 : 1.0) * std::sqrt(std::abs(s)) * R;
    return {x, Y_BASIN - f.depth + 0.03 * std::sin(2.0 * t + f.phase), z};
}

bool TownFountain::sounding() const { return _sound && _sound->playing(); }

void TownFountain::_set_active(bool on) {
    _active = on;
    for (engine::CpuParticles3D* e : _emitters) e->emitting = on;
    for (Fish& f : _fish) f.node->visible = on;
    if (!_sound) return;
    // A random start within the first three seconds; without a stream nothing plays until
    // _sound_arrived().
    if (on && _sound->stream()) _sound->play(_rng.randf_range(0.0, 3.0));
    else if (!on) _sound->stop();
}

void TownFountain::_sound_arrived(engine::PcmStreamPtr s) {
    if (!_sound || !s) return;
    _sound->set_stream(s);
    // Set once on arrival, so the sound does not follow a fountain moved later.
    _sound->set_position(glm::dvec3(global_position()) + glm::dvec3(0, 1.5, 0));
    if (_active) _sound->play(_rng.randf_range(0.0, 3.0));
}

void TownFountain::step(double delta, const glm::dvec3* watcher) {
    if (_sound && !_sound_asked) {
        _sound_asked = true;
        // The answer may come after this fountain has gone: then it is dropped.
        const engine::NodeRef self(this);
        sounds->request_fountain([self](engine::PcmStreamPtr s) {
            if (auto* f = static_cast<TownFountain*>(self.get())) f->_sound_arrived(std::move(s));
        });
    }
    _check -= delta;
    // _active starts out true, so the first step calls _set_active() even without a change;
    // otherwise a fountain that begins active would not have its state applied.
    if (_check <= 0.0 || _first) {
        _check = CHECK;
        const bool on = watcher && glm::distance(*watcher, glm::dvec3(global_position())) <= ACTIVE_DIST;
        if (_first || on != _active) _set_active(on);
        _first = false;
    }
    if (!_active) return;
    // The loop: a finished sound starts again while the fountain is active.
    if (_sound && _sound->stream() && !_sound->playing()) _sound->play();
    _t += delta;
    for (Fish& f : _fish) {
        // A burst of speed near the crest of a slow sine: the factor is 1 while the sine is at
        // most 0.85 and climbs to 2.5 at its peak. The phase keeps the fish from dashing together.
        const double dash = 1.0 + 1.5 * std::max(std::sin(0.7 * _t + 3.0 * f.phase) - 0.85, 0.0) / 0.15;
        // Dividing by the radius keeps the pace similar on wide and narrow rings: speed 0.4 at r =
        // 2 gives 0.32 radians, or about 0.64 m, per second.
        f.angle += f.speed * dash * delta * 1.6 / std::max(f.r, 1.0);
        const glm::dvec3 p = fish_point(f, f.angle, _t);
        // The heading comes from a point slightly ahead in the swimming direction, so it follows
        // the rounded corners and also suits fish going backwards in angle.
        const glm::dvec3 ahead = fish_point(f, f.angle + (f.speed < 0 ? -0.08 : 0.08), _t);
        f.node->position = glm::vec3(p);
        glm::dvec3 fwd = ahead - p;
        // The depth bob is left out so the fish stay level, which also keeps the basis below
        // orthonormal.
        fwd.y = 0.0;
        if (glm::length(fwd) > 1e-9) {
            fwd = glm::normalize(fwd);
            // The model looks along -z.
            const glm::dvec3 z = -fwd, y(0, 1, 0), x = glm::cross(y, z);
            f.node->basis = glm::mat3(glm::vec3(x), glm::vec3(y), glm::vec3(z));
        }
        if (f.tail) {
            const float a = float(0.45 * std::sin(_t * (9.0 + 6.0 * (dash - 1.0)) + f.phase));
            f.tail->basis = glm::mat3(std::cos(a), 0, -std::sin(a), 0, 1, 0, std::sin(a), 0, std::cos(a));
        }
    }
}

void TownFountain::_process(double delta) {
    glm::dvec3 at;
    bool have = false;
    if (tree())
        for (engine::Node* n : tree()->get_nodes_in_group("player"))
            if (auto* p = dynamic_cast<engine::Node3D*>(n)) {
                at = glm::dvec3(p->global_position());
                have = true;
                break;
            }
    // Only the first player node found counts as the watcher; a null pointer means nobody is there
    // and puts the fountain to rest.
    step(delta, have ? &at : nullptr);
}

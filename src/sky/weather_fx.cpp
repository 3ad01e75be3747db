/*
 * Runs the thunderstorm frame by frame: update moves the storm level, counts down to distant
 * flashes and, when not an online client, to its own strikes, then ages what earlier frames began
 * and adjusts the fog. strike turns a direction into a ground point, draws the bolt, queues
 * thunder and lets the struck block decide what happens there. TreeFires holds the burning state,
 * while _fire_nodes ties its serials to scene nodes. setup has to come first, because bolts and
 * flames take their materials from it.
 */
#include "sky/weather_fx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/environment.h"
#include "engine/render/light_3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/shader_material.h"
#include "planet/geom.h"
#include "sky/bolt_mesh.h"
#include "sky/cloud_layer.h"
#include "sky/sky_clock.h"
#include "sky/storm_shaders.h"

namespace {

// Builds a new material on each call, so the billboard mode setup gives the fire does not reach
// the bolt.
std::shared_ptr<engine::ShaderMaterial> additive(std::string_view code) {
    auto m = std::make_shared<engine::ShaderMaterial>(
        std::make_shared<engine::Shader>(engine::ShaderMode::Spatial, std::string(code)));
    m->state.unshaded = true;
    m->state.transparency = engine::Transparency::AlphaBlend;
    m->state.blend = engine::BlendMode::Add;
    m->state.cull = engine::CullMode::Disabled;
    m->state.depth_write = false;
    m->state.fog = false;
    m->state.receive_shadows = false;
    return m;
}

}  // namespace

WeatherFx::WeatherFx() : engine::Node3D("WeatherFx") {}

void WeatherFx::setup(World* world, int64_t seed) {
    _world = world;
    _rng.set_seed(seed);
    add_to_group(FireSource::GROUP);
    // The light is made once, so a repeated setup reseeds and renews the materials without adding
    // a second light.
    if (!_light) {
        _light = make_child<engine::OmniLight3D>("BoltLight");
        _light->color = {0.78f, 0.84f, 1.0f};
        _light->range = 90.0f;
        _light->shadow_enabled = false;
        _light->energy = 0.0f;
        _light->visible = false;
    }
    _bolt_mat = additive(StormShaders::bolt());
    _fire_mat = additive(StormShaders::fire());
    _fire_mat->state.billboard = engine::BillboardMode::Enabled;
}

void WeatherFx::update(double delta) {
    // Without a clock or a player nothing advances: countdowns, bolts, thunder and fires all hold
    // where they are.
    if (!hooks.clock || !hooks.player_position) return;
    const std::optional<glm::dvec3> player = hooks.player_position();
    if (!player) return;
    _clock_ms += delta * 1000.0;
    SkyClock& clock = *hooks.clock;
    const bool space = hooks.space_mode && hooks.space_mode();
    const bool raining = clock.is_raining() && !space;
    // A player at the planet's centre has no direction to normalize, so a fixed up stands in and
    // keeps NaN out of the sun height.
    const glm::dvec3 up = glm::length(*player) > 1e-9 ? glm::normalize(*player) : glm::dvec3(0, 1, 0);
    const bool night = clock.sun_height(up) < 0.0;
    heavy = storm::step_heavy(heavy, raining && night, delta);

    // Asked for once, as soon as the weather starts to turn, because the thunder in _age plays
    // only if it is already built.
    if (!_prewarm_started && (clock.wx > 0.05 || clock.is_raining())) {
        _prewarm_started = true;
        if (_effects) _effects->prewarm_thunder();
    }
    // Both countdowns run only above this level and otherwise keep their value, so a returning
    // storm resumes them instead of starting afresh.
    if (heavy > 0.5) {
        _sky_flash_t -= delta;
        if (_sky_flash_t <= 0.0) {
            _sky_flash_t = _rng.randf_range(storm::SKY_FLASH_MIN, storm::SKY_FLASH_MAX);
            _distant_flash(*player);
        }
        const bool online_client = hooks.online_client && hooks.online_client();
        // A client leaves this timer alone and gets its bolts through strike with a server id.
        // Here the id is -1 and this peer owns the bolt.
        if (!online_client) {
            _sp_bolt_t -= delta;
            if (_sp_bolt_t <= 0.0) {
                _sp_bolt_t = _rng.randf_range(storm::BOLT_MIN, storm::BOLT_MAX);
                strike(pick_bolt_dir(*player, _rng), -1, true);
            }
        }
    }
    // Runs whatever the storm level, so flashes, thunder and tree fires finish after the storm has
    // passed.
    _age(delta);
    _storm_fog();
}

void WeatherFx::_distant_flash(const glm::dvec3& player) {
    _flash.start(_rng.randf_range(0.35, 0.7));
    double dist = _rng.randf_range(600.0, 2500.0);
    // About a third of the flashes also show a bolt, 300 to 800 away; the others only light the
    // sky. Either way nothing is hit and _near_mark stays as it was.
    if (_rng.randf() < 0.35) {
        glm::dvec3 east, north;
        const glm::dvec3 up = glm::normalize(player);
        storm::surface_frame(up, east, north);
        const double angle = _rng.randf_range(0.0, 2.0 * std::numbers::pi);
        dist = _rng.randf_range(300.0, 800.0);
        const glm::dvec3 d = glm::normalize(player + (east * std::cos(angle) + north * std::sin(angle)) * dist);
        // The foot is set 3 below the player's own radius, with no ground lookup for a bolt that
        // is only for show.
        _draw_bolt(d * storm::CLOUD_TOP_RADIUS, d * (glm::length(player) - 3.0));
    }
    _queue_thunder(dist);
}

void WeatherFx::_queue_thunder(double distance) { _thunders.push_back(storm::thunder_at(distance)); }

void WeatherFx::strike(const glm::dvec3& dir_in, int64_t id, bool mine) {
    if (!hooks.player_position) return;
    const std::optional<glm::dvec3> player = hooks.player_position();
    // Written as a negated comparison so that a NaN length is refused too; the second test refuses
    // an infinite one.
    if (!player || !(glm::length(dir_in) > 1e-9) || !std::isfinite(glm::length(dir_in))) return;
    const glm::dvec3 dir = glm::normalize(dir_in);
    const glm::dvec3 probe = dir * storm::PROBE_RADIUS;
    // A negative radius means no ground was found. The bolt then ends at the player's own radius,
    // and light, thunder and the player hit still work, but the return below skips bursts, block
    // changes and creature hits.
    double r = hooks.blocks ? hooks.blocks->ground_radius_below(probe) : -1.0;
    const bool unloaded = r < 0.0;
    if (unloaded) r = glm::length(*player);
    const glm::dvec3 ground = dir * r;
    _draw_bolt(dir * storm::CLOUD_TOP_RADIUS, ground);
    if (_light) {
        _light->position = glm::vec3(ground + dir * 25.0);
        _near_mark = true;
    }
    _flash.start(1.0);
    const std::optional<glm::dvec3> cam = hooks.camera_position ? hooks.camera_position() : std::nullopt;
    // Thunder is timed from the camera, where the listener looks from, and from the player when
    // there is no camera. The player hit below always measures from the player.
    _queue_thunder(glm::length(cam.value_or(*player) - ground));
    // Not tied to mine: each peer checks its own player against each bolt it is given.
    if (storm::hits_player(glm::length(*player - ground)) && _effects) _effects->hit_player(ground);
    if (unloaded) return;

    const BlockId top = hooks.top_block_below ? hooks.top_block_below(probe) : Vox::AIR;
    // Half a unit under the ground radius, so the lookup lands inside the struck block and not on
    // its upper face.
    const BlockCell cell = Geom::block_at(dir * (r - 0.5));
    auto burst = [this](const glm::dvec3& at, const glm::dvec3& c, int n, double size, double speed) {
        if (hooks.burst) hooks.burst(at, c, n, size, speed);
    };
    if (top == Vox::LOG || top == Vox::LEAVES) {
        // Every peer starts the fire, so all see it burn; mine travels along and decides in
        // TreeFires::step who edits the blocks.
        _ignite_tree(cell.face, cell.i, cell.j, cell.y, id, mine);
        burst(ground, {1.0, 0.7, 0.3}, 18, 0.12, 4.0);
    } else if (storm::is_crater_block(top)) {
        burst(ground, {0.3, 0.24, 0.18}, 26, 0.16, 5.0);
        burst(ground, {1.0, 0.85, 0.5}, 10, 0.07, 6.0);
        if (mine && hooks.blocks) {
            const std::vector<SkyCell> cells =
                storm::crater_cells(id, {cell.face, cell.i, cell.j, cell.y}, *hooks.blocks);
            const std::vector<SkyCell> report = storm::clear_cells(cells, *hooks.blocks);
            const bool online_client = hooks.online_client && hooks.online_client();
            // Sends only what was really cleared, and only for a bolt the server numbered; an
            // offline bolt has id -1 and stays local.
            if (!report.empty() && online_client && id >= 0 && _effects) _effects->report_cells(id, report);
        }
    } else if (top == Vox::WATER) {
        burst(ground, {0.7, 0.8, 0.95}, 20, 0.1, 5.0);
    } else {
        burst(ground, {1.0, 0.9, 0.6}, 14, 0.06, 5.0);
    }
    if (mine && _effects) _effects->hit_creatures(ground, storm::HIT_RADIUS + 0.5, storm::CREATURE_DAMAGE);
}

void WeatherFx::_ignite_tree(int f, int i, int j, int y, int64_t id, bool mine) {
    if (!hooks.blocks) return;
    // No visuals when no trunk is near or it already burns. The returned pointer is used at once,
    // before the fire list can change.
    if (const TreeFire* fire = _fires.ignite(f, i, j, y, id, mine, *hooks.blocks)) _make_fire_visuals(*fire);
}

void WeatherFx::_make_fire_visuals(const TreeFire& fire) {
    auto* node = make_child<engine::Node3D>("TreeFire");
    const glm::dvec3 up = glm::normalize(fire.pos);
    glm::dvec3 east, north;
    storm::surface_frame(up, east, north);
    node->position = glm::vec3(fire.pos);
    // The node's y axis points away from the planet, so the flame and glow offsets below are
    // heights above the crown point wherever the tree stands.
    node->basis = glm::mat3(glm::vec3(east), glm::vec3(up), glm::vec3(glm::cross(east, up)));

    // _age finds this child and the light below by the names "Flames" and "Glow", so renaming one
    // here would leave it burning or steady.
    auto* flames = node->make_child<engine::CpuParticles3D>("Flames", fire.serial);
    flames->amount = 80;
    flames->lifetime = 1.1;
    flames->local_coords = true;
    flames->position = {0.0f, 1.0f, 0.0f};
    flames->emission_shape = engine::EmissionShape::Box;
    flames->emission_box_extents = {3.0f, 2.2f, 3.0f};
    flames->direction = {0.0f, 1.0f, 0.0f};
    flames->spread_degrees = 15.0f;
    flames->initial_velocity_min = 1.0f;
    flames->initial_velocity_max = 2.4f;
    flames->gravity = {0.0f, 1.5f, 0.0f};
    flames->scale_min = 1.0f;
    flames->scale_max = 1.9f;
    flames->color_ramp = {{0.0f, {1.0f, 0.85f, 0.35f, 1.0f}},
                          {0.35f, {1.0f, 0.45f, 0.08f, 0.9f}},
                          {0.7f, {0.7f, 0.15f, 0.02f, 0.45f}},
                          {1.0f, {0.35f, 0.05f, 0.0f, 0.0f}}};
    auto quad = std::make_shared<engine::Mesh>();
    quad->add_surface(engine::PrimitiveMeshes::quad({0.9f, 1.1f}), _fire_mat);
    flames->draw_mesh = quad;
    flames->visibility_aabb = {{-5, -8, -5}, {5, 8, 5}, true};
    flames->cast_shadow = false;

    auto* glow = node->make_child<engine::OmniLight3D>("Glow");
    glow->color = {1.0f, 0.5f, 0.18f};
    glow->range = 16.0f;
    glow->energy = 3.0f;
    glow->shadow_enabled = false;
    glow->position = {0.0f, 4.0f, 0.0f};
    if (_effects) _effects->start_crackle(*node);
    // A borrowed pointer: the node belongs to the scene as a child, and the entry is erased when
    // _age removes it.
    _fire_nodes[fire.serial] = node;
}

void WeatherFx::_draw_bolt(const glm::dvec3& from, const glm::dvec3& to) {
    if (!hooks.camera_position) return;
    const std::optional<glm::dvec3> eye = hooks.camera_position();
    // The strip is built to suit the eye's position, so without a camera there is no bolt to draw.
    if (!eye) return;
    const BoltMesh m = BoltMesh::build(from, to, *eye, _rng);
    engine::SurfaceArrays a;
    a.vertices.reserve(m.positions.size());
    for (size_t k = 0; k < m.positions.size(); ++k) {
        a.vertices.emplace_back(m.positions[k]);
        // The bolt shader reads just this alpha and supplies the colour itself, so the white has
        // no effect on the look.
        a.colors.emplace_back(1.0f, 1.0f, 1.0f, float(m.alpha[k]));
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->add_surface(std::move(a), _bolt_mat);
    auto* node = make_child<engine::MeshInstance3D>("Bolt");
    node->mesh = std::move(mesh);
    node->cast_shadow = false;
    node->extra_cull_margin = 500.0f;
    _bolts.push_back({node, 0.0});
}

void WeatherFx::_age(double delta) {
    // The flash: the sky, the ambient light, the clouds and the near light.
    _flash_now = _flash.step(delta);
    if (hooks.clock) hooks.clock->flash = _flash_now;
    if (hooks.clouds) hooks.clouds->set_flash(_flash_now);
    if (_light) {
        _light->energy = float(9.0 * _flash_now);
        // A distant flash alone does not switch the light on, since _near_mark is set by strike.
        _light->visible = _flash_now > 0.01 && _near_mark;
    }
    // Bolts flicker with the flash shape and go after 0.6 s.
    for (size_t k = _bolts.size(); k-- > 0;) {
        Bolt& b = _bolts[k];
        b.age += delta;
        b.node->visible = storm::flash_shape(b.age) > 0.15;
        if (b.age > 0.6) {
            // remove_child hands over ownership, and gone frees the node at the end of this block;
            // the entry holding its pointer goes right after.
            std::unique_ptr<engine::Node> gone = remove_child(b.node);
            _bolts.erase(_bolts.begin() + std::ptrdiff_t(k));
        }
    }
    if (_bolts.empty()) _near_mark = false;
    // Thunder: only sounds already built; the main thread never builds one.
    for (size_t k = 0; k < _thunders.size();) {
        // The index moves on only for thunder still waiting, because an erase brings the next
        // entry to the same k.
        storm::Thunder& t = _thunders[k];
        t.t -= delta;
        if (t.t > 0.0) {
            ++k;
            continue;
        }
        const int variant = int(_rng.randi_range(0, 1));
        const double pitch = _rng.randf_range(0.88, 1.06);
        // The result is ignored: thunder that cannot play now is dropped, not tried again.
        if (_effects) _effects->play_thunder(t.kind, variant, t.db, pitch);
        _thunders.erase(_thunders.begin() + std::ptrdiff_t(k));
    }
    // Tree fires.
    if (hooks.blocks) {
        const bool online_client = hooks.online_client && hooks.online_client();
        const TreeFireStep s = _fires.step(delta, *hooks.blocks, online_client);
        for (const TreeFireStep::Burnt& b : s.burnt) {
            if (hooks.burst) hooks.burst(b.fire.pos, {0.18, 0.16, 0.15}, 30, 0.14, 2.0);
            // An offline owner gets a filled report as well, so the client check is what keeps it
            // from being sent.
            if (!b.report.empty() && online_client && b.fire.id >= 0 && _effects)
                _effects->report_cells(b.fire.id, b.report);
            if (auto it = _fire_nodes.find(b.fire.serial); it != _fire_nodes.end())
                if (auto* flames = dynamic_cast<engine::CpuParticles3D*>(it->second->find_child("Flames")))
                    flames->emitting = false;
        }
        for (int64_t serial : s.removed) {
            if (auto it = _fire_nodes.find(serial); it != _fire_nodes.end()) {
                std::unique_ptr<engine::Node> gone = remove_child(it->second);
                _fire_nodes.erase(it);
            }
        }
        int k = 0;
        for (const TreeFire& f : _fires.fires()) {
            if (auto it = _fire_nodes.find(f.serial); it != _fire_nodes.end())
                if (auto* glow = dynamic_cast<engine::OmniLight3D*>(it->second->find_child("Glow")))
                    glow->energy = float(2.8 + 0.6 * std::sin(_clock_ms * 0.023 + k));
            ++k;
        }
    }
}

void WeatherFx::_storm_fog() {
    engine::Environment* env = hooks.environment ? hooks.environment() : nullptr;
    if (!env) return;
    double start = env->fog_begin, end = env->fog_end;
    // The fog works in doubles on copies, and the environment is written only when apply reports a
    // change.
    if (_fog.apply(heavy, start, end)) {
        env->fog_begin = float(start);
        env->fog_end = float(end);
    }
}

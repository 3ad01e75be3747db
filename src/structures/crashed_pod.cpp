/*
 * Runs a wreck from its impact to its cold embers. start fixes seed, place and facing and builds
 * hull, physics body, flames, smoke, sounds and guard; it reads world, variant, late, sounds and
 * crash_id, so these must be set before it. frame then advances the clock _t, which leads through
 * the first fire, the flare-up, _burn_down and the embers until the node frees itself. Enough
 * hits, or the server's answer, end it sooner through _take_apart. _taken halts frame, while
 * _burned switches it and the fire queries from the hull's flames to the embers.
 */
#include "structures/crashed_pod.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/hash.h"
#include "engine/physics/physics_world.h"
#include "engine/render/cpu_particles_3d.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/scene/node_ref.h"
#include "items/drop_item.h"
#include "world/item_ids.h"
#include "planet/terrain.h"
#include "sky/fire_source.h"
#include "structures/log_note.h"
#include "structures/pod_fire.h"
#include "structures/soft_puffs.h"
#include "structures/shuttle_model.h"
#include "structures/surface_frame.h"
#include "world/notice_sink.h"
#include "world/object_net.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

constexpr double TAU = 6.283185307179586;

glm::dmat3 rot(double angle, const glm::dvec3& axis) { return glm::dmat3(glm::rotate(glm::dmat4(1.0), angle, axis)); }

// The wreck's member of the group the hero polls for fire.
class WreckFire final : public engine::Node, public FireSource {
public:
    explicit WreckFire(const CrashedPod& pod) : engine::Node("Fire"), _pod(pod) { add_to_group(FireSource::GROUP); }
    bool burning_near(const glm::dvec3& pos) const override { return _pod.burning_near(pos); }

private:
    const CrashedPod& _pod;
};

}  // namespace

CrashedPod::CrashedPod() : engine::Node3D(NODE_NAME) {}
CrashedPod::~CrashedPod() = default;

std::vector<CrashedPod::CargoRow> CrashedPod::cargo_list(engine::Rng& rng) {
    std::vector<CargoRow> rows;
    rows.push_back({ItemIds::METAL_FRAGMENT, int(rng.randi_range(3, 6))});
    rows.push_back({ItemIds::CHIP, int(rng.randi_range(1, 2))});
    rows.push_back({ItemIds::HULL_PLATE, int(rng.randi_range(1, 3))});
    for (const CargoRow& r : CARGO) rows.push_back(r);
    // The count is drawn only if the chance hits, so the caller's next draws from the same
    // generator differ between the two cases.
    if (rng.randf() < POTATO_CHANCE) rows.push_back({ItemIds::POTATO, int(rng.randi_range(1, 3))});
    return rows;
}

void CrashedPod::align_to_surface() {
    const SurfaceFrame f = SurfaceFrame::at(_pos);
    // The columns are x, y and z. East (1,0,0) and up (0,1,0) give (0,0,1) as the third, a
    // right-handed frame whose forward is -z.
    basis = glm::mat3(glm::dmat3(f.east, f.up, glm::cross(f.east, f.up)));
}

void CrashedPod::start(const glm::dvec3& spot, const glm::dvec3& travel, const std::vector<std::string>& lost,
                       int64_t seed_val) {
    _fire_source = make_child<WreckFire>(*this);
    // A seed of 0 means none was given, and one from 0 to 99999 is made from the spot. Rounding to
    // hundredths (12.34 becomes 1234) lets tiny differences in the position drop out of the hash.
    _seed = seed_val != 0 ? seed_val
                          : std::abs(int64_t(engine::hash_ints({int64_t(std::llround(spot.x * 100.0)),
                                                                 int64_t(std::llround(spot.y * 100.0)),
                                                                 int64_t(std::llround(spot.z * 100.0))}))) % 100000;
    // Unsigned arithmetic wraps where a signed product could overflow. Seed 2 gives 69. The draws
    // below share this generator, so adding or moving one changes the looks that follow.
    _rng.set_seed(int64_t(uint64_t(_seed) * 31u + 7u));
    _pos = spot;
    position = glm::vec3(spot);
    const glm::dvec3 u = SurfaceFrame::at(spot).up;
    glm::dvec3 forward = travel - u * glm::dot(travel, u);
    // The squared length is tested, so a ground heading shorter than 0.01 counts as straight down.
    // The negated form also catches NaN, which fails every comparison.
    if (!(glm::dot(forward, forward) >= 1e-4)) {
        // Straight down: the surface frame gives the facing.
        align_to_surface();
        forward = -glm::dvec3(basis[2]);
    }
    // Forward is the frame's -z. Since forward was flattened, z is at right angles to u, and u × z
    // completes a right-handed basis: (0,1,0) × (0,0,1) = (1,0,0).
    const glm::dvec3 z = -glm::normalize(forward);
    basis = glm::mat3(glm::dmat3(glm::cross(u, z), u, z));

    // Nose down and tilted: roll first, yaw last.
    const double pitch = _rng.randf_range(-0.38, -0.2);
    const double yaw = _rng.randf_range(-0.35, 0.35);
    // The size is drawn before the sign, so the hull leans to either side but by no less than 0.12
    // rad, about 7 degrees.
    double roll = _rng.randf_range(0.12, 0.35);
    if (_rng.randf() < 0.5) roll = -roll;
    // A negative pitch lowers the nose: at -0.3 the forward (0,0,-1) turns to about
    // (0,-0.30,-0.96). _pose holds only this tilt within the wreck's upright frame, so the flames
    // can undo it later.
    _pose = rot(yaw, {0, 1, 0}) * rot(pitch, {1, 0, 0}) * rot(roll, {0, 0, 1});
    _puff = SoftPuffs::texture();
    _model = ShuttleModel::build(*this, variant, _heat);
    _model->basis = glm::mat3(_pose);
    _model->position = {0.0f, float(LIFT), 0.0f};
    for (const std::string& name : lost)
        if (engine::Node* part = _model->find_child(name)) part->queue_free();
    // The same 4.0 from which frame starts the cooling, so the glow does not jump on the first
    // frame.
    for (const auto& m : _heat) m->emission_energy = 4.0f;
    _add_body();
    // A late wreck is shown without its impact: no flash and no bursts here, and no impact sound
    // in _start_sounds.
    if (!late) {
        _flash = _make_light("Flash", {1.0f, 0.7f, 0.35f}, 20.0f, 50.0f, {0.0f, 2.0f, 0.0f});
        for (PodFire::Burst b : {PodFire::Burst::IMPACT_FIREBALL, PodFire::Burst::IMPACT_DIRT, PodFire::Burst::IMPACT_SPARKS})
            PodFire::burst(*this, b, u, _seed * 8 + int64_t(b), _puff);
    }
    _strew_loose_parts();
    _make_flames();
    // Effect seeds are eight times the wreck's seed plus an offset, so seed 3 gives the smoke 29.
    _smoke = PodFire::smoke_column(*this, u, _seed * 8 + 5, _puff);
    _start_sounds();
    // The burnt ground the impact left, ragged patches that outlast the fire.
    for (int k = 0; k < 6; ++k) {
        auto soot = std::make_shared<engine::StandardMaterial>();
        const float dark = float(_rng.randf_range(0.17, 0.27));
        soot->albedo_color = {dark, dark * 0.88f, dark * 0.78f, 1.0f};
        soot->roughness = 1.0f;
        // Each patch is 5 mm thicker than the one before, from 0.03 to 0.055, so the tops of
        // overlapping patches do not share a plane and flicker.
        const glm::vec3 size(float(_rng.randf_range(0.9, 1.9)), 0.03f + 0.005f * float(k), float(_rng.randf_range(1.2, 2.6)));
        auto* scar = make_child<engine::MeshInstance3D>("Scorch");
        scar->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(size), soot);
        scar->position = {float(_rng.randf_range(-0.9, 0.9)), size.y * 0.5f, float(_rng.randf_range(-1.8, 1.8))};
        scar->basis = glm::mat3(rot(_rng.randf_range(0.0, TAU), {0, 1, 0}));
        scar->cast_shadow = false;
    }
    _fire = _make_light("FireLight", {1.0f, 0.5f, 0.18f}, 3.0f, 16.0f, {0.0f, 1.6f, 0.8f});
    // Needs the final basis and the flattened forward, so it follows the facing code.
    _guard.start(world, _pos, glm::dvec3(basis[0]), glm::normalize(forward), crash_id, _seed, variant == "arida");
}

void CrashedPod::_strew_loose_parts() {
    // The loose parts lie where the impact threw them, on the ground around.
    if (!_model) return;
    const glm::dmat3 frame(basis);
    engine::Rng looks(_seed * 37 + 11);
    for (engine::Node* n : _model->children()) {
        // rfind from position 0 tests whether the name begins with the prefix. Parts already
        // queued for deletion are the lost ones and must not be strewn.
        if (n->name().rfind(ShuttleModel::DEBRIS_PREFIX, 0) != 0 || n->is_queued_for_deletion()) continue;
        // Ownership passes from the model to this pointer and, through add_child below, to the
        // wreck. The node itself does not move in memory, so part stays valid after the handover.
        std::unique_ptr<engine::Node> owned = _model->remove_child(n);
        auto* part = static_cast<engine::Node3D*>(owned.get());
        const double a = _rng.randf_range(0.0, TAU);
        const double d = _rng.randf_range(2.6, 5.5);
        const glm::dvec3 offset_local(std::cos(a) * d, 0.0, std::sin(a) * d);
        const glm::dvec3 ground = _ground_at(_pos + frame * offset_local);
        // The basis is a pure rotation, so its transpose is its inverse and brings the
        // planet-space ground point back into the wreck's frame.
        const glm::dvec3 local = glm::transpose(frame) * (ground - _pos);
        part->position = glm::vec3(local + glm::dvec3(0.0, 0.06, 0.0));
        // The quarter turn about z lays the part on its side; the random turn about the upright
        // then gives it a heading.
        part->basis = glm::mat3(rot(_rng.randf_range(0.0, TAU), {0, 1, 0}) * rot(TAU / 4.0, {0, 0, 1}));
        add_child(std::move(owned));
        // Some parts land still burning, for a while. Their own generator,
        // so that the looks draw nothing from the shared one.
        if (looks.randf() < PART_FLAME_CHANCE) {
            auto* holder = part->make_child<engine::Node3D>("PartFlame");
            holder->basis = glm::transpose(part->basis);  // rising along the wreck's up
            PodFire::flame(*holder, 0.5, 10, glm::dvec3(glm::mat3(basis)[1]), _seed * 8 + 6 + int64_t(_part_flames.size()),
                           _puff);
            // The second value is a moment on the clock _t, at which frame stops this flame.
            _part_flames.push_back({static_cast<engine::CpuParticles3D*>(holder->children().back()),
                                    looks.randf_range(8.0, 20.0)});
        }
    }
}

void CrashedPod::_make_flames() {
    if (!_model) return;
    const glm::dvec3 up = glm::dvec3(glm::mat3(basis)[1]);
    const glm::vec3 spots[] = {{0.0f, 0.3f, 2.2f}, {0.9f, 0.2f, 0.75f}, {-0.3f, 0.7f, -0.2f}};
    for (const glm::vec3& at : spots) {
        auto* flame = _model->make_child<engine::Node3D>("Flame");
        flame->position = at;
        // Flames rise along the radial up, whatever the hull's tilt.
        flame->basis = glm::mat3(glm::transpose(_pose));
        // The seed reads _flames.size() before the push below, so the three flames get the offsets
        // 1, 2 and 3.
        _flame_fx.push_back(PodFire::flame(*flame, 1.0, FLAME_PARTICLES, up, _seed * 8 + 1 + int64_t(_flames.size()), _puff));
        _flames.push_back(flame);
    }
}

void CrashedPod::_show_flames(double size) {
    // The first fire thins over its last half minute; the flare-up burns
    // with larger tongues.
    for (engine::CpuParticles3D* f : _flame_fx) {
        // In the first fire size falls from 1 to 0 over 30 s, so the 0.02 limit stops the flames
        // 0.6 s before FIRE_TIME.
        f->emitting = size > 0.02;
        f->amount_ratio = float(std::clamp(size, 0.0, 1.0));
    }
}

// An unburned hull counts as out from FIRE_TIME until the flare-up sets _flared; the embers count
// until FIRE_OUT.
bool CrashedPod::fire_burning() const { return _burned ? _t < FIRE_OUT : (_t < FIRE_TIME || _flared); }

bool CrashedPod::burning_near(const glm::dvec3& pos, double radius) const {
    // The cheap distance test comes before the list of points is built. Its negated form also
    // turns away a NaN position.
    if (_taken || !(glm::length(pos - _pos) <= FIRE_NEAR)) return false;
    if (!fire_burning()) return false;
    for (const glm::dvec3& p : fire_points())
        if (glm::length(p - pos) < radius) return true;
    return false;
}

std::vector<glm::dvec3> CrashedPod::fire_points() const {
    // Follows the same chain of transforms as the scene nodes, but in doubles from _pos, because
    // the node's own position is held in floats.
    const glm::dmat3 frame(basis);
    std::vector<glm::dvec3> out;
    for (const engine::Node3D* f : _burned ? _embers : _flames) {
        // Flames sit on the tilted model; embers lie in the wreck's own frame.
        const glm::dvec3 local = _burned ? glm::dvec3(f->position)
                                         : _pose * glm::dvec3(f->position) + glm::dvec3(0.0, LIFT, 0.0);
        out.push_back(_pos + frame * local);
    }
    return out;
}

bool CrashedPod::flames_shown() const {
    for (const engine::CpuParticles3D* f : _flame_fx)
        if (f->emitting) return true;
    return false;
}

glm::dvec3 CrashedPod::_ground_at(const glm::dvec3& near) const {
    if (!world) return near;
    const glm::dvec3 g = Terrain::ground_point(
        near, [w = world](int f, int i, int j, int y) { return w->get_block_ijy(f, i, j, y); });
    // A zero vector is taken as no ground found, and the point asked about is kept.
    return glm::dot(g, g) > 0.0 ? g : near;
}

engine::OmniLight3D* CrashedPod::_make_light(const char* name, glm::vec3 colour, float energy, float range,
                                             glm::vec3 at) {
    auto* l = make_child<engine::OmniLight3D>(name);
    l->color = colour;
    l->energy = energy;
    l->range = range;
    l->position = at;
    l->shadow_enabled = false;
    l->add_to_group(LIGHT_GROUP);
    return l;
}

// Takes the member by reference and nulls it, so that frame stops writing to the light and a
// second call does nothing. The group is left at once, while queue_free only marks the node for
// later deletion.
void CrashedPod::_drop_light(engine::OmniLight3D*& light) {
    if (!light) return;
    light->remove_from_group(LIGHT_GROUP);
    light->queue_free();
    light = nullptr;
}

void CrashedPod::_add_body() {
    // The second test keeps a repeated call from adding another box and losing the handle of the
    // first.
    if (!world || _body != engine::NO_BODY) return;
    const glm::dmat3 frame(basis);
    engine::BoxBodyDesc desc;
    // Tilt and lift match the model's, so the box lies along the visible hull and not along the
    // ground.
    desc.placement.basis = frame * _pose;
    desc.placement.position = _pos + frame * glm::dvec3(0.0, LIFT, 0.0);
    desc.half_extents = COLLIDER * 0.5;
    desc.user = static_cast<engine::Node*>(this);  // the reach rays compare it with the World's children
    _body = world->physics().add_box(desc);
}

void CrashedPod::_remove_body() {
    if (world && _body != engine::NO_BODY) world->physics().remove_body(_body);
    // Reset so that the calls from _take_apart, _burn_down and _exit_tree can follow one another
    // without removing the body twice.
    _body = engine::NO_BODY;
}

NoticeSink* CrashedPod::_notices() const {
    // The HUD is sought beside the World. Without a World the wreck's parent takes its place, and
    // callers must expect null.
    const engine::Node* w = world ? static_cast<const engine::Node*>(world) : parent();
    engine::Node* scene = w ? w->parent() : nullptr;
    return scene ? dynamic_cast<NoticeSink*>(scene->find_child("HUD")) : nullptr;
}

void CrashedPod::hit() { hit(_notices()); }

// Returns true only when this hit itself took the wreck apart. Online the result stays false, and
// the end comes through net_done.
bool CrashedPod::hit(NoticeSink* by) {
    if (_burned || _taken) return false;
    ++_hits;
    if (_hits < HITS_TOTAL) return false;
    // A crash_id below 0 marks a wreck the server has no number for, so it is taken apart locally
    // even online.
    if (net && net->objects_online() && crash_id >= 0) {
        // The server decides and drops the shared cargo; one request is enough.
        if (!_asked) {
            _asked = true;
            const int planet = world ? world->blocks().planet_index() : 0;
            net->ask_server("z2_ask_crash_done", {engine::NetValue(int64_t(planet)), engine::NetValue(crash_id)});
        }
        return false;
    }
    _take_apart(true, by);
    return true;
}

void CrashedPod::net_done(bool mine) {
    if (_taken) return;
    NoticeSink* hud = _notices();
    const std::optional<glm::dvec3> hero = world ? world->player_position() : std::nullopt;
    if (hud && hero && glm::length(*hero - _pos) <= NOTICE_RANGE) hud->notify(mine ? TEXT_NET_MINE : TEXT_NET_OTHER);
    // Without cargo, because the server drops the shared one; spilling here as well would double
    // it on this peer.
    _take_apart(false, nullptr);
}

void CrashedPod::_take_apart(bool with_cargo, NoticeSink* by) {
    // Set first: queue_free leaves the node in place for a while, and until it goes hit, frame and
    // net_done must do nothing more.
    _taken = true;
    _guard.taken_apart();
    _forget_entry();
    if (with_cargo) {
        // Spilled while the wreck is still in the tree, since without a World the items go to its
        // parent.
        _spill_cargo();
        if (by) by->notify(TEXT_OPENED);
    }
    _remove_body();
    queue_free();
}

void CrashedPod::_spill_cargo() {
    engine::Node* into = world ? static_cast<engine::Node*>(world) : parent();
    if (!into) return;
    // The wreck's own draws: they need not agree between peers.
    engine::Rng rng(int64_t(engine::hash_ints({_seed, _hits, int64_t(_t * 1000.0)})));
    const SurfaceFrame f = SurfaceFrame::at(_pos);
    for (const CargoRow& row : cargo_list(rng)) {
        if (row.count <= 0) continue;
        const double a = rng.randf_range(0.0, TAU);
        const glm::dvec3 at = _pos + f.along(a) * rng.randf_range(CARGO_NEAR, CARGO_FAR);
        into->add_child(std::make_unique<DropItem>(ItemId(row.item), row.count, at));
    }
}

void CrashedPod::_forget_entry() {
    if (!world || crash_id < 0) return;
    const auto it = world->net_crashes.find(crash_id);
    // The entry goes only if it still refers to this wreck; one that another wreck has taken over
    // under the same id stays.
    if (it != world->net_crashes.end() && it->second.get() == this) world->net_crashes.erase(it);
}

void CrashedPod::_exit_tree() {
    // Covers a wreck that leaves the tree without _take_apart. If that ran before, both helpers
    // find nothing left to do.
    _remove_body();
    _forget_entry();
    if (auto* n = static_cast<LogNote*>(_note.get()); n && !n->picked()) n->queue_free();
}

void CrashedPod::_start_sounds() {
    if (!sounds) return;
    const glm::dvec3 u = SurfaceFrame::at(_pos).up;
    _fire_sound = sounds->make_positional_player();
    if (_fire_sound) {
        _fire_sound->set_positional(true);
        _fire_sound->set_unit_size(6.0);
        _fire_sound->set_max_distance(22.0);
        _fire_sound->set_position(_pos + u);
        _fire_sound->set_stream(sounds->fire(_seed));
        _fire_sound->play();
    }
    if (late) return;
    _impact_sound = sounds->make_positional_player();
    if (!_impact_sound) return;
    _impact_sound->set_positional(true);
    _impact_sound->set_unit_size(40.0);
    _impact_sound->set_max_db(8.0);
    _impact_sound->set_max_distance(300.0);
    _impact_sound->set_position(_pos);
    // Its kind from the seed, so that every peer hears the same crash. The
    // answer may come after the wreck has gone: then it is dropped.
    engine::NodeRef self(this);
    // The unsigned remainder keeps the kind within 0 to 2; a signed -1 % 3 would give -1.
    sounds->request_impact(_seed, int(uint64_t(_seed) % 3u), [self](engine::PcmStreamPtr s) {
        auto* pod = static_cast<CrashedPod*>(self.get());
        if (!pod || !pod->_impact_sound || !s) return;
        pod->_impact_sound->set_stream(std::move(s));
        pod->_impact_sound->play();
    });
}

void CrashedPod::_tend_fire_sound() {
    if (!_fire_sound || !_fire_sound->stream()) return;
    // Started again whenever it ends while the fire burns; silenced when the
    // first fire dies, and left to run out once the embers are cold.
    const bool burning = fire_burning();
    // The playing() tests keep the sound from being restarted or stopped anew on each frame.
    if (burning && !_fire_sound->playing()) _fire_sound->play();
    else if (!burning && !_burned && _fire_sound->playing()) _fire_sound->stop();
}

// Fades are worked out from _t itself and not stepped, so a long frame lands at the right
// brightness. Up to the burn-down the hull branch runs and returns; the ember code starts on the
// frame after it.
void CrashedPod::frame(double dt) {
    if (_taken) return;
    _t += dt;
    _tend_fire_sound();
    _guard.frame(dt);
    // take_rested_body gives its answer once, so the flags are tested before it is asked.
    if (!_note_dropped && !_burned)
        if (const auto torso = _guard.take_rested_body()) _drop_communicator(*torso);
    const double t = _t;
    if (_flash) {
        _flash->energy = float(20.0 * std::max(1.0 - t / FLASH_TIME, 0.0));
        if (t >= FLASH_TIME) _drop_light(_flash);
    }
    if (!_heat_off) {
        const double h = std::clamp(1.0 - t / HEAT_TIME, 0.0, 1.0);
        // Squared, so the glow falls quickly at first: at half of HEAT_TIME h is 0.5 and the
        // energy 1.0, not 2.0. At the end it is exactly 0 before _heat_off skips this block.
        for (const auto& m : _heat) m->emission_energy = float(4.0 * h * h);
        if (t >= HEAT_TIME) _heat_off = true;
    }
    if (!_burned) {
        if (_fire) {
            if (t >= FIRE_TIME) {
                _drop_light(_fire);
            } else {
                // Full until 30 s before FIRE_TIME, then falling in a straight line: 0.5 with 15 s
                // left. The flicker keeps the energy between 1.4 and 3.8 before this factor.
                const double fade = std::clamp((FIRE_TIME - t) / 30.0, 0.0, 1.0);
                _fire->energy = float((2.6 + 0.8 * std::sin(9.0 * t) + _rng.randf_range(-0.4, 0.4)) * fade);
            }
        }
        // Runs once. It turns on the smoke that SMOKE_TIME may have stopped, and _flared then
        // keeps the smoke test below from stopping it again.
        if (!_flared && t >= BURN_AT - FLARE_BEFORE) {
            _flared = true;
            _flare = _make_light("FlareLight", {1.0f, 0.48f, 0.15f}, 1.5f, 18.0f, {0.0f, 1.8f, 0.6f});
            for (engine::CpuParticles3D* f : _flame_fx) PodFire::raise_flame(*f, 1.0, FLARE_SCALE);
            if (_smoke) _smoke->emitting = true;
        }
        if (_flare) {
            // Climbs from 0 to 1 up to the burn-down, lifting the light's base energy from 1.5 to
            // 5.0.
            const double k = std::clamp((t - (BURN_AT - FLARE_BEFORE)) / FLARE_BEFORE, 0.0, 1.0);
            _flare->energy = float(1.5 + 3.5 * k + 0.8 * std::sin(11.0 * t) + _rng.randf_range(-0.4, 0.4));
        }
        const double first = std::clamp((FIRE_TIME - t) / 30.0, 0.0, 1.0);
        _show_flames(_flared ? 1.0 : first);
        if (_smoke && !_flared && t >= SMOKE_TIME) _smoke->emitting = false;
        for (auto& [f, stop] : _part_flames)
            if (f && t >= stop) f->emitting = false;
        // Comes last, since _burn_down empties the flame lists and drops the lights used above.
        if (t >= BURN_AT) _burn_down();
        return;
    }
    const double end = BURN_AT + EMBERS_TIME;
    const double fade = std::clamp((end - t) / 30.0, 0.0, 1.0);
    if (_ember) _ember->energy = float((1.4 + 0.5 * std::sin(7.0 * t) + _rng.randf_range(-0.25, 0.25)) * fade);
    // Coals and flames stop EMBERS_STOP seconds before the end, which leaves particles already in
    // the air time to die out before the node goes.
    const bool glowing = t < end - EMBERS_STOP;
    if (!glowing) {
        for (engine::CpuParticles3D* f : _ember_fx) f->emitting = false;
        if (_smoke) _smoke->emitting = false;
    }
    for (size_t k = 0; k < _ember_glow.size(); ++k)
        _ember_glow[k]->emission_energy = glowing ? float(1.2 + 0.6 * std::sin(5.0 * t + double(k) * 1.7)) : 0.0f;
    if (t >= end) {
        _drop_light(_ember);
        queue_free();
    }
}

const LogNote* CrashedPod::communicator() const { return static_cast<const LogNote*>(_note.get()); }

void CrashedPod::_drop_communicator(const glm::dvec3& torso) {
    // The guard's communicator lies beside its body, one of the crash notes.
    _note_dropped = true;
    // A generator of its own, made from the seed: the flicker draws from _rng on each frame while
    // the fire burns, so the state of _rng depends on the frame rate and could pick another text
    // on each peer.
    engine::Rng pick(_seed * 53 + 29);
    const glm::dvec3 side = glm::dvec3(glm::mat3(basis)[0]);
    auto made = std::make_unique<LogNote>();
    made->crash_index = int(pick.randi_range(0, COMMUNICATOR_TEXTS - 1));
    // Things lying about are the World's children; the wreck takes it away
    // with itself unless it was picked up first.
    engine::Node* holder = world ? static_cast<engine::Node*>(world) : parent();
    if (!holder) return;
    auto* n = static_cast<LogNote*>(holder->add_child(std::move(made)));
    // On the ground beside the torso (the ground point is the top of the block).
    n->set_place(_ground_at(torso) + side * 0.7);
    n->align_to_surface();
    // Only a reference is kept, as the holder owns the note; _exit_tree uses it to take away a
    // note nobody picked up.
    _note = n;
}

void CrashedPod::_burn_down() {
    // Set before the rest, so that hits no longer count and fire_points turns to the embers.
    _burned = true;
    _guard.burn_down();
    _remove_body();
    if (_model) {
        _model->queue_free();
        _model = nullptr;
    }
    _heat.clear();
    // _strew_loose_parts moved these parts from the model to the wreck, so they do not go with the
    // model and are freed here.
    for (engine::Node* n : children())
        if (n->name().rfind(ShuttleModel::DEBRIS_PREFIX, 0) == 0) n->queue_free();
    _flames.clear();  // they went with the model
    _flame_fx.clear();
    // These flames hang under the loose parts just queued for deletion; frame must not reach them
    // afterwards.
    _part_flames.clear();
    const glm::dvec3 up = glm::dvec3(glm::mat3(basis)[1]);
    for (PodFire::Burst b : {PodFire::Burst::BURN_FIREBALL, PodFire::Burst::BURN_SPARKS})
        PodFire::burst(*this, b, up, _seed * 8 + int64_t(b), _puff);
    _drop_light(_flare);
    _drop_light(_fire);
    _drop_light(_flash);
    // A few glowing coals where the hull lay.
    const int count = int(_rng.randi_range(4, 6));
    const SurfaceFrame f = SurfaceFrame::at(_pos);
    const glm::dmat3 frame(basis);
    for (int k = 0; k < count; ++k) {
        const glm::dvec3 near = _pos + f.east * _rng.randf_range(-1.6, 1.6) + f.north * _rng.randf_range(-2.4, 2.4);
        // The ground is sought for each coal by itself, so on uneven blocks each lies at its own
        // height.
        const glm::dvec3 local = glm::transpose(frame) * (_ground_at(near) - _pos);
        auto glow = std::make_shared<engine::StandardMaterial>();
        glow->albedo_color = {0.32f, 0.12f, 0.06f, 1.0f};
        glow->emission = {1.0f, 0.36f, 0.08f};
        glow->emission_energy = 1.2f;
        glow->roughness = 1.0f;
        // Each coal has its own material, kept here so that frame can pulse it out of step with
        // the others.
        _ember_glow.push_back(glow);
        const float s = float(_rng.randf_range(0.25, 0.5));
        auto* coal = make_child<engine::MeshInstance3D>("Ember");
        coal->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({s, s * 0.5f, s * 1.2f}), glow);
        // Sunk a little: with s = 0.4 the box is 0.2 high and its centre 0.08 up, so its underside
        // lies 0.02 below the ground.
        coal->position = glm::vec3(local + glm::dvec3(0.0, s * 0.2, 0.0));
        coal->basis = glm::mat3(rot(_rng.randf_range(0.0, TAU), {0, 1, 0}));
        coal->cast_shadow = false;
        _embers.push_back(coal);
        // A low flame licks up out of the coals: it rises from a little
        // below the ground, so only its tips show.
        auto* low = make_child<engine::Node3D>("EmberFlame");
        low->position = glm::vec3(local - glm::dvec3(0.0, EMBER_SINK, 0.0));
        _ember_fx.push_back(PodFire::flame(*low, _rng.randf_range(0.45, 0.8), EMBER_PARTICLES, up, _seed * 8 + 40 + k, _puff));
    }
    // What smoke is left rises thinner from the embers.
    if (_smoke) {
        _smoke->amount = EMBER_SMOKE;
        _smoke->restart();
    }
    _ember = _make_light("EmberLight", {1.0f, 0.42f, 0.12f}, 1.6f, 10.0f, {0.0f, 0.8f, 0.0f});
}

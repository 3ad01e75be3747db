/*
 * Binds the rules of survival, sleep and death to the running game, answering their questions from
 * the Player's body, world, HUD, controls and network link. install() registers the steps: physics
 * hooks can hold the body by returning false, while frame hooks do their work and let the frame go
 * on. The rules call back through the host methods, which read the Player's current pointers and
 * fall back to a neutral answer when a world, HUD or ship is absent. The hidden flag, the camera
 * height and its sway are shared between calls, so posture, sway and the end of the game have to
 * go through their setters. Graves and the game-over screen receive callbacks that reach back into
 * the hero.
 */
#include "player/hero_life.h"

#include "player/hero_creatures.h"
#include "player/hero_gear.h"
#include "creatures/creature_sense.h"
#include "creatures/ruin_sense.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "creatures/creature_tag.h"
#include "engine/physics/character_body.h"
#include "engine/render/cpu_particles_3d.h"
#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/camera_3d.h"
#include "engine/scene/scene_tree.h"
#include "frontend/game_over.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "items/corpse.h"
#include "items/items.h"
#include "player/player_online.h"
#include "planet/geom.h"
#include "planet/terrain.h"
#include "planet/vox.h"
#include "player/chip_colors.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "player/pod_access.h"
#include "props/bio_pod.h"
#include "player/survival_fx.h"
#include "sky/fire_source.h"
#include "sky/planet_table.h"
#include "sky/ship.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "sky/solar_system.h"
#include "ui/hud.h"
#include "world/world.h"
#include "world/world_plants.h"

namespace {

// The distance along a ray to an oriented box (centre, basis columns, half
// extents), or infinity when the ray misses it within `reach`.
double ray_box(const glm::dvec3& from, const glm::dvec3& dir, const glm::dvec3& centre, const glm::dmat3& basis,
               const glm::dvec3& half, double reach) {
    // The ray is cut down to the span [lo, hi] that lies between each pair of opposite faces.
    // Starting lo at 0 drops hits behind the origin and gives 0 when the ray starts inside the
    // box.
    double lo = 0.0, hi = reach;
    const glm::dvec3 d = centre - from;
    // The basis columns must be unit length and at right angles, because the dot products below
    // are compared directly with half extents in metres.
    for (int a = 0; a < 3; ++a) {
        const glm::dvec3 axis = basis[a];
        const double e = glm::dot(axis, d), f = glm::dot(axis, dir);
        // A ray almost parallel to this pair of faces would divide by nearly zero, so it is judged
        // in the other branch by where its origin lies.
        if (std::abs(f) > 1e-12) {
            // With the centre 5 m ahead, half 1 and f = 1, t1 is 6 and t2 is 4. The swap orders
            // them, giving entry at 4 and exit at 6.
            double t1 = (e + half[a]) / f, t2 = (e - half[a]) / f;
            if (t1 > t2) std::swap(t1, t2);
            lo = std::max(lo, t1);
            hi = std::min(hi, t2);
            // An empty span means the ray leaves one pair of faces before entering another, or
            // that the box starts beyond reach: an entry at 4 with reach 3 leaves lo 4 above hi 3.
            if (lo > hi) return std::numeric_limits<double>::infinity();
        } else if (-e - half[a] > 0.0 || -e + half[a] < 0.0) {
            // The origin is outside this pair of faces and the ray runs along them, so it can't
            // enter.
            return std::numeric_limits<double>::infinity();
        }
    }
    return lo;
}

}  // namespace

// Members are built in the header's order: survival, sleep, death, then _hero. Death is handed the
// two parts before it, so they must stay declared ahead of it. _hero is bound after all three, so
// their constructors must not call host answers that read it.
HeroLife::HeroLife(Player& hero)
    : survival(*this, hero.inv), sleep(*this), death(*this, survival, hero.inv, sleep), _hero(hero) {
    // The clock seeds the generator, so rolls and effect seeds differ from run to run.
    _rng.set_seed(int64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Names the likely cause of harm from its source point. A zero vector, the default of
    // take_damage(), means no known source and gives an empty name.
    survival.damage.cause_from = [this](const glm::dvec3& from) {
        // The labelled creature nearest the source point, strictly within 4.5 m.
        if (glm::dot(from, from) <= 0.0 || !_hero.world) return std::string();
        std::string best;
        double best_d = 4.5;
        auto consider = [&](const CreatureTag& c) {
            const double d = glm::distance(c.creature_position(), from);
            // Written as a negated comparison so that a NaN distance is refused too. On equal
            // distances the creature found first stays.
            if (!(d < best_d)) return;
            std::string label = c.creature_label();
            // The distance is tightened just for a creature with a label. One without a label at 3
            // m therefore doesn't hide a labelled one at 4 m.
            if (!label.empty()) best_d = d, best = std::move(label);
        };
        // Looks at direct children and goes no deeper, so a creature nested under another node
        // isn't found here.
        auto look = [&](const engine::Node* parent) {
            for (engine::Node* n : parent->children()) {
                if (n == &_hero || !dynamic_cast<const engine::Node3D*>(n)) continue;
                if (const auto* c = dynamic_cast<const CreatureTag*>(n)) consider(*c);
            }
        };
        look(_hero.world);
        // The hero's parent can be another node than the world, such as one that holds both. The
        // comparison avoids scanning the same children twice.
        if (_hero.parent() && _hero.parent() != _hero.world) look(_hero.parent());
        // The animals are no child nodes: their part lists them.
        if (const CreatureSense* animals = _hero.world->part<CreatureSense>()) animals->each_creature(consider);
        return best;
    };
}

// Defined here, where SurvivalFx is a complete type. The header just declares that class, and the
// unique_ptr needs the full type to delete it.
HeroLife::~HeroLife() = default;

// The hooks keep this and the Player by reference, so both must outlive the calls. Capturing h by
// reference is sound after install() returns, because h is itself a reference and the capture
// refers to the Player.
void HeroLife::install() {
    Player& h = _hero;
    using P = PlayerPhysicsStep;
    using F = PlayerFrameStep;
    // Statistics are ticked before the hidden test, so they go on counting while the body is held.
    h.add_physics_hook(P::STATISTICS, [this](double delta) {
        physics_stats(delta);
        return !_hidden;  // the respawn choice or the end of the game: the body stays
    });
    // While sleep holds the hero the velocity is cleared on each step, so no speed builds up to be
    // released on getting up.
    h.add_physics_hook(P::SLEEP_HOLD, [this, &h](double) {
        if (!sleep.sleep_hold()) return true;
        h.velocity = glm::dvec3(0.0);
        // Jump, by key or touch button, ends just the networked sleep. Other holds run until
        // sleep_hold() lets go.
        if (sleep.net_sleeping && (h.controls().held("jump") || h.controls().touch_button("jump"))) sleep.stop_net_sleep();
        return false;
    });
    // Holds the hero still until the sleep rules report the wait over, so the later movement
    // doesn't start while they still wait for ground.
    h.add_physics_hook(P::AWAIT_GROUND, [this, &h](double delta) {
        if (!sleep.await_ground_step(delta)) return true;
        h.velocity = glm::dvec3(0.0);
        return false;
    });
    h.add_physics_hook(P::WAKING, [this, &h](double delta) {
        if (!sleep.update_wake(delta)) return true;
        // Rising: the body only slides with the velocity it has.
        if (h.body()) {
            // The slide returns the velocity left after contacts, which must be stored for the
            // next step. The node then takes the body's position, or the visible hero would lag
            // behind its collision body.
            h.velocity = h.body()->move_and_slide(h.velocity, h.up_vector(), delta);
            h.position = glm::vec3(h.body()->position());
        }
        return false;
    });
    // The speed passed is the part along the hero's up, negative when falling: velocity (3, -12,
    // 0) with up (0, 1, 0) gives -12. Sideways speed doesn't count.
    h.add_physics_hook(P::FALL_DAMAGE, [this, &h](double) {
        if (h.body()) survival.damage.check_fall_damage(h.body()->is_on_floor(), glm::dot(h.velocity, h.up_vector()));
        return true;
    });
    h.add_frame_hook(F::WAKE_CHECK, [this](double delta) {
        sleep.check_start_wake(delta);
        return true;
    });
    h.add_frame_hook(F::VITALS, [this](double delta) {
        survival.update_vitals(delta);
        return true;
    });
    h.add_frame_hook(F::TOWN_KIT, [this](double delta) {
        sleep.town_kit_retry(delta);
        return true;
    });
    h.add_frame_hook(F::EATING, [this](double delta) {
        survival.eating.update(delta);
        return true;
    });
}

// Being in the pilot's seat and being carried on a deck are separate states, and either sets the
// one flag passed here. Without a world the planet name is empty.
void HeroLife::physics_stats(double delta) {
    survival.stats.tick({.delta = delta,
                         .position = hero_position(),
                         .seated_or_aboard = in_seat() || aboard_ship(),
                         .planet = _hero.world ? std::string_view(_hero.world->planet_name()) : std::string_view(),
                         .now_s = now_s()});
}

engine::Node* HeroLife::aimed_container(const glm::dvec3& from, const glm::dvec3& dir, double reach) const {
    if (!_hero.world) return nullptr;
    // Starts with no hit at infinity. A miss also returns infinity, which is not less than that,
    // so the result stays null unless some box is really hit.
    engine::Node* best = nullptr;
    double best_t = std::numeric_limits<double>::infinity();
    for (engine::Node* n : _hero.world->children()) {
        glm::dvec3 half(0.0);
        // Half extents follow the node's own axes, x for length, y for height and z for width. A
        // grave that is already dissolving falls through to the skip and can't be aimed at.
        if (dynamic_cast<Pod*>(n)) half = glm::dvec3(Pod::LENGTH, Pod::HEIGHT, Pod::WIDTH) * 0.5;
        else if (auto* c = dynamic_cast<Corpse*>(n); c && !c->dissolving()) half = Corpse::SIZE * 0.5;
        else continue;
        // The static cast relies on Pod and Corpse both deriving from Node3D, as nothing else gets
        // past the skip above.
        const auto* n3 = static_cast<engine::Node3D*>(n);
        const glm::dmat3 b(n3->basis);
        // The node's origin is at the bottom of the box, so the centre is raised by half the
        // height along the node's own up. On tilted ground the box tilts with it.
        const glm::dvec3 centre = glm::dvec3(n3->position) + b[1] * half.y;
        const double t = ray_box(from, dir, centre, b, half, reach);
        if (t < best_t) best_t = t, best = n;
    }
    return best;
}

// Returns true when the ray found something to use, so the caller can tell whether the key press
// was taken. With no HUD a pod still counts as used although no panel opens.
bool HeroLife::use_aimed(const glm::dvec3& from, const glm::dvec3& dir, double reach) {
    engine::Node* n = aimed_container(from, dir, reach);
    if (auto* c = dynamic_cast<Corpse*>(n)) {
        c->use(this);
        return true;
    }
    // aimed_container() yields graves and pods, and graves were dealt with above, so what is left
    // is a pod. The cast above gives null for a null node, so an empty aim ends in false.
    if (n) {
        toggle_pod_panel(n);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the body

glm::dvec3 HeroLife::hero_position() const { return _hero.position_d(); }
glm::dvec3 HeroLife::hero_up() const { return _hero.up_vector(); }
glm::dvec3 HeroLife::hero_facing() const { return _hero.look().forward(); }

double HeroLife::hero_speed() const {
    const glm::dvec3 v = _hero.velocity;
    const double s = glm::length(v);
    // A broken velocity (NaN or infinity) reads as standing still, so it can't spread into the
    // rules that use the speed.
    return std::isfinite(s) ? s : 0.0;
}

bool HeroLife::on_ground() const { return _hero.body() && _hero.body()->is_on_floor(); }
bool HeroLife::sprinting() const { return _hero.motion().running(); }
bool HeroLife::feet_in_water() const { return _hero.block_at_feet() == Vox::WATER; }
// The small threshold ignores the last remains of a swing that is dying out. Without hands the
// hero is not swinging.
bool HeroLife::swinging() const { return _hero.hands() && _hero.hands()->mining().swing() > 0.05; }
bool HeroLife::in_seat() const { return _hero.in_ship; }
bool HeroLife::aboard_ship() const { return _hero.aboard != nullptr; }
bool HeroLife::tutorial() const { return _hero.tutorial_on(); }

// The position is set first, so the up vector given to the body is read at the new place. The
// velocity is cleared so that speed from the old place isn't carried over.
void HeroLife::place_hero(const glm::dvec3& pos) {
    _hero.set_position_d(pos);
    _hero.velocity = glm::dvec3(0.0);
    if (_hero.body()) _hero.body()->set_up(_hero.up_vector());
}

void HeroLife::new_facing() {
    // Sets the default facing, which stays in force when there is no pod or no usable direction
    // away from it.
    _hero.init_facing();
    // Beside a pod (waking in it, a body printed anew) the hero faces open
    // ground, away from it.
    Pod* pod = PodAccess::pod_in_reach(_hero.world, _hero.position_d());
    if (!pod) return;
    const glm::dvec3 up = _hero.up_vector();
    glm::dvec3 away = _hero.position_d() - pod->position_d();
    // Removes the part along up so the hero looks level. An offset of (2, 1, 0) with up (0, 1, 0)
    // becomes (2, 0, 0), which normalises to (1, 0, 0).
    away -= up * glm::dot(away, up);
    // The limit is on the squared length, so 1e-4 means 1 cm. Directly above or below the pod
    // there is no level direction, and normalising a zero vector would give NaN.
    if (glm::dot(away, away) < 1e-4) return;
    _hero.look().set_forward(glm::normalize(away));
    _hero.apply_basis();
}

void HeroLife::set_posture(double camera_height_m, double pitch) {
    _camera_height = camera_height_m;
    if (_hero.camera) _hero.camera->position.y = float(camera_height_m + _sway.y);
    _hero.look().set_pitch(pitch);
    _hero.apply_basis();
}

// The flag does more than hide the model: the statistics hook reads it and holds the physics step.
// Clearing the velocity keeps the hero from moving off with old speed when shown again.
void HeroLife::set_hidden(bool hidden) {
    _hidden = hidden;
    _hero.visible = !hidden;
    _hero.velocity = glm::dvec3(0.0);
}

void HeroLife::leave_seat_and_deck() {
    _hero.in_ship = false;
    _hero.aboard = nullptr;
}

int HeroLife::block_at(const glm::dvec3& pos) { return _hero.world ? _hero.world->get_block_at(pos) : int(Vox::AIR); }
// Ground counts as solid once its chunk is ready. Without a world the answer is false.
bool HeroLife::ground_solid_at(const glm::dvec3& pos) { return _hero.world && _hero.world->chunk_ready_at(pos); }

std::string HeroLife::display_name() { return _hero.display_name(); }

// ---------------------------------------------------------------- the HUD

bool HeroLife::has_hud() const { return _hero.hud != nullptr; }
void HeroLife::notify(std::string_view text) { _hero.notify(text); }

// Built on the first sound, so the Player's sfx and audio pointers are read then and not in the
// constructor. They must be set before that first call, because the object is kept afterwards.
SurvivalFx& HeroLife::_fx() {
    if (!_sounds) _sounds = std::make_unique<SurvivalFx>(_hero.sfx, _hero.audio, int64_t(_rng.next_u32()));
    return *_sounds;
}

void HeroLife::hurt_sound() { _fx().hurt(hero_position()); }
void HeroLife::sizzle_sound() { _fx().sizzle(); }
void HeroLife::eat_sound() { _fx().eat(hero_position()); }

void HeroLife::crumbs(const glm::vec3& color) {
    World* w = _hero.world;
    if (!w) return;
    // The world owns the particle node and can destroy it, leaving _crumbs pointing at nothing.
    // The token tells when that has happened, and a new node is then made in the current world.
    if (!_crumbs || _crumbs_alive.expired()) {
        // Made once: 12 small cubes released together, falling along the hero's down.
        _crumbs = w->make_child<engine::CpuParticles3D>("Crumbs", int64_t(_rng.next_u32()));
        _crumbs_alive = _crumbs->alive_token();
        _crumbs->one_shot = true;
        // Stays off during set-up. The restart() at the end releases the crumbs once place,
        // direction and colour are set.
        _crumbs->emitting = false;
        _crumbs->amount = 12;
        _crumbs->explosiveness = 1.0f;
        _crumbs->lifetime = 0.55;
        _crumbs->spread_degrees = 80.0f;
        _crumbs->initial_velocity_min = 1.2f;
        _crumbs->initial_velocity_max = 2.8f;
        _crumbs->scale_min = 0.4f;
        _crumbs->scale_max = 1.0f;
        auto m = std::make_shared<engine::StandardMaterial>();
        m->vertex_color_as_albedo = true;
        _crumbs->draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(0.05f)), m);
    }
    // Place, gravity and direction are set anew on each call, since the hero's up changes with the
    // place on the planet. The crumbs start 0.6 m ahead of the camera and 0.2 m below it.
    const glm::dvec3 u = hero_up();
    const glm::dvec3 at = _hero.camera_position() + _hero.camera_forward() * 0.6 - u * 0.2;
    _crumbs->position = glm::vec3(at);
    _crumbs->gravity = glm::vec3(-u * 7.0);
    _crumbs->direction = glm::vec3(u);
    _crumbs->color = glm::vec4(color, 1.0f);
    _crumbs->restart();
}

void HeroLife::camera_sway(double side_m, double up_m) {
    // Remembered so that set_posture() can change the height without losing the current sway.
    _sway = {side_m, up_m};
    if (!_hero.camera) return;
    _hero.camera->position.x = float(side_m);
    // Computed from the stored height and not from the camera's present one, so repeated calls
    // don't add up and drift.
    _hero.camera->position.y = float(_camera_height + up_m);
}

void HeroLife::hand_look(const glm::vec3& sleeve, const glm::vec3& palm) {
    if (_hero.hands() && _hero.hands()->view()) _hero.hands()->view()->set_hand_colours(sleeve, palm);
}

void HeroLife::set_toxin_bar(double toxin, bool nausea) {
    if (_hero.hud) _hero.hud->set_toxin(toxin, nausea);
}

void HeroLife::set_burn_veil(double k) {
    if (_hero.hud) _hero.hud->set_burn(k);
}

void HeroLife::show_wake_button(bool on) {
    if (_hero.hud) _hero.hud->show_wake_button(on);
}

void HeroLife::capture_pointer(bool on) { _hero.controls().capture_pointer(on); }

bool HeroLife::open_respawn_menu(const std::string& title, const std::string& line,
                                 const std::vector<std::string>& buttons, std::function<void(int)> chosen) {
    // False tells the caller that no menu came up, which is also the answer without a HUD. The
    // callback is moved only when there is a HUD to take it.
    return _hero.hud && _hero.hud->open_respawn_menu(title, line, buttons, std::move(chosen));
}

void HeroLife::close_respawn_menu() {
    if (_hero.hud) _hero.hud->close_respawn_menu();
}

const engine::Node* HeroLife::panel_object() const {
    // The HUD's pod pointer counts only while the panel is open, so a closed panel gives null.
    return _hero.hud && _hero.hud->pod_open ? _hero.hud->pod : nullptr;
}

void HeroLife::toggle_pod_panel(engine::Node* p) {
    HUD* hud = _hero.hud;
    if (!hud) return;
    // An open panel is closed whatever node is passed, null included, so a second use closes it.
    // The pointer goes back to the game.
    if (hud->pod_open) {
        hud->toggle_pod(false, nullptr);
        _hero.controls().capture_pointer(true);
        return;
    }
    if (!p) return;
    // These calls are toggles, so they are made only for a panel that is open. Otherwise they
    // would open it beside the pod's.
    if (hud->personal_open) _hero.controls().toggle_personal();
    if (hud->crafting_open) _hero.controls().toggle_crafting();
    hud->toggle_pod(true, p);
    _hero.controls().capture_pointer(false);
}

void HeroLife::refresh_panel() {
    if (_hero.hud) _hero.hud->refresh_pod();
}

// ---------------------------------------------------------------- the world

void HeroLife::landing_dust(const glm::dvec3& feet, double strength) {
    World* w = _hero.world;
    if (!w) return;
    // The feet point lies on the border between two blocks, so the sample is taken 0.3 m down,
    // inside the block landed on.
    const glm::dvec3 under = feet - hero_up() * 0.3;
    const int b = w->get_block_at(under);
    if (b == Vox::AIR || b == Vox::WATER) return;
    // The dust is a little lighter than the block, capped at 1: a channel of 0.5 becomes 0.65, and
    // 0.9 becomes 1.0.
    const glm::dvec3 col = glm::min(glm::dvec3(ChipColors::of(b)) + 0.15, glm::dvec3(1.0));
    // Stronger landings throw more dust, and the last value grows with it. Strength 0.5 gives 13
    // particles and 2.2, strength 1 gives 18 and 3.0.
    w->burst(feet, col, 8 + int(10.0 * strength), 0.07, 1.4 + 1.6 * strength);
}

int HeroLife::scare_warriors(double range_m, double seconds) {
    return _hero.creatures ? _hero.creatures->scare_warriors(range_m, seconds) : 0;
}

double HeroLife::toxic_level() {
    const double t = _hero.world ? _hero.world->profile.toxic : 0.0;
    // A toxic value that is NaN or infinite counts as none, so it can't spoil the sums built on
    // it.
    return std::isfinite(t) ? t : 0.0;
}

// Looked up on each call and not cached, so the answer follows the hero to another world. The
// result can be null.
Sky* HeroLife::_sky() const {
    const SkyPart* part = _hero.world ? _hero.world->part<SkyPart>() : nullptr;
    return part ? part->sky() : nullptr;
}

double HeroLife::day_length() { return _sky() ? _sky()->day_length : 0.0; }

double HeroLife::sun_height() {
    // With no sky the height is 1.0 and not 0, so a missing sky doesn't read as a low sun.
    return _sky() ? _sky()->sun_height(hero_up()) : 1.0;
}

double HeroLife::radiation_at(const glm::dvec3& pos) {
    const RuinSense* ruins = _hero.world ? _hero.world->part<RuinSense>() : nullptr;
    return ruins ? ruins->radiation_at(pos) : 0.0;
}

double HeroLife::snow_fraction(const glm::dvec3& pos) {
    return _hero.world ? _hero.world->terrain().snow_fraction(pos) : 0.0;
}

bool HeroLife::fire_near(const glm::dvec3& pos) {
    if (!_hero.tree()) return false;
    for (engine::Node* n : _hero.tree()->get_nodes_in_group(FireSource::GROUP))
        if (const auto* f = dynamic_cast<const FireSource*>(n); f && f->burning_near(pos)) return true;
    return false;
}

bool HeroLife::rain_on_hero() {
    // Rain under an open sky: until the sky rains there is nothing to test.
    return _sky() && _sky()->is_raining();
}

bool HeroLife::has_thorns() const { return _hero.world != nullptr; }

std::optional<glm::dvec3> HeroLife::thorn_at(const glm::dvec3& pos) {
    if (!_hero.world) return std::nullopt;
    // The register answers with a position, and a zero vector stands for no thorn. It is turned
    // into an empty optional here, so callers don't take the zero point for a plant.
    const glm::dvec3 plant = _hero.world->plants().thorns().thorn_at(pos);
    if (glm::dot(plant, plant) <= 0.0) return std::nullopt;  // the register's "none"
    return plant;
}

// The controls' clock counts milliseconds, and 2500 becomes 2.5. Times passed to the statistics,
// such as those of note_cause(), come from this same clock.
double HeroLife::now_s() { return _hero.controls().now_ms() / 1000.0; }

engine::Node* HeroLife::world_node() { return _hero.world; }

const std::map<int, engine::Json>* HeroLife::planet_store() {
    // The pointer leads into the current world's own map, so it must not be kept past that world's
    // life.
    return _hero.world ? &_hero.world->planet_store : nullptr;
}

engine::Node* HeroLife::_solar_system() const {
    // Found by node name among the parent's nodes, so renaming that node would make planet changes
    // do nothing and active_planet() answer 0.
    return _hero.parent() ? _hero.parent()->find_child("SolarSystem") : nullptr;
}

int HeroLife::active_planet() const {
    const auto* s = dynamic_cast<const SolarSystem*>(_solar_system());
    return s ? s->active : 0;
}

std::string HeroLife::planet_title(int index) const {
    // Valid indices run from 0 to COUNT - 1. The test comes before the conversion to size_t, which
    // would turn a negative index into a huge one.
    if (index < 0 || index >= PlanetTable::COUNT) return "?";
    return std::string(PlanetTable::PLANETS[size_t(index)].name);
}

void HeroLife::change_planet(int index) {
    if (auto* s = dynamic_cast<SolarSystem*>(_solar_system())) s->change_planet(index, {});
}

// Without a world the hero's present position is returned, so placing the hero there leaves it
// where it is.
glm::dvec3 HeroLife::spawn_position() { return _hero.world ? _hero.world->get_spawn_position() : hero_position(); }

bool HeroLife::spawn_beacon_stands() const { return _hero.world && _hero.world->beacon(); }

int HeroLife::town_beds() const { return _hero.world ? _hero.world->town_beds() : 0; }
glm::dvec3 HeroLife::town_bed_spot(int k) const { return _hero.world ? _hero.world->town_bed_spot(k) : glm::dvec3(0.0); }
void HeroLife::ask_town_kit(int bed) {
    if (online()) _hero.net->ask_town_kit(bed);
}
// Offline there is no town chest to ask about, and -1 says so.
int HeroLife::town_chest_state(int bed) const { return online() ? _hero.net->town_chest_state(bed) : -1; }
void HeroLife::ask_chest_open(int bed) {
    if (online()) _hero.net->ask_town_chest_open(bed);
}

bool HeroLife::online() const { return _hero.online(); }
int64_t HeroLife::account() const { return _hero.net ? _hero.net->online_account() : 0; }

void HeroLife::push_kit() {
    if (online()) _hero.net->online_push_kit();
}

std::optional<std::pair<glm::dvec3, int>> HeroLife::home() const {
    return online() ? _hero.net->online_home() : std::nullopt;
}

Ship* HeroLife::_own_ship_here() const {
    World* w = _hero.world;
    if (!w) return nullptr;
    if (online()) {
        const int64_t acc = account();
        if (acc == 0) return nullptr;  // no account yet: no ship is ours
        // Mirrored ships are matched by the owner's account, and the first match in the
        // container's order is taken. A ship queued for deletion is passed over, since it would
        // soon be gone from under the hero.
        for (const auto& [sid, ref] : w->net_ships)
            if (auto* s = dynamic_cast<Ship*>(ref.get()); s && !s->is_queued_for_deletion() && s->owner_acc == acc)
                return s;
        return nullptr;
    }
    const auto* sys = dynamic_cast<const SolarSystem*>(_solar_system());
    auto* s = sys ? dynamic_cast<Ship*>(sys->own_ship()) : nullptr;
    // The solar system can hold a ship that is not in the scene tree. Such a ship has no place in
    // the world, so it counts as not here.
    return s && s->is_inside_tree() && !s->is_queued_for_deletion() ? s : nullptr;
}

std::optional<glm::dvec3> HeroLife::own_ship_deck() {
    const Ship* s = _own_ship_here();
    // The deck point below is in the ship's own axes. Its fourth component of 1 makes the
    // transform add the ship's position as well as its rotation.
    if (!s) return std::nullopt;
    // The lower deck, beside the ladder.
    return glm::dvec3(s->transform() * glm::dvec4(0.5, ShipFrame::DECK1 + 0.95, 0.4, 1.0));
}

void HeroLife::stand_aboard_own_ship() {
    Ship* s = _own_ship_here();
    // A flying ship carries the hero along; a standing one is plain ground.
    _hero.aboard = s && s->flying() ? s : nullptr;
}

void HeroLife::grave_made(Corpse& grave) {
    if (!_hero.world) return;
    grave.physics = &_hero.world->physics();
    // The grave calls back into this object, so it must not use the link after the hero's life
    // object is gone.
    grave.local_hero = [this]() -> GraveVisitor* { return this; };
    World* w = _hero.world;
    // Captures the world the grave was made in and not the hero, so the lookup stays with that
    // world if the hero moves to another. That world must outlive the grave's use of it.
    grave.block_at = [w](const glm::dvec3& p) { return w->get_block_at(p); };
    if (_hero.net && _hero.net->online_game()) grave.net = _hero.net->grave_link();
}

void HeroLife::grave_settled(Corpse& grave) {
    // The link is set in grave_made() during an online game, so a grave made without it is not
    // reported.
    if (_hero.net && _hero.net->online_game() && grave.net) _hero.net->report_grave(grave);
}

bool HeroLife::holds_any_item() const {
    // An entry can remain with a count of zero, so the counts are tested and not whether the map
    // is empty: {3: 0, 7: 2} holds something, {3: 0} doesn't.
    return std::any_of(_hero.inv.inventory.begin(), _hero.inv.inventory.end(),
                       [](const auto& e) { return e.second > 0; });
}

void HeroLife::end_game(const std::string& reason) {
    if (_hero.settings) {
        // The reason goes into the settings and not into the save, which is deleted next.
        _hero.settings->set_v("game_over_reason", reason);
        _hero.settings->save_all();
    }
    if (_hero.save) _hero.save->delete_save();
    set_hidden(true);
    if (_hero.tree() && _hero.tree()->root()) {
        // The screen hangs under the tree's root and not under the hero. Its links are filled
        // before start() is called.
        auto* screen = _hero.tree()->root()->make_child<GameOver>();
        GameOverLinks& links = screen->links;
        links.camera = _hero.camera;
        links.camera_parent = _hero.parent();
        links.focus = hero_position();
        links.world = _hero.world;
        links.input = _hero.input;
        links.audio = _hero.audio;
        links.world_name = _hero.save ? _hero.save->current_name : std::string();
        links.to_menu = _hero.on_leave_game;
        // The screen's callback holds a plain pointer to the Player, which must still exist when
        // it is called. The pointer handler is looked up at that moment and may be unset.
        Player* hero = &_hero;
        links.free_pointer = [hero] {
            if (hero->on_pointer_captured) hero->on_pointer_captured(false);
        };
        screen->start(reason, survival.stats.last_death_cause, survival.stats.stats);
    }
}

int HeroLife::grave_bag_room(ItemId item) const { return _hero.inv.bag_room(item); }
void HeroLife::grave_give(ItemId item, int count) { _hero.inv.give(item, count); }

void HeroLife::load_pod_bio() {
    // The text is passed on whether or not a pod was found, so load_pod_bio() has to supply the
    // wording for both cases.
    _hero.notify(PodAccess::load_pod_bio(_hero.inv, PodAccess::pod_in_reach(_hero.world, _hero.position_d())));
}

void HeroLife::use_medicine(int item) {
    // Each use call returns its reason for refusing, and an empty text means there is nothing to
    // tell. An item outside these four leaves it empty and does nothing.
    std::string refused;
    if (item == Items::STIM) refused = survival.damage.use_stim();
    else if (item == Items::REGENERATOR) refused = survival.damage.use_regenerator();
    else if (item == Items::RESIN_PATCH) refused = survival.damage.use_patch();
    else if (item == Items::CHIEF_HORN) refused = survival.damage.use_horn();
    if (!refused.empty()) notify(refused);
}

void HeroLife::snore(bool on) { _fx().snore(on); }

void HeroLife::hand_shake_at_least(double k) {
    if (HeroGear* g = _hero.hero_gear()) g->shake_eat(k);
}

void HeroLife::hand_shake(double k) {
    if (HeroGear* g = _hero.hero_gear()) g->set_eat_shake(k);
}

/*
 * Moves a ship each physics step, either through its own flight phases or by smoothing towards a
 * pose received from the network. A flight goes from ascent through cruise and descent to idle:
 * the phase steers attitude and velocity, _move slides the hull capsule, and _ground_hold keeps it
 * above the ground. Both ways end in _common_tail, where the passenger is carried by the change of
 * pose and then the interior boxes, ladder zone and panel follow. The pose is kept in doubles with
 * the planet's centre at the origin, and copied to the node as floats.
 */
#include "sky/ship.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "engine/render/camera_3d.h"
#include "engine/render/label_3d.h"
#include "engine/render/material.h"
#include "engine/scene/scene_tree.h"
#include "sky/planet_table.h"
#include "world/ladder_climber.h"
#include "sky/ship_rider.h"
#include "sky/ship_spots.h"
#include "sky/ships_part.h"
#include "sky/solar_map.h"
#include "sky/solar_system.h"
#include "world/world.h"
#include "world/world_look.h"

namespace {

glm::dmat4 make_xf(const glm::dvec3& p, const glm::dmat3& b) {
    glm::dmat4 m(b);
    m[3] = glm::dvec4(p, 1.0);
    return m;
}

// The capsule's centre sits this far along the ship's y above its origin.
constexpr double BODY_LIFT = ShipFrame::BODY_BOTTOM + ShipFrame::BODY_HEIGHT / 2.0;

}  // namespace

Ship::Ship(std::string name) : engine::Node3D(std::move(name)) { _basis = F::upright(glm::dvec3(0, 1, 0)); }

Ship::~Ship() { _free_bodies(); }

ShipsPart* Ship::_part() const { return world ? world->part<ShipsPart>() : nullptr; }

engine::PhysicsWorld* Ship::_physics() const { return world ? &world->physics() : nullptr; }

bool Ship::_online() const {
    const ShipsPart* p = _part();
    return p && p->online();
}

glm::dmat4 Ship::transform() const { return make_xf(_pos, _basis); }

void Ship::set_transform(const glm::dvec3& p, const glm::dmat3& b) {
    // A position that is not finite drops the whole call, basis included, and the ship keeps its
    // last pose.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    _pos = p;
    _basis = AP::orthonormal(b);
    _interior_dirty = true;
    _sync_node();
}

void Ship::set_ship_position(const glm::dvec3& p) {
    // A capture moves the ship to the new planet's coordinates: its
    // passenger goes along at once, before anything else steps.
    set_transform(p, _basis);
    _carry_passenger();
}

void Ship::set_ship_transform(const glm::dmat4& xf) { set_transform(glm::dvec3(xf[3]), glm::dmat3(xf)); }

double Ship::altitude() const { return glm::length(_pos) - F::PLANET_R; }

double Ship::gravity_at() const { return F::gravity_at(glm::length(_pos)); }

void Ship::align_to_surface() { set_transform(_pos, F::upright(up_vector())); }

glm::dvec3 Ship::seat_global() const { return _pos + _basis * (F::seat_local() + glm::dvec3(0.0, 0.6, 0.0)); }

glm::dvec3 Ship::followed_eye() const {
    return _pos + _basis * glm::dvec3(0.0, F::DECK2 + 1.35, 0.15);
}

// ---------------------------------------------------------------- building

void Ship::_enter_tree() {
    // The hull is built before the bodies, because _make_bodies turns the boxes in _parts into
    // collision. Entering the tree again keeps the hull and makes new bodies.
    add_to_group(ShipMarker::GROUP);
    if (!world) world = dynamic_cast<World*>(parent());
    _build();
    _make_bodies();
}

void Ship::_exit_tree() { _free_bodies(); }

void Ship::_build() {
    if (_built) return;
    _built = true;
    _parts = ShipHull::build(*this);
    _set_door(true);
    align_to_surface();
}

// The hull capsule collides with layer 1, and the interior boxes lie on that layer too, so each
// box is excepted or the ship would run into its own decks. The rider's body is excepted as well,
// since it can be inside the capsule.
void Ship::_make_bodies() {
    engine::PhysicsWorld* ph = _physics();
    if (!ph || _body) return;
    _body_world = ph;
    engine::CharacterDesc d;
    d.position = _pos + _basis[1] * BODY_LIFT;
    d.up = _basis[1];
    d.radius = F::R_OUT;
    d.height = F::BODY_HEIGHT;
    d.layer = F::HULL_LAYER;
    d.mask = 1;
    d.user = this;
    _body = std::make_unique<engine::CharacterBody>(*ph, d);
    _body->settings().max_floor_angle = 60.0 * 3.14159265358979 / 180.0;
    _body->settings().floor_snap_length = 1.2;
    for (InteriorBox& b : _parts.boxes) {
        engine::BoxBodyDesc bd;
        bd.placement = {_pos + _basis * b.centre, _basis * b.turn};
        bd.half_extents = b.size / 2.0;
        bd.layer = 1;
        bd.user = this;
        b.body = ph->add_box(bd);
        _body->add_collision_exception(b.body);
    }
    if (ShipRider* r = rider(); r && r->rider_body() != engine::NO_BODY) _body->add_collision_exception(r->rider_body());
    _interior_solid = true;
    _interior_dirty = true;
    _set_door(_door_open);
}

// Bodies are removed from the world they were made in, held in _body_world, even if world has
// changed since. Clearing it makes a second call, such as the destructor's after _exit_tree, do
// nothing.
void Ship::_free_bodies() {
    if (!_body_world) return;
    for (InteriorBox& b : _parts.boxes) {
        if (b.body != engine::NO_BODY) _body_world->remove_body(b.body);
        b.body = engine::NO_BODY;
    }
    _body.reset();
    _body_world = nullptr;
}

void Ship::_sync_node() {
    position = glm::vec3(_pos);
    basis = glm::mat3(_basis);
}

// In flight the boxes go to layer 0 and _hold_inside keeps the passenger in instead. The switch
// back to solid marks them dirty, because they did not follow the ship meanwhile and must be
// placed anew.
void Ship::_sync_interior() {
    if (!_body_world) return;
    const bool solid = !flying();
    if (solid != _interior_solid) {
        for (const InteriorBox& b : _parts.boxes) _body_world->set_layer(b.body, solid ? 1u : 0u);
        _interior_solid = solid;
        _interior_dirty = true;
    }
    // Boxes that touch nothing need not follow the ship.
    if (!_interior_dirty || !_interior_solid) return;
    for (const InteriorBox& b : _parts.boxes) {
        _body_world->set_placement(b.body, {_pos + _basis * b.centre, _basis * b.turn});
        _body_world->set_enabled(b.body, !(b.door && _door_open));
    }
    _interior_dirty = false;
}

void Ship::_fit_ramp(double low) {
    ShipHull::apply_ramp(_parts, F::fit_ramp(low));
    _interior_dirty = true;
}

// Probes the ground 3.5 m beyond the hull on the ship's +z side. The ramp takes a height relative
// to the ship: ground at radius 2999.4 beside a ship at 3000 gives -0.6. A negative radius means
// no ground is known, and the ramp stays as it is.
void Ship::refit_ramp() {
    const glm::dvec3 probe = _pos + _basis * glm::dvec3(0.0, 6.0, F::R_OUT + 3.5);
    const double gr = _ground_radius(probe);
    if (gr < 0.0) return;
    _fit_ramp(gr - glm::length(_pos));
}

void Ship::_set_door(bool open) {
    _door_open = open;
    if (_parts.door) _parts.door->visible = !open;
    _interior_dirty = true;
}

bool Ship::_is_near(const glm::dmat4& xf, const glm::dvec3& p) const {
    return F::is_near(glm::dvec3(glm::inverse(xf) * glm::dvec4(p, 1.0)));
}

bool Ship::_is_inside(const glm::dmat4& xf, const glm::dvec3& p) const {
    return F::is_inside(glm::dvec3(glm::inverse(xf) * glm::dvec4(p, 1.0)));
}

// Goes through the node reference, so a rider whose node is gone reads as null instead of a stale
// pointer.
ShipRider* Ship::rider() const { return _rider_ref ? _rider : nullptr; }

bool Ship::local_inside() const {
    const ShipRider* r = rider();
    return r && (_piloted || r->rider_aboard() == this);
}

void Ship::set_owner_player(engine::Node* p, ShipRider* as) {
    _rider = as ? as : dynamic_cast<ShipRider*>(p);
    _rider_ref = engine::NodeRef(_rider ? p : nullptr);
    if (_rider && _body && _rider->rider_body() != engine::NO_BODY) _body->add_collision_exception(_rider->rider_body());
}

// ---------------------------------------------------------------- seat

void Ship::enter(engine::Node& hero) {
    const ShipsPart* part = _part();
    ShipWorld* links = part ? part->ship_world() : nullptr;
    ShipRider* as = links && links->local_player() == &hero ? links->local_rider() : nullptr;
    enter(&hero, as);
}

void Ship::pilot_command(std::string_view action) {
    if (!_piloted) return;
    if (action == "exit_ship")
        exit_ship();
    else if (action == "next_target" && system)
        system->cycle_target();
    else if (action == "autopilot")
        toggle_autopilot();
}

void Ship::enter(engine::Node* p, ShipRider* as) {
    if (_piloted) return;
    // Changes the owner only for another node that can ride, so sitting down again does not
    // register the same body twice.
    if (p && (as || dynamic_cast<ShipRider*>(p)) && p != (rider() ? rider()->rider_node() : nullptr))
        set_owner_player(p, as);
    _piloted = true;
    if (_parts.camera) _parts.camera->make_current();
    if (world) world->set_player(this);
    if (set_piloting) set_piloting(true);
}

void Ship::exit_ship() {
    if (!_piloted) return;
    _piloted = false;
    if (ShipRider* r = rider()) {
        r->set_rider_position(_pos + _basis * F::exit_local());
        r->set_rider_velocity(glm::dvec3(0.0));
        // Leaving works in flight too: marked as aboard, the rider also passes the wider test in
        // _carry_passenger and goes on moving with the ship.
        r->set_rider_aboard(this);
        r->set_rider_forward(_basis[2]);
        r->leave_ship();
        if (world) world->set_player(r->rider_node());
    }
    if (_parts.camera) _parts.camera->clear_current();
    if (set_piloting) set_piloting(false);
    _net_release_if_idle();
}

// The phase decides: a climb or cruise is cancelled into a descent, a descent turns back into a
// climb if there is still a target, and an idle ship takes off only with a system, outside the
// tutorial and with a target.
void Ship::launch() {
    if (phase == PHASE_ASCENT || phase == PHASE_CRUISE) {
        begin_descent();
        status_note = "полёт отменён, садимся";
        return;
    }
    if (phase == PHASE_DESCENT) {
        if (system && !system->target_info().empty()) {
            phase = PHASE_ASCENT;
            status_note.clear();
        }
        return;
    }
    if (!system) return;
    if (const ShipsPart* p = _part(); p && p->tutorial()) {
        status_note = "учебная ракета не летает";
        return;
    }
    if (system->target_info().empty()) {
        status_note = "лететь некуда";
        return;
    }
    // Saved while the ship still stands, so the spot is the take-off place on the active planet.
    remember_spot();
    phase = PHASE_ASCENT;
    landed = false;
    status_note.clear();
}

void Ship::begin_descent() {
    phase = PHASE_DESCENT;
    status_note.clear();
}

// ---------------------------------------------------------------- flight

void Ship::physics_step(double dt) {
    // Written this way the test also rejects a NaN step. _mirror_step divides by dt and relies on
    // it being positive.
    if (!world || !(dt > 0.0)) return;
    if (remote)
        _mirror_step(dt);
    else
        _flight_step(dt);
}

double Ship::_ground_radius(const glm::dvec3& at) const {
    if (const ShipsPart* p = _part(); p && p->ground_radius) return p->ground_radius(at);
    return world ? world->ground_radius_below(at) : -1.0;
}

// Height of the ship over its rest position. The probe starts 2 m up so that ground slightly above
// the base is found too. A negative result means either unknown ground or a ship below its rest
// height.
double Ship::_ground_h() const {
    const double gr = _ground_radius(_pos + up_vector() * 2.0);
    if (gr < 0.0) return -1.0;
    return glm::length(_pos) - gr - AP::BASE_LIFT;
}

void Ship::_flight_step(double dt) {
    const glm::dvec3 u = up_vector();
    const double g = gravity_at();
    _update_door();
    switch (phase) {
        case PHASE_ASCENT:
            _ascent(dt, u, g);
            break;
        case PHASE_CRUISE:
            _cruise(dt, u, g);
            break;
        case PHASE_DESCENT:
            _descent(dt, u, g);
            break;
        default:
            // A parked ship with no known ground and no floor under it hangs still, where gravity
            // would make it fall.
            if (_ground_h() >= 0.0 || (_body && _body->is_on_floor()))
                velocity -= u * g * dt;
            else
                velocity = glm::dvec3(0.0);
            break;
    }
    _move(dt, u);
    // Runs after the move, with the up direction of the new position, so that it corrects this
    // step's own sinking.
    if (phase == PHASE_IDLE || phase == PHASE_DESCENT) _ground_hold(up_vector());
    const bool on_floor = _body && _body->is_on_floor();
    if (on_floor && phase == PHASE_IDLE) {
        landed = true;
        velocity = glm::dvec3(0.0);
        align_to_surface();
    } else if (on_floor && phase == PHASE_DESCENT) {
        _touch_down();
    }
    _common_tail(dt);
}

void Ship::_common_tail(double dt) {
    _carry_passenger();
    // Runs out once after a landing; a ship that has taken off again by then skips the refit.
    if (_ramp_timer > 0.0) {
        _ramp_timer -= dt;
        if (_ramp_timer <= 0.0 && phase == PHASE_IDLE) refit_ramp();
    }
    if (local_inside() && world && world->space_mode != in_space())
        world->look().set_space_mode(*world, in_space());
    _sync_interior();
    _ladder_zone();
    _update_panel();
}

void Ship::_move(double dt, const glm::dvec3& u) {
    if (!_body) {
        _pos += velocity * dt;
        _interior_dirty = true;
        _sync_node();
        return;
    }
    // The body is put at the ship's pose first, so that changes to _pos since the last move, such
    // as a lift or a capture, are not undone.
    _body->set_position(_pos + _basis[1] * BODY_LIFT);
    const glm::dvec3 v = _body->move_and_slide(velocity, u, dt);
    // The slide removes what ran into terrain; the flight keeps its own speed
    // along free directions.
    velocity = v;
    _pos = _body->position() - _basis[1] * BODY_LIFT;
    _interior_dirty = true;
    _sync_node();
}

// Backs up the slide with the plain ground height: a ship below its rest radius is lifted to it
// and loses just its downward speed. In a descent this counts as the landing, even when the body
// reports no floor.
void Ship::_ground_hold(const glm::dvec3& u) {
    const double gr = _ground_radius(_pos + u * 2.0);
    if (gr <= 0.0) return;
    const double rest = gr + AP::BASE_LIFT;
    if (glm::length(_pos) >= rest) return;
    _pos = u * rest;
    const double down = glm::dot(velocity, u);
    if (down < 0.0) velocity -= u * down;
    _interior_dirty = true;
    _sync_node();
    if (phase == PHASE_DESCENT) _touch_down();
}

// Thrust acts along up from the first step, whatever the attitude; the hull turns that way
// meanwhile at turn_rate.
void Ship::_ascent(double dt, const glm::dvec3& u, double g) {
    _basis = AP::steer(_basis, u, dt, turn_rate);
    velocity += u * thrust * dt - u * g * dt;
    if (altitude() > F::ATMO + AP::CRUISE_FROM) phase = PHASE_CRUISE;
}

void Ship::_cruise(double dt, const glm::dvec3& u, double g) {
    velocity -= u * g * dt;
    // Keeps the ship from sinking back: low down and climbing slower than 20 m/s, it gets extra
    // upward thrust.
    if (altitude() < F::ATMO + AP::BOOST_BELOW && glm::dot(velocity, u) < 20.0) velocity += u * thrust * dt;
    const TargetInfo t = system ? system->target_info() : TargetInfo{};
    if (t.empty()) {
        begin_descent();
        return;
    }
    const glm::dvec3 to = system->position_of(t.index) - _pos;
    const double dist = glm::length(to);
    const glm::dvec3 dir = to / std::max(dist, 0.001);
    const double along = glm::dot(velocity, dir);
    const glm::dvec3 lateral = velocity - dir * along;
    const double lat = glm::length(lateral);
    const double brake = 1.5 * thrust;
    const double wanted = AP::cruise_wanted(dist, thrust);
    // One correction a step, in this order: sideways drift, braking, speeding up. With thrust 20
    // and dt 0.05 a step takes off 1 m/s of drift or 1.5 m/s of excess speed. The min stops a
    // correction at its goal, and within 2 m/s of the wanted speed the ship coasts, so it does not
    // flip between thrust and brake.
    if (lat > AP::LATERAL_MAX) {
        _basis = AP::steer(_basis, -lateral, dt, turn_rate);
        velocity -= lateral / lat * std::min(thrust * dt, lat);
    } else if (along > wanted + 2.0) {
        _basis = AP::steer(_basis, -dir, dt, turn_rate);
        velocity -= dir * std::min(brake * dt, along - wanted);
    } else {
        _basis = AP::steer(_basis, dir, dt, turn_rate);
        if (along < wanted - 2.0) velocity += dir * thrust * dt;
    }
}

void Ship::_descent(double dt, const glm::dvec3& u, double g) {
    _basis = AP::steer(_basis, u, dt, turn_rate);
    velocity -= u * g * dt;
    const double vv = glm::dot(velocity, u);
    const glm::dvec3 horiz = velocity - u * vv;
    // A zero vector, the planet's centre, stands for no landing target.
    const bool has_target = glm::length(land_target) > 0.0;
    // While there is still height to steer, a spot that is no longer free is swapped for another
    // at intervals.
    if (has_target && altitude() > AP::LAND_CHECK_ABOVE) {
        _land_check -= dt;
        if (_land_check <= 0.0) {
            _land_check = AP::LAND_CHECK_EVERY;
            if (ShipsPart* p = _part(); p && !p->landing_free(land_target, this))
                land_target = p->free_landing_point(land_target, this);
        }
    }
    glm::dvec3 want_h(0.0);
    if (has_target) {
        // The offset is flattened to the horizontal and half of it becomes the wanted speed: 20 m
        // off asks for 10 m/s before the cap, so the ship slows as it closes in. Without a target
        // the wanted speed is 0, which takes out the drift.
        glm::dvec3 off = land_target - _pos;
        off -= u * glm::dot(off, u);
        want_h = off * 0.5;
        const double l = glm::length(want_h);
        if (l > AP::HORIZ_MAX) want_h *= AP::HORIZ_MAX / l;
    }
    const glm::dvec3 dh = want_h - horiz;
    const double dl = glm::length(dh);
    // Differences up to 0.5 m/s are left alone, which also keeps a zero dl out of the division.
    if (dl > 0.5) velocity += dh / dl * std::min(thrust * dt, dl);
    const double h = _ground_h();
    const double height = h >= 0.0 ? h : altitude();
    double want_v = AP::descent_wanted(height);
    // Low down with no ground known the ship hovers and says so. Afterwards only this note is
    // cleared; others stay.
    if (h < 0.0 && altitude() < AP::HOVER_BELOW) {
        want_v = 0.0;
        status_note = TEXT_WAIT_GROUND;
    } else if (status_note == TEXT_WAIT_GROUND) {
        status_note.clear();
    }
    // The upward push may use twice the thrust, the downward one the plain thrust, and up to 1 m/s
    // above want_v is tolerated. With want_v at -10, a rate of -9.5 is left alone and -12 is
    // braked.
    if (vv < want_v)
        velocity += u * std::min(2.0 * thrust * dt, want_v - vv);
    else if (vv > want_v + 1.0)
        velocity -= u * std::min(thrust * dt, vv - want_v);
}

// The phase must be idle before the release at the end, which refuses any other phase. The ramp is
// fitted a second later, through _ramp_timer.
void Ship::_touch_down() {
    landed = true;
    phase = PHASE_IDLE;
    velocity = glm::dvec3(0.0);
    align_to_surface();
    land_target = glm::dvec3(0.0);
    remember_spot();
    status_note = "посадка выполнена";
    _ramp_timer = 1.0;
    if (!_piloted) _net_release_if_idle();
}

void Ship::_update_door() {
    const bool want = !flying();
    if (want != _door_open) _set_door(want);
}

// ---------------------------------------------------------------- passengers

void Ship::reset_carry() {
    // The next carry then sees no motion from before this call, so a jump of the ship does not
    // drag the passenger along.
    _prev_xf = transform();
    _prev_set = true;
}

void Ship::_carry_passenger() {
    const glm::dmat4 now = transform();
    if (!_prev_set) {
        _prev_xf = now;
        _prev_set = true;
        return;
    }
    ShipRider* r = rider();
    if (r && !_piloted) {
        const glm::dvec3 p = r->rider_position();
        // Tested against the previous pose, since the rider has not been moved with the ship yet.
        // In flight a rider already aboard may also pass the wider near test, so a small step
        // outside does not lose it.
        bool inside = _is_inside(_prev_xf, p);
        if (!inside && r->rider_aboard() == this && flying()) inside = _is_near(_prev_xf, p);
        if (inside) {
            // The ship's motion since the last call: into its old frame, then out of the new one.
            // The position takes all of it, heading and velocity just the turn.
            const glm::dmat4 d = now * glm::inverse(_prev_xf);
            const glm::dmat3 rot(d);
            r->set_rider_position(glm::dvec3(d * glm::dvec4(p, 1.0)));
            glm::dvec3 f = rot * r->rider_forward();
            if (glm::length(f) > 1e-9) r->set_rider_forward(glm::normalize(f));
            r->set_rider_velocity(rot * r->rider_velocity());
            r->set_rider_aboard(this);
            if (flying()) _hold_inside(*r);
        } else if (r->rider_aboard() == this) {
            r->set_rider_aboard(nullptr);
        }
        if (!flying() || !inside) r->set_ship_ladder(false);
    }
    // Updated without a rider or with the pilot seated too, or the next passenger would get all
    // the missed motion at once.
    _prev_xf = now;
}

// Stands in for the interior collision in flight: the rider is clamped in ship coordinates to a
// cylinder with two decks, and speed into a floor or ceiling is removed.
void Ship::_hold_inside(ShipRider& r) {
    const glm::dmat4 xf = transform();
    const glm::dmat4 inv = glm::inverse(xf);
    glm::dvec3 l(inv * glm::dvec4(r.rider_position(), 1.0));
    const glm::dvec3 up = _basis[1];
    glm::dvec3 v = r.rider_velocity();
    bool changed = false;
    const bool hatch = F::over_hatch(l.x, l.z);
    const double feet = l.y - F::FEET;
    // Feet up to 0.35 below the upper deck still count as on it, so a small dip is lifted back.
    // Over the hatch there is neither an upper floor nor a lower ceiling, which lets the rider
    // pass between the decks.
    const double floor = (feet > F::DECK2 - 0.35 && !hatch) ? F::DECK2 : F::DECK1;
    const double ceil = (floor == F::DECK1 && !hatch) ? F::DECK2 : F::CEIL;
    if (feet < floor) {
        l.y = floor + F::FEET;
        const double vu = glm::dot(v, up);
        if (vu < 0.0) v -= up * vu;
        r.set_ship_floor_time(0.15);
        changed = true;
    } else if (feet < floor + 0.05) {
        r.set_ship_floor_time(0.15);
    }
    if (l.y + F::FEET > ceil) {
        l.y = ceil - F::FEET;
        const double vu = glm::dot(v, up);
        if (vu > 0.0) v -= up * vu;
        changed = true;
    }
    const double rad = std::sqrt(l.x * l.x + l.z * l.z);
    const double lim = F::R_IN - F::BODY_R;
    if (rad > lim) {
        // Pulls the rider straight back towards the axis; the velocity is left as it is.
        l.x *= lim / rad;
        l.z *= lim / rad;
        changed = true;
    }
    r.set_ship_ladder(std::abs(l.x) < 0.5 && l.z < -0.75 && l.y - F::FEET < F::DECK2 + 0.9);
    if (changed) {
        r.set_rider_position(glm::dvec3(xf * glm::dvec4(l, 1.0)));
        r.set_rider_velocity(v);
    }
}

// The ladder zone: a box 0.9 × 4.6 × 0.8 centred at (0, 3.3, -1.05).
void Ship::_ladder_zone() {
    ShipRider* r = rider();
    engine::Node* n = r ? r->rider_node() : nullptr;
    auto* climber = dynamic_cast<LadderClimber*>(n);
    bool in = false;
    if (climber && !_piloted) {
        const glm::dvec3 l(glm::inverse(transform()) * glm::dvec4(climber->climber_position(), 1.0));
        in = std::abs(l.x) < 0.45 && std::abs(l.y - 3.3) < 2.3 && std::abs(l.z + 1.05) < 0.4;
    }
    // If the rider has changed, the climber told last is released first. Its node may be gone by
    // now, so it is fetched through the reference and cast before use.
    engine::Node* told = _ladder_ref.get();
    if (_ladder_told && told != n) {
        if (auto* c = dynamic_cast<LadderClimber*>(told)) c->set_ladder(false);
        _ladder_told = false;
    }
    if (in != _ladder_told && climber) {
        climber->set_ladder(in);
        _ladder_told = in;
        _ladder_ref = engine::NodeRef(n);
    }
}

// ---------------------------------------------------------------- panel

std::string Ship::panel_main() const {
    return engine::strf("%s   %.0f м   %.0f м/с", std::string(AP::phase_name(phase)).c_str(), altitude(),
                        glm::length(velocity));
}

std::string Ship::panel_second() const {
    std::string line;
    // A status note takes the place of the target. Otherwise a mirrored ship shows the target
    // received from the network, and a distance of 49487 m reads 49.5 км.
    if (!status_note.empty()) {
        line = status_note;
    } else if (system) {
        const TargetInfo t = remote ? remote_target() : system->target_info();
        line = t.empty() ? "цель неизвестна" : engine::strf("%s  %.1f км", t.name.c_str(), t.dist / 1000.0);
    }
    if (world) line = world->planet_name() + "  >  " + line;
    return line;
}

void Ship::_update_panel() {
    if (_parts.main_line) _parts.main_line->text = panel_main();
    if (_parts.second_line) _parts.second_line->text = panel_second();
    if (_parts.lamp) {
        const glm::vec3 c = phase != PHASE_IDLE ? glm::vec3(1.0f, 0.35f, 0.2f) : glm::vec3(0.25f, 0.05f, 0.05f);
        _parts.lamp->albedo_color = glm::vec4(c, 1.0f);
        _parts.lamp->emission = c;
    }
}

std::string Ship::status_text() const {
    std::string tgt;
    if (system) {
        const TargetInfo t = system->target_info();
        tgt = t.empty() ? " · цель неизвестна" : engine::strf(" · цель %s %.1f км", t.name.c_str(), t.dist / 1000.0);
    }
    return engine::strf("%s · %s · высота %.0f м · %.0f м/с%s", world ? world->planet_name().c_str() : "-",
                        std::string(AP::phase_word(phase)).c_str(), altitude(), glm::length(velocity), tgt.c_str());
}

// ---------------------------------------------------------------- network

void Ship::net_update(const glm::dmat4& xf, int ph, int tgt, bool snap) {
    _net_xf = xf;
    _net_xf_set = true;
    const int p = AP::clamp_phase(ph);
    // Compared before phase is overwritten, so that the change to idle starts the ramp timer and
    // repeated idle updates do not restart it.
    if (p == PHASE_IDLE && phase != PHASE_IDLE) _ramp_timer = 1.0;
    phase = p;
    landed = phase == PHASE_IDLE;
    _net_tgt = tgt;
    if (snap) set_ship_transform(xf);
}

void Ship::_mirror_step(double dt) {
    if (_net_xf_set) {
        // The share covered depends on dt, which makes the smoothing independent of the step rate:
        // at 1/60 s k is about 0.154. Beyond SNAP_FAR the ship jumps to the goal instead.
        const double k = 1.0 - std::exp(-10.0 * dt);
        const glm::dvec3 goal(_net_xf[3]);
        const glm::dvec3 old = _pos;
        glm::dvec3 np = glm::length(goal - _pos) > SNAP_FAR ? goal : _pos + (goal - _pos) * k;
        const glm::dquat q0 = glm::quat_cast(AP::orthonormal(_basis));
        const glm::dquat q1 = glm::quat_cast(AP::orthonormal(glm::dmat3(_net_xf)));
        const glm::dmat3 nb = glm::mat3_cast(glm::slerp(q0, q1, k));
        set_transform(np, nb);
        velocity = (np - old) / dt;
    }
    _update_door();
    _common_tail(dt);
}

void Ship::become_driver() {
    net_driver = true;
    remote = false;
    velocity = glm::dvec3(0.0);
    if (system) system->ship = this;
}

// Control is given back once the ship is idle and its seat empty, whichever comes last; hence the
// calls from both exit_ship and _touch_down.
void Ship::_net_release_if_idle() {
    if (net_id <= 0 || !net_driver || _piloted || phase != PHASE_IDLE) return;
    net_driver = false;
    remote = true;
    // The present pose becomes the goal, so the mirror stands still until the next update.
    _net_xf = transform();
    _net_xf_set = true;
    if (system && system->ship == this) system->ship = nullptr;
    if (ShipsPart* p = _part(); p && p->online()) p->send_release(net_id);
}

TargetInfo Ship::remote_target() const {
    if (!system || !SolarMap::valid(_net_tgt)) return {};
    TargetInfo t;
    t.index = _net_tgt;
    t.name = SolarMap::name_of(_net_tgt);
    t.dist = glm::length(system->position_of(_net_tgt) - _pos);
    return t;
}

// ---------------------------------------------------------------- landing spots

void Ship::_read_spots() {
    if (_spots_read) return;
    _spots_read = true;
    const ShipsPart* p = _part();
    if (!p || p->spots_file().empty()) return;
    for (const auto& [k, v] : ShipSpots::read(p->spots_file(), p->spots_key())) spots[k] = v;
}

void Ship::remember_spot() {
    if (remote || !system) return;
    // Reading comes first: write stores the whole map, so the spots of other planets must be in
    // it, and a later read would overwrite the new one.
    _read_spots();
    spots[system->active] = _pos;
    const ShipsPart* p = _part();
    if (!p || p->spots_file().empty()) return;
    ShipSpots::write(p->spots_file(), p->spots_key(), spots);
}

glm::dvec3 Ship::pick_landing(int i) {
    _read_spots();
    glm::dvec3 base(0.0);
    if (auto it = spots.find(i); it != spots.end()) base = it->second;
    ShipsPart* p = _part();
    if (!p) return base;
    if (glm::length(base) <= 0.0) base = p->random_landing_point();
    // A remembered spot goes through the search as well, since it may no longer be free.
    return p->free_landing_point(base, this);
}

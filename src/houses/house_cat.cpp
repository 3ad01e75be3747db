/*
 * Runs a cat as a state machine on top of a physics body. In a physics step the cat first reacts
 * to the player, then the current state's case may fill a Heading or switch state, then the mouse
 * and food scans may override that, and finally _move applies the heading. Resting states call
 * _next when their timer runs out, and _enter sets a state together with its timer, purr and toy.
 * A puppet skips all this: it glides towards the last pose given to net_target and shows the state
 * that came with it.
 */
#include "houses/house_cat.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/character_mob_body.h"
#include "engine/render/font.h"
#include "engine/render/label_3d.h"
#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"
#include "houses/house_cat_look.h"
#include "houses/house_host.h"
#include "houses/house_mouse.h"
#include "items/drop_item.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "world/world.h"

namespace {

// Picks a world axis well away from up, so that a cross product of the two never shrinks towards
// zero.
glm::dvec3 ref_axis(const glm::dvec3& up) { return std::abs(up.y) >= 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0); }

}  // namespace

// The double modulo folds negative numbers into 0..2 as well: c = -1 gives -1, then 2, then 2. The
// body exists only when life has a world, hence the null checks on it elsewhere.
HouseCat::HouseCat(HouseLife& l, int c) : engine::Node3D("HouseCat"), life(&l), coat(((c % 3) + 3) % 3) {
    if (l.world) {
        _body = std::make_unique<CharacterMobBody>(l.world->physics(), glm::dvec3(0.0, 3000.0, 0.0));
        _body->fit_capsule(0.15 * SIZE, 0.42 * SIZE, 0.21 * SIZE);
    }
    _look = std::make_unique<HouseCatLook>(*this);
}

HouseCat::~HouseCat() = default;

void HouseCat::_enter_tree() {
    add_to_group("house_cats");
    // A home at the origin means it was not set. The cat then lives where it stands on entering
    // the tree, so it must be placed before that.
    if (glm::length(home) < 1e-6) home = position();
    _meow_left = _rand(4.0, 12.0);
}

double HouseCat::_rand(double lo, double hi) { return life ? life->rand_range(lo, hi) : lo; }

glm::dvec3 HouseCat::position() const { return _body ? _body->position() : _left_at; }

void HouseCat::_exit_tree() {
    if (life && life->host) life->host->purr(this, false, position());
    if (!_body) return;
    // Saved before the body goes, because position() falls back to this value once there is no
    // body.
    _left_at = _body->position();
    _body.reset();
}

bool HouseCat::on_floor() const { return _body && _body->on_floor(); }

// The network target moves along too, otherwise a puppet would glide back to its former place.
void HouseCat::place_at(const glm::dvec3& p) {
    if (_body) _body->set_position(p);
    _velocity = glm::dvec3(0.0);
    _net_pos = p;
}

// The planet's centre is the coordinate origin, so up is simply the direction of the position.
glm::dvec3 HouseCat::_up() const {
    const glm::dvec3 p = position();
    return glm::length(p) > 1e-9 ? glm::normalize(p) : glm::dvec3(0, 1, 0);
}

// Faces along the world's Y axis flattened onto the ground; near the poles, where that projection
// vanishes, the X axis takes its place.
void HouseCat::init_facing() {
    const glm::dvec3 up = _up();
    glm::dvec3 f = glm::dvec3(0, 1, 0) - up * up.y;
    if (std::abs(up.y) >= 0.95) f = glm::dvec3(1, 0, 0) - up * up.x;
    _fwd = glm::length(f) > 1e-9 ? glm::normalize(f) : glm::dvec3(0, 0, -1);
}

// Gives a unit vector along the ground at from, or zero when the points are less than 0.05 apart
// horizontally. Zero stands for no heading.
glm::dvec3 HouseCat::_flat_dir(const glm::dvec3& from, const glm::dvec3& to) const {
    const glm::dvec3 up = glm::length(from) > 1e-9 ? glm::normalize(from) : glm::dvec3(0, 1, 0);
    glm::dvec3 v = to - from;
    v -= up * glm::dot(v, up);
    return glm::length(v) < 0.05 ? glm::dvec3(0.0) : glm::normalize(v);
}

double HouseCat::_flat_dist(const glm::dvec3& p) const {
    const glm::dvec3 up = _up();
    glm::dvec3 v = p - position();
    return glm::length(v - up * glm::dot(v, up));
}

bool HouseCat::_at_home() const { return !house.empty() && life && life->house_ready(house); }

// A tamed cat attends to the local hero alone, a wild one to whichever player is nearest.
std::optional<glm::dvec3> HouseCat::_player() const {
    if (!life) return std::nullopt;
    if (tamed) return life->hero_position();
    const std::optional<HouseLife::Body> b = life->nearest_player(position());
    return b ? std::optional<glm::dvec3>(b->pos) : std::nullopt;
}

// A remote player's figure has no belt: only the local hero holds food.
bool HouseCat::_player_holds_food() const {
    if (!life || !life->host || !eats(life->host->held_item())) return false;
    // A tamed cat skips the lookup, and the empty result then counts as the local hero.
    const std::optional<HouseLife::Body> b = tamed ? std::nullopt : life->nearest_player(position());
    return !b || b->local;
}

// Picks a random direction and distance in the plane touching the ground at c, without following
// the terrain. The distance is drawn evenly, so points lie denser near r0.
glm::dvec3 HouseCat::_random_point(const glm::dvec3& c, double r0, double r1) {
    const glm::dvec3 up = glm::length(c) > 1e-9 ? glm::normalize(c) : _up();
    const glm::dvec3 e = glm::normalize(glm::cross(ref_axis(up), up));
    const double a = _rand(0.0, 2.0 * M_PI);
    const glm::dvec3 t = e * std::cos(a) + glm::cross(up, e) * std::sin(a);
    return c + t * _rand(r0, r1);
}

// Turns towards dir about the up axis by at most 6 radians per unit of step. A step of 0.1 allows
// 0.6 radians, about 34 degrees.
void HouseCat::_face(const glm::dvec3& dir, double step) {
    const glm::dvec3 up = _up();
    glm::dvec3 f = _fwd - up * glm::dot(_fwd, up);
    if (glm::length(f) < 1e-6) {
        init_facing();
        f = _fwd;
    }
    f = glm::normalize(f);
    glm::dvec3 w = dir - up * glm::dot(dir, up);
    if (glm::length(w) < 1e-6) {
        _fwd = f;
        return;
    }
    w = glm::normalize(w);
    // The sign comes from up, so the cat turns the shorter way round.
    const double ang = std::atan2(glm::dot(glm::cross(f, w), up), glm::dot(f, w));
    const double turn = std::clamp(ang, -6.0 * step, 6.0 * step);
    _fwd = glm::normalize(f * std::cos(turn) + glm::cross(up, f) * std::sin(turn));
}

// A step of 1 allows 6 radians, more than the half turn ever needed, so the cat faces the point at
// once.
void HouseCat::_face_now(const glm::dvec3& at) { _face(at - position(), 1.0); }

void HouseCat::_hearts_up(int n) {
    _hearts += n;
    // Hearts start a quarter of a second apart: three of them at 0, 0.25 and 0.5.
    for (int k = 0; k < n; ++k) _float_text("♥", {1.0f, 0.4f, 0.55f}, 0.25 * k);
}

void HouseCat::_float_text(const char* text, const glm::vec3& colour, double delay) {
    if (!life || !life->world || life->world->platform().dedicated_server) return;
    auto* l = make_child<engine::Label3D>("Float");
    l->text = text;
    l->font = engine::Font::shared_default();
    l->font_size = 48.0f;
    l->pixel_size = 0.004f;
    // The label starts hidden and transparent; _float_step shows it once its delay has passed.
    l->modulate = glm::vec4(colour, 0.0f);
    l->visible = false;
    _floating.push_back({l, 0.0, delay, _rand(-0.08, 0.08)});
}

void HouseCat::_float_step(double delta) {
    const glm::dvec3 up = _up(), side = glm::cross(_fwd, up);
    for (size_t k = 0; k < _floating.size();) {
        Floating& f = _floating[k];
        f.t += delta;
        // The float lasts 1.4 seconds after its delay, so a heart delayed by 0.25 shows at 0.25
        // and is gone at 1.65.
        const double a = (f.t - f.delay) / 1.4;
        if (a >= 1.0) {
            f.label->queue_free();
            // The index is not advanced after an erase, since the next entry has moved into this
            // slot.
            _floating.erase(_floating.begin() + long(k));
            continue;
        }
        f.label->visible = a >= 0.0;
        const double s = std::max(0.0, a);
        f.label->position = glm::vec3(position() + side * f.x + up * (0.5 + 0.45 * s) + _fwd * 0.15);
        f.label->modulate.a = float(1.0 - s);
        ++k;
    }
}

void HouseCat::_toy_node(bool on) {
    if (!on) {
        if (_toy_mesh) _toy_mesh->queue_free();
        _toy_mesh = nullptr;
        return;
    }
    if (_toy_mesh || !life || !life->world || life->world->platform().dedicated_server) return;
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->state.unshaded = true;
    mat->albedo_color = glm::vec4(0.85f, 1.0f, 0.45f, 1.0f);
    mat->emission = glm::vec3(0.75f, 1.0f, 0.35f);
    mat->emission_energy = 3.0f;
    _toy_mesh = make_child<engine::MeshInstance3D>("Firefly");
    _toy_mesh->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::sphere(0.03f, 0.06f, 8, 4), mat);
    _toy_mesh->cast_shadow = false;
}

void HouseCat::_voice(int sound) {
    if (!life || !life->host || !is_inside_tree()) return;
    const auto s = HouseSound(sound);
    switch (s) {
    // Truncating a draw from 0 to 3.999 gives a variant from 0 to 3; an upper bound of 4 could
    // yield a fifth.
    case HouseSound::MEOW: life->host->play(s, int(_rand(0.0, 3.999)), position(), _rand(0.92, 1.1), 0.0, 45.0); break;
    case HouseSound::YOWL: life->host->play(s, int(_rand(0.0, 3.999)), position(), _rand(0.68, 0.8), 0.0, 45.0); break;
    case HouseSound::HISS: life->host->play(s, int(_rand(0.0, 1.999)), position(), _rand(0.95, 1.05), 0.0, 45.0); break;
    case HouseSound::CHEW: life->host->play(s, int(_rand(0.0, 3.999)), position(), 1.4, 0.0, 45.0); break;
    case HouseSound::DIG: life->host->play(s, int(_rand(0.0, 3.999)), position(), 1.5, 0.0, 45.0); break;
    case HouseSound::SQUEAK: break;
    }
}

// A negative t keeps the state's own duration, and states without a case leave the timer as it
// was. Code that assigns state directly skips the timer, the purr switch and the toy's removal.
void HouseCat::_enter(State s, double t) {
    state = s;
    switch (s) {
    case IDLE: _timer = _rand(2.0, 5.0); break;
    case SIT: _timer = _rand(4.0, 10.0); break;
    case SLEEP: _timer = _rand(30.0, 70.0); break;
    case EAT: _timer = 3.0; break;
    case PURR: _timer = 4.5; break;
    case FLEE: _timer = 4.0; break;
    case BEG: _timer = 3.0; break;
    case AMBUSH: _timer = _rand(8.0, 15.0); break;
    case LOOK: _timer = 1.3; break;
    case SING: _timer = _rand(9.0, 14.0); break;
    case PLAY: _timer = _rand(10.0, 16.0); break;
    case POOP: _timer = 3.0; break;
    case DIG: _timer = 2.6; break;
    default: break;
    }
    if (t >= 0.0) _timer = t;
    if (life && life->host) life->host->purr(this, s == PURR, position());
    if (s != PLAY) {
        _toy = false;
        _toy_node(false);
    }
}

void HouseCat::hear_voice() {
    if (puppet || state == EAT || state == POUNCE) return;
    // This flag lets the LOOK case send a tamed cat over to the player when the look ends.
    _caller = true;
    _enter(LOOK);
    _voice(int(HouseSound::MEOW));
}

// Returns true only when the cat starts eating here. In a net game a wild cat's feeding is passed
// to life instead, and a tamed cat eats only for its owner's account.
bool HouseCat::feed() {
    if (state == EAT || !life) return false;
    if (life->is_net() && !tamed) {
        life->net_feed(*this);
        return false;
    }
    if (life->is_net() && tamed && owner_acc != life->own_account()) {
        const std::string t = TEXT_NOT_YOURS;
        const size_t at = t.find("%s");
        // The owner's nick replaces the two characters of the placeholder, so the text has to
        // contain it.
        life->notify(t.substr(0, at) + owner_nick + t.substr(at + 2));
        return false;
    }
    if (auto p = _player()) _face_now(*p);
    _enter(EAT);
    _voice(int(HouseSound::CHEW));
    _hearts_up(3);
    if (!tamed) {
        // Set before the call, so that life already sees a tamed cat.
        tamed = true;
        life->cat_tamed(*this);
    }
    return true;
}

void HouseCat::pet() {
    if (!life) return;
    if (!tamed) {
        _voice(int(HouseSound::HISS));
        // A puppet's state follows the network, so only a cat simulated here runs off.
        if (!puppet) _enter(FLEE, 2.0);
        life->notify(TEXT_WILD_PET);
        return;
    }
    if (puppet) {
        // The hearts appear at once on this side, while the petting itself goes out through life.
        life->net_pet(*this);
        _hearts_up(2);
        return;
    }
    _enter(PURR);
    if (auto p = _player()) _face_now(*p);
    _hearts_up(2);
}

// The amount and direction are ignored: a hit only scares the cat. A cat already fleeing neither
// hisses again nor has its timer restarted.
void HouseCat::take_damage(double, const glm::dvec3&) {
    if (puppet) {
        _voice(int(HouseSound::HISS));
        return;
    }
    if (state == FLEE) return;
    _voice(int(HouseSound::HISS));
    _enter(FLEE, 4.0);
}

void HouseCat::net_target(const glm::dvec3& pos, const glm::dvec3& fwd, int st) {
    _net_pos = pos;
    _net_fwd = fwd;
    _net_st = st;
}

// Use fresh to apply the switch even when the flag already has that value.
void HouseCat::set_puppet(bool on, bool fresh) {
    if (on == puppet && !fresh) return;
    puppet = on;
    if (on) {
        _path.clear();
        _velocity = glm::dvec3(0.0);
    } else {
        // Only sleeping and sitting carry over from the last network state; a walk or a hunt would
        // have no path or prey on this side.
        _enter(_net_st == SLEEP || _net_st == SIT ? State(_net_st) : IDLE);
    }
}

void HouseCat::net_fed() {
    _hearts_up(3);
    if (!puppet) {
        _enter(EAT);
        _voice(int(HouseSound::CHEW));
    }
}

void HouseCat::petted_by(std::optional<glm::dvec3> by) {
    _enter(PURR);
    if (by) _face_now(*by);
    _hearts_up(2);
}

// Lets a puppet purr for 4.5 seconds whatever state the network reports; _puppet_step counts it
// down.
void HouseCat::local_purr() {
    _local_purr = 4.5;
}

// The spot lies 1.3 from the burrow mouth, on the side the cat comes from.
glm::dvec3 HouseCat::_ambush_point(const glm::dvec3& mouth) const {
    return mouth + _flat_dir(mouth, position()) * 1.3;
}

// Forgets the prey and lies in wait at the nearest burrow, or idles when the house is not ready or
// has none.
void HouseCat::_after_miss() {
    _prey = nullptr;
    _prey_ref = {};
    const std::vector<BurrowSpot> bs = _at_home() ? life->burrows(house) : std::vector<BurrowSpot>{};
    if (bs.empty()) {
        _enter(IDLE);
        return;
    }
    size_t best = 0;
    for (size_t k = 1; k < bs.size(); ++k)
        if (glm::length(bs[k].mouth - position()) < glm::length(bs[best].mouth - position())) best = k;
    _walk_to(_ambush_point(bs[best].mouth), WALK_SPEED, AMBUSH);
}

// Chooses what follows a rest. Tamed cats sleep by day and are active by night; wild ones draw by
// chance. It uses life unchecked, which physics_step has tested before.
void HouseCat::_next() {
    const bool night = life->is_night_at(position());
    if (tamed) {
        if (!night) {
            if (!_at_home()) {
                _enter(SLEEP);
                return;
            }
            glm::dvec3 bed = life->bed_point(house);
            // A bed point within 1 of the planet's centre counts as no bed, and a random cell of
            // the house serves instead.
            if (glm::length(bed) < 1.0) bed = HouseLife::floor_point(life->random_cell(house));
            if (glm::length(bed - position()) > 0.6) _walk_to(bed, WALK_SPEED, SLEEP);
            else _enter(SLEEP);
            return;
        }
        if (!_at_home()) {
            _enter(SIT);
            return;
        }
        const double r = _rand(0.0, 1.0);
        if (life->mice_of(house).empty()) {
            const glm::dvec3 spot = _random_point(home, 4.0, 11.0);
            // Without mice the night goes to singing (28%), playing (28%), pooping (14%) or
            // sitting (30%); a draw of 0.6 lands on pooping.
            if (r < 0.28) _walk_to(spot, WALK_SPEED, SING);
            else if (r < 0.56) _walk_to(spot, TROT, PLAY);
            else if (r < 0.70) _walk_to(spot, WALK_SPEED, POOP);
            else _walk_to(spot, WALK_SPEED, SIT);
            return;
        }
        const std::vector<BurrowSpot> bs = life->burrows(house);
        if (r < 0.4 && !bs.empty()) {
            // The tiny subtraction keeps the index below the size even when the draw hits its
            // upper end.
            const BurrowSpot& b = bs[size_t(_rand(0.0, double(bs.size()) - 1e-9))];
            _walk_to(_ambush_point(b.mouth), WALK_SPEED, AMBUSH);
        } else if (r < 0.8) {
            _walk_to(HouseLife::floor_point(life->random_cell(house)), WALK_SPEED, SIT);
        } else {
            _enter(SIT);
        }
        return;
    }
    const double r = _rand(0.0, 1.0);
    // By day this gives 45% sleep, 30% strolling and 25% sitting; by night 45% strolling and 55%
    // sitting.
    if (!night && r < 0.45) _enter(SLEEP);
    else if (r < (night ? 0.45 : 0.75)) _walk_to(_random_point(home, 2.0, WILD_R), WALK_SPEED, IDLE);
    else _enter(SIT);
}

// Moves the toy around the spot where play began and fills the heading that chases it. The
// circle's radius swings between 0.7 and 1.7 and its turning rate between 0.5 and 2.1 radians a
// second, so it never reverses.
void HouseCat::_firefly(double delta, Heading& h) {
    const glm::dvec3 up = _up();
    if (!_toy) {
        _toy = true;
        _toy_centre = position();
        _toy_angle = _rand(0.0, 2.0 * M_PI);
        _toy_node(true);
    }
    const glm::dvec3 e1 = glm::normalize(glm::cross(ref_axis(up), up)), e2 = glm::cross(up, e1);
    _toy_angle += delta * (1.3 + 0.8 * std::sin(0.7 * _clock));
    const double radius = 1.2 + 0.5 * std::sin(1.3 * _clock);
    _toy_pos = _toy_centre + (e1 * std::cos(_toy_angle) + e2 * std::sin(_toy_angle)) * radius +
               up * (0.35 + 0.2 * std::sin(3.1 * _clock));
    if (_toy_mesh) _toy_mesh->position = glm::vec3(_toy_pos);
    _toy_pounce -= delta;
    const double d = _flat_dist(_toy_pos);
    // The leap needs firm ground and a pause of 0.9 to 1.6 seconds since the last one, so leaps
    // cannot stack in the air.
    if (d < 0.7 && _toy_pounce <= 0.0 && on_floor()) {
        _velocity += up * 3.2;
        _toy_pounce = _rand(0.9, 1.6);
    }
    if (d > 0.35) {
        h.dir = _flat_dir(position(), _toy_pos);
        h.speed = d > 1.0 ? TROT : 1.5 * WALK_SPEED;
    }
}

void HouseCat::_puppet_step(double delta) {
    _clock += delta;
    const glm::dvec3 before = position();
    if (glm::length(_net_pos) > 1e-6 && _body) {
        // Gaps over 8 are jumped. Smaller ones close by a share of what is left: with a delta of
        // 0.05 that is 30%, so a gap of 1 becomes 0.7.
        if (glm::length(_net_pos - before) > 8.0) _body->set_position(_net_pos);
        else _body->set_position(before + (_net_pos - before) * std::clamp(6.0 * delta, 0.0, 1.0));
    }
    _face(_net_fwd, delta * 1.5);
    _local_purr = std::max(0.0, _local_purr - delta);
    const State shown = _local_purr > 0.0 ? PURR : State(_net_st);
    // Entered only on a change, since _enter would otherwise restart the timer at every step.
    if (shown != state) _enter(shown);
    if (state == PURR && life->host) life->host->purr(this, true, position());
    if (state == SLEEP && (_z_left -= delta) <= 0.0) {
        _z_left = 1.6;
        _float_text("z", {0.85f, 0.9f, 1.0f}, 0.0);
    }
    _float_step(delta);
    const glm::dvec3 moved = position() - before;
    const glm::dvec3 up = _up();
    // Measured from the ground actually covered, because a puppet's own velocity is kept at zero.
    _speed_now = glm::length(moved - up * glm::dot(moved, up)) / std::max(delta, 0.001);
    if (_look) _look->animate(delta);
}

void HouseCat::physics_step(double delta) {
    if (!life || !life->world || !_body || glm::length(position()) < 1.0) return;
    // The cat stays frozen until the chunk under it is ready, so gravity cannot pull it through
    // missing ground.
    if (!life->world->chunk_ready_at(position())) return;
    if (puppet) {
        _puppet_step(delta);
        return;
    }
    _clock += delta;
    _no_path = std::max(0.0, _no_path - delta);
    const glm::dvec3 up = _up();
    if (!_body->on_floor()) _velocity -= up * gravity * life->world->planet_g * delta;
    else if (glm::dot(_velocity, up) < 0.0) _velocity -= up * glm::dot(_velocity, up);
    _timer -= delta;
    Heading h;
    const std::optional<glm::dvec3> player = _player();
    const double pd = player ? glm::length(*player - position()) : 999.0;

    if (!tamed && player && state != EAT && state != FLEE && state != LOOK) {
        // Food in the hero's hand outweighs shyness: a wild cat trots up to 1.4 away and begs
        // there. Without food, coming closer than SHY makes it flee, unless it sleeps.
        if (_player_holds_food() && pd < 12.0) {
            if (pd > 1.4) {
                h.dir = _flat_dir(position(), *player);
                h.speed = TROT;
                // Assigned directly, so that the approach does not go through _enter at every
                // step.
                state = BEG;
                _timer = 3.0;
            } else if (state != BEG || _timer <= 0.0) {
                _enter(BEG);
                _voice(int(HouseSound::MEOW));
            }
        } else if (pd < SHY && state != SLEEP) {
            _enter(FLEE, 2.5);
            if (pd < 1.8) _voice(int(HouseSound::HISS));
        }
    }

    switch (state) {
    case FLEE:
        if (player) {
            h.dir = -_flat_dir(position(), *player);
            h.speed = 0.8 * RUN;
        }
        if (_timer <= 0.0 || pd > 9.0) _enter(IDLE);
        break;
    case BEG:
        if (glm::length(h.dir) < 1e-9 && player) _face(*player - position(), delta);
        if (_timer <= 0.0) {
            _timer = 3.0;
            _voice(int(HouseSound::MEOW));
        }
        // Begging starts within 12 and ends beyond 14, so a player at the edge does not make the
        // cat flicker between states.
        if (!_player_holds_food() || pd > 14.0) _enter(IDLE);
        break;
    case LOOK:
        if (player) _face(*player - position(), delta);
        if (_timer <= 0.0) {
            if (tamed && player && _caller) {
                _walk_to(*player + _flat_dir(*player, position()) * 1.2, TROT, SIT);
                // COME follows its path just as WALK does, but the mouse scan below leaves it
                // alone, so a called cat is not distracted.
                state = COME;
            } else {
                _enter(SIT);
            }
        }
        break;
    case WALK:
    case COME: h = _follow(delta); break;
    case EAT:
        if (_timer <= 0.0) _enter(IDLE);
        break;
    case PURR:
        if (_timer <= 0.0) _enter(SIT);
        break;
    case SLEEP:
        if ((_z_left -= delta) <= 0.0) {
            _z_left = 1.6;
            _float_text("z", {0.85f, 0.9f, 1.0f}, 0.0);
        }
        if (!tamed && _timer <= 0.0) _enter(IDLE);
        // A tamed cat ignores the sleep timer and wakes at nightfall.
        if (tamed && life->is_night_at(position())) _enter(IDLE);
        break;
    case HUNT: {
        // The mouse is fetched through the reference at each step rather than through the raw
        // pointer; a missing or hidden one ends the hunt.
        HouseMouse* prey = dynamic_cast<HouseMouse*>(_prey_ref.get());
        if (!prey || !prey->is_out()) {
            _prey = nullptr;
            _prey_ref = {};
            _enter(IDLE);
            break;
        }
        h.dir = _flat_dir(position(), prey->position_d());
        h.speed = TROT;
        if (glm::length(prey->position_d() - position()) < 2.2) {
            state = POUNCE;
            _timer = 1.2;
            // Half the mice freeze for 1.5 seconds, longer than the 1.2 the pounce lasts, so those
            // cannot run during it.
            if (_rand(0.0, 1.0) < 0.5) prey->freeze(1.5);
        }
        break;
    }
    case POUNCE: {
        HouseMouse* prey = dynamic_cast<HouseMouse*>(_prey_ref.get());
        if (!prey || !prey->is_out()) {
            _after_miss();
            break;
        }
        h.dir = _flat_dir(position(), prey->position_d());
        h.speed = RUN;
        if (glm::length(prey->position_d() - position()) < 0.4) {
            prey->caught();
            _prey = nullptr;
            _prey_ref = {};
            _enter(EAT, 2.5);
            _voice(int(HouseSound::CHEW));
        } else if (_timer <= 0.0) {
            _after_miss();
        }
        break;
    }
    case AMBUSH:
    case SING:
    case POOP:
        if (state == SING && (_yowl_left -= delta) <= 0.0) {
            _yowl_left = _rand(1.8, 3.2);
            _voice(int(HouseSound::YOWL));
        }
        // Pooping is followed by digging; the other two end in idling.
        if (_timer <= 0.0) _enter(state == POOP ? DIG : IDLE);
        break;
    case PLAY:
        _firefly(delta, h);
        if (_timer <= 0.0) _enter(IDLE);
        break;
    case DIG:
        if ((_dig_left -= delta) <= 0.0) {
            _dig_left = 0.35;
            life->world->burst(position() + _fwd * 0.12 + up * 0.04, {0.36, 0.25, 0.15}, 8, 0.025, 1.0);
            _voice(int(HouseSound::DIG));
        }
        if (_timer <= 0.0) _enter(IDLE);
        break;
    case IDLE:
    case WANDER:
    case SIT:
        if (_timer <= 0.0) _next();
        break;
    }

    const bool night = life->is_night_at(position());
    // Twice a second a tamed cat at night looks for mice within 8 and takes the first one that is
    // out, not the nearest. HUNT needs no timer, so the state is set directly.
    if (tamed && night && (state == IDLE || state == SIT || state == WANDER || state == AMBUSH || state == WALK)) {
        _hunt_left -= delta;
        if (_hunt_left <= 0.0) {
            _hunt_left = 0.5;
            for (HouseMouse* m : life->mice_near(position(), 8.0))
                if (m->is_out()) {
                    _prey = m;
                    _prey_ref = engine::NodeRef(m);
                    state = HUNT;
                    break;
                }
        }
    }
    if (state == IDLE || state == SIT || state == WANDER || state == BEG || state == SLEEP || state == AMBUSH) {
        _food_left -= delta;
        if (_food_left <= 0.0) {
            _food_left = 1.0;
            // Dropped food is sought only outside net games. The search walks through the world's
            // children, hence once a second, and keeps the nearest edible item closer than 12.
            if (!life->is_net()) {
                DropItem* best = nullptr;
                double best_d = 12.0;
                for (engine::Node* n : life->world->children()) {
                    auto* d = dynamic_cast<DropItem*>(n);
                    if (!d || d->is_queued_for_deletion() || !eats(d->item)) continue;
                    const double dist = glm::length(d->object_position() - position());
                    if (dist < best_d) {
                        best_d = dist;
                        best = d;
                    }
                }
                if (best) {
                    _food = engine::NodeRef(best);
                    _walk_to(best->object_position(), TROT, EAT);
                }
            }
        }
    }
    // Keeps an idle tamed cat within TAME_R of home; while _no_path is still counting down, no new
    // walk is tried.
    if (tamed && (state == IDLE || state == WANDER) && _no_path <= 0.0 && _flat_dist(home) > TAME_R)
        _walk_to(home, WALK_SPEED, IDLE);
    // The timer also runs through sleep and hunting, where the due meow is simply dropped.
    if ((_meow_left -= delta) <= 0.0) {
        _meow_left = tamed ? _rand(25.0, 60.0) : _rand(10.0, 25.0);
        if (state != SLEEP && state != HUNT && state != POUNCE) _voice(int(HouseSound::MEOW));
    }

    // Comes after every decision above, so the body moves by this step's heading, and the purr,
    // floats and look use the new position.
    _move(delta, h);
    if (state == PURR && life->host) life->host->purr(this, true, position());
    _float_step(delta);
    if (_look) _look->animate(delta);
    // Puppets have returned long before this point, so only a cat simulated here sends its pose,
    // at most five times a second.
    if (net_id >= 0 && (_send_left -= delta) <= 0.0) {
        _send_left = 0.2;
        life->send_cat(*this);
    }
}

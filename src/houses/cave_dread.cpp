/*
 * Runs two clocks each frame, one for cave sounds and one for the scare. The sound clock also
 * measures the hero's depth and counts deep measurements in a row, and the scare reads both before
 * it may begin. The scare then goes from flicker to stand, and on to lunge and fade only if the
 * hero looks long enough. Endings of a scare pass through finish, which gives the torch its saved
 * energy back and hides the figure and the flash.
 */
#include "houses/cave_dread.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>

#include "houses/cave_dressing.h"
#include "houses/cave_hero.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// Drips are the common sound of a cave, moans the rare one.
constexpr std::array<std::string_view, 12> AMBIENT = {"drip",    "drip",    "drip",  "knock", "knock", "whisper",
                                                      "scratch", "scratch", "steps", "groan", "groan", "moan"};

// The part of v at right angles to up, at length 1. A v that points straight along up gives zero,
// so callers must bear a zero direction.
glm::dvec3 flat_unit(const glm::dvec3& v, const glm::dvec3& u) {
    glm::dvec3 f = v - glm::dot(v, u) * u;
    const double l = glm::length(f);
    return l > 1e-9 ? f / l : glm::dvec3(0.0);
}

}  // namespace

// Depth counts layers from the surface down to the hero's block, and needs a solid block among the
// six above. A hero 12 layers down under a hall 8 blocks high therefore gets 0.
int CaveDread::player_depth(const CaveHero& hero, CaveDreadHost& host) const {
    const glm::dvec3 p = hero.position();
    const BlockCell c = Geom::block_at(p);
    const int depth = host.surface_layer(glm::normalize(p)) - c.y;
    if (depth < UNDERGROUND) return 0;
    for (int dy = 1; dy <= 6; ++dy)
        if (cave_solid(host.block(c.face, c.i, c.j, c.y + dy))) return depth;
    return 0;  // a roofless shaft is not underground
}

void CaveDread::update(double delta, CaveHero& hero, CaveDreadHost& host) {
    // Ambience goes first, so the scare's roll sees a depth measured in the same frame.
    ambient(delta, hero, host);
    run_scare(delta, hero, host);
}

void CaveDread::ambient(double delta, CaveHero& hero, CaveDreadHost& host) {
    _amb_left -= delta;
    if (_amb_left > 0.0) return;
    // Outside the deep part the depth is measured once a second. Once deep, the wait set below
    // replaces this one, so the next measurement comes with the next sound.
    _amb_left = 1.0;
    _depth = player_depth(hero, host);
    if (_depth >= UNDERGROUND) host.prewarm_sounds();
    if (_depth < DEEP) {
        // One shallow measurement clears the whole run.
        _under_t = 0;
        return;
    }
    // Counts measurements, not seconds: at depth 14 or more they come 40 s apart on average, so 90
    // of them take about an hour.
    ++_under_t;
    _amb_left = _rng.randf_range(20.0, 60.0) * (_depth < 14 ? 1.4 : 1.0);
    const std::string_view kind = AMBIENT[size_t(_rng.randi_range(0, int64_t(AMBIENT.size()) - 1))];
    const glm::dvec3 p = hero.position(), u = glm::normalize(p);
    glm::dvec3 eye, fwd;
    // Without a view, or with one straight up or down, back and side are both zero and the sound
    // lands within 2 m above or below the hero.
    glm::dvec3 back = hero.view(eye, fwd) ? flat_unit(-fwd, u) : glm::dvec3(0.0);
    const glm::dvec3 side = glm::cross(u, back);
    const bool drip = kind == "drip";
    const double dist = drip ? _rng.randf_range(2.0, 7.0) : _rng.randf_range(5.0, 13.0);
    const glm::dvec3 at = p + back * dist + side * _rng.randf_range(-4.0, 4.0) + u * _rng.randf_range(-2.0, 2.0);
    host.play_cave(kind, at, drip ? -8.0 : -2.0);
}

void CaveDread::run_scare(double delta, CaveHero& hero, CaveDreadHost& host) {
    _since_scare += delta;
    glm::dvec3 eye, fwd;
    const bool has_view = hero.view(eye, fwd);
    switch (_scare) {
        case Scare::NONE:
            _scare_check -= delta;
            if (_scare_check > 0.0) return;
            _scare_check = ROLL_EVERY;
            // The chance is drawn before the other conditions are tested, so each roll takes one
            // number from the generator whether or not a scare is allowed.
            if (_rng.randf() < ROLL_CHANCE && _since_scare >= SCARE_COOLDOWN && _depth >= SCARE_MIN_DEPTH &&
                _under_t >= DEEP_RUN)
                start(hero, host);
            return;
        case Scare::FLICKER:
            _scare_t -= delta;
            // A fifth of the frames touch the torch, and a fifth of those dim it: about 4 in 100
            // frames dim and 16 restore full light.
            if (_rng.randf() < 0.2) torch(hero, _rng.randf() < 0.2 ? _rng.randf_range(0.0, 0.25) : 1.0);
            if (_scare_t <= 0.0) show(hero, host);
            return;
        case Scare::STAND: {
            _scare_t -= delta;
            torch(hero, _rng.randf_range(0.0, 0.25));
            const std::optional<glm::dvec3> at = host.creature_position();
            if (has_view && at) {
                // The point looked at is 1.5 * 0.85 = 1.275 above the figure's feet. A cosine of
                // 0.93 allows about 21 degrees off the centre of the view. Looking away does not
                // clear _looked, so short glances add up.
                const glm::dvec3 look = *at + _basis[1] * (1.5 * CREATURE_SCALE);
                if (glm::dot(fwd, glm::normalize(look - eye)) > LOOK_COS) _looked += delta;
                if (_looked > LOOK_NEEDED) {
                    lunge(hero, host);
                    return;
                }
            }
            if (_scare_t <= 0.0) {
                // The hero never looked long enough: the figure vanishes and a whisper comes from
                // 1.5 m behind.
                finish(&hero, host);
                const glm::dvec3 p = hero.position();
                host.play_cave("whisper", has_view ? p - fwd * 1.5 : p, 2.0);
            }
            return;
        }
        case Scare::LUNGE: {
            _scare_t += delta;
            const std::optional<glm::dvec3> at = host.creature_position();
            if (has_view && at) {
                const double k = std::min(_scare_t / 0.2, 1.0);
                const glm::dvec3 u = _basis[1];
                // The feet are aimed so that the head, 1.98 up and 0.42 forward before scaling,
                // ends 0.5 in front of the eye. The squared k makes the rush speed up: after 0.1 s
                // only a quarter of the way is done.
                const glm::dvec3 target = eye + fwd * (0.5 + HEAD_FWD * CREATURE_SCALE) - u * (HEAD_UP * CREATURE_SCALE);
                const glm::dvec3 now = _lunge_from + (target - _lunge_from) * (k * k);
                _basis = facing(now, eye, _basis);
                host.show_creature(now, _basis);
            }
            _flash = std::min(_scare_t * 3.0, 0.5);
            host.set_flash(_flash);
            if (_scare_t > 0.6) {
                host.hide_creature();
                _scare_t = 0.0;
                _scare = Scare::FADE;
            }
            return;
        }
        case Scare::FADE:
            _scare_t += delta;
            // Starts at the 0.5 where the lunge left the flash and reaches zero after about 0.83
            // s, just before finish hides it.
            _flash = std::max(0.5 - _scare_t * 0.6, 0.0);
            host.set_flash(_flash);
            if (_scare_t > 0.9) finish(&hero, host);
            return;
    }
}

void CaveDread::start(CaveHero& hero, CaveDreadHost& host) {
    _scare = Scare::FLICKER;
    _scare_t = 1.6;
    _looked = 0.0;
    // With no torch the energy stays at -1, which makes torch() and the restore in finish do
    // nothing.
    if (const std::optional<double> e = hero.torch_energy()) _torch_energy = *e;
    const glm::dvec3 p = hero.position();
    host.play_cave("groan", p - glm::normalize(p) * 2.0, 0.0);
}

void CaveDread::show(CaveHero& hero, CaveDreadHost& host) {
    glm::dvec3 o, view;
    if (!hero.view(o, view)) {
        finish(&hero, host);
        return;
    }
    const glm::dvec3 u = glm::normalize(hero.position());
    const glm::dvec3 f = flat_unit(view, u);
    const std::optional<glm::dvec3> free = host.ray_free_point(o, f, 16.0);
    const double d = free ? glm::distance(o, *free) : 16.0;
    // Too little room ahead for the figure. The cooldown is set to half after finish, so another
    // try is possible in 300 s rather than 600.
    if (d < 5.0) {
        finish(&hero, host);
        host.play_cave("whisper", o - 1.2 * f, 3.0);
        _since_scare = SCARE_COOLDOWN * 0.5;
        return;
    }
    glm::dvec3 spot = o + f * std::min(d - 1.2, _rng.randf_range(7.0, 10.0));
    // Steps down one unit at a time, at most six, until the block under the spot is neither air
    // nor water; the spot is then set to the radius of its block's layer.
    for (int k = 0; k < 6; ++k) {
        const int below = host.block_at(spot - 0.6 * glm::normalize(spot));
        if (below != Vox::AIR && below != Vox::WATER) break;
        spot -= glm::normalize(spot);
    }
    spot = glm::normalize(spot) * Geom::layer_radius(Geom::block_at(spot).y);
    _basis = facing(spot, o, glm::dmat3(1.0));
    host.show_creature(spot, _basis);
    _scare = Scare::STAND;
    _scare_t = 3.2;
    // The cooldown runs from the moment the figure appears, not from the end of the scare.
    _since_scare = 0.0;
}

void CaveDread::lunge(CaveHero& hero, CaveDreadHost& host) {
    _scare = Scare::LUNGE;
    _scare_t = 0.0;
    if (const std::optional<glm::dvec3> at = host.creature_position()) _lunge_from = *at;
    _flash = 0.0;
    host.set_flash(_flash);
    host.play_screech(int(_rng.randi_range(0, 1)));
    torch(hero, 1.4);
    hero.jolt();
}

// The hero may be null; the saved torch energy is then dropped without being restored.
void CaveDread::end_scare(CaveHero* hero, CaveDreadHost& host) {
    if (_scare != Scare::NONE || _torch_energy >= 0.0) finish(hero, host);
}

void CaveDread::finish(CaveHero* hero, CaveDreadHost& host) {
    if (hero && _torch_energy >= 0.0) hero->set_torch_energy(_torch_energy);
    _torch_energy = -1.0;
    host.hide_creature();
    _flash = -1.0;
    host.set_flash(_flash);
    _scare = Scare::NONE;
    _scare_check = ROLL_EVERY;
}

// Columns are x, up and front, with front turned to the eye. When the eye is almost straight above
// or below there is no direction to face, so the given basis is kept.
glm::dmat3 CaveDread::facing(const glm::dvec3& at, const glm::dvec3& eye, const glm::dmat3& keep) const {
    const glm::dvec3 u = glm::normalize(at);
    glm::dvec3 t = eye - at;
    t -= glm::dot(t, u) * u;
    if (glm::length(t) < 0.01) return keep;
    t = glm::normalize(t);
    return glm::dmat3(glm::cross(u, t), u, t);
}

// The factor applies to the energy saved at the start, not to the current one, so calls in many
// frames do not multiply up.
void CaveDread::torch(CaveHero& hero, double factor) {
    if (_torch_energy < 0.0 || !hero.torch_energy()) return;
    hero.set_torch_energy(_torch_energy * factor);
}

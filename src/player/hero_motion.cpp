/*
 * Moves the hero's body by one physics step: keys and touch give a wish along the ground, while
 * water, floor or air decides the speed along the up, and the character body slides with the sum.
 * The velocity lives in the Player, so each step takes over only the part along the up from the
 * one before and builds the rest anew from input. Getting unstuck and going to the spawn set the
 * position directly and zero the velocity. The ladder climb replaces just the part along the up.
 */
#include "player/hero_motion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/character_body.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/world.h"

bool HeroMotion::move(double delta) {
    Player& h = _hero;
    engine::CharacterBody* body = h.body();
    if (!h.world || !body) return false;
    const HeroControls& c = h.controls();

    const glm::dvec3 u = h.up_vector();
    h.apply_basis();
    // A countdown: while it is above 0 the hero counts as standing, even when the body reports no
    // floor.
    h.ship_floor_t = std::max(h.ship_floor_t - delta, 0.0);
    h.life().physics_thorns(delta, u);

    const glm::dvec3 right = glm::cross(h.look().forward(), u);
    glm::dvec3 wish(0.0);
    if (c.held("move_forward")) wish += h.look().forward();
    if (c.held("move_back")) wish -= h.look().forward();
    if (c.held("move_right")) wish += right;
    if (c.held("move_left")) wish -= right;
    // The stick's y is negated, so -1 is full forward. A NaN from the stick would spread through
    // the wish into the velocity, hence the finite checks.
    if (h.touch && h.touch->active && !(h.hud && h.hud->pause_open) && std::isfinite(h.touch->move.x) &&
        std::isfinite(h.touch->move.y))
        wish += h.look().forward() * -std::clamp(h.touch->move.y, -1.0, 1.0) + right * std::clamp(h.touch->move.x, -1.0, 1.0);
    // Forward and right together have length 1.41 and would run faster without this; opposite keys
    // cancel to zero, which normalize would turn into NaN.
    if (glm::dot(wish, wish) > 1e-12) wish = glm::normalize(wish);
    else wish = glm::dvec3(0.0);

    const bool in_water = h.block_at_feet() == Vox::WATER;
    const bool sprinting = c.held("run") || c.touch_button("run");
    _run = sprinting;
    _swim = in_water;
    const bool want_jump = c.held("jump") || c.touch_button("jump");

    double speed = sprinting ? h.sprint_speed : h.walk_speed;
    h.noise_left = std::max(h.noise_left - delta, 0.0);
    if (in_water) speed *= 0.6;
    speed *= h.life().physics_slow(delta);

    double vy = glm::dot(h.velocity, u);
    // The speed along the up is carried from step to step, so a NaN left here would never go away.
    if (!std::isfinite(vy)) vy = 0.0;
    const double g = h.world->planet_g > 0.0 && std::isfinite(h.world->planet_g) ? h.world->planet_g : 1.0;
    // In the air (and from the step that leaves the ground) the body moves
    // with the step's mean velocity: half the gravity step before the move
    // and half after. Moving with the velocity of the step's end, as a plain
    // Euler step does, overshoots every jump (1.47 m instead of 1.40 m).
    const double fall = h.gravity * g * delta;
    // Stays 0 in water and while standing, so the correction after the slide takes nothing off
    // there.
    double fall_half = 0.0;
    if (in_water) {
        vy -= fall * 0.25;
        vy = std::max(vy, -Player::SINK_MAX);
        if (want_jump) vy = Player::SWIM_UP;
    } else if (body->is_on_floor() || h.ship_floor_t > 0.0) {
        if (want_jump) {
            fall_half = 0.5 * fall;
            // The fourth root softens the planet's pull: at g 0.25 the jump speed is 0.71 of the
            // normal one, and the jump goes about twice as high instead of four times.
            vy = h.jump_velocity * std::pow(g, 0.25) - fall_half;
        } else {
            // Gravity does not pile up while standing, so a step off a ledge starts the fall from
            // a small speed.
            vy = -0.1;
        }
    } else {
        fall_half = 0.5 * fall;
        vy -= fall_half;
    }
    h.velocity = wish * speed + u * vy;

    // Added after the wish is scaled, so neither water nor a slow weakens the knock.
    h.velocity += h.life().physics_knock(delta);

    // The second half of the gravity step comes off what the slide left, so a step in the air
    // loses exactly one whole fall.
    h.velocity = body->move_and_slide(h.velocity, u, delta) - u * fall_half;
    h.position = glm::vec3(body->position());
    return true;
}

bool HeroMotion::unstuck() {
    Player& h = _hero;
    const glm::dvec3 p = h.position_d();
    const BlockCell c = Geom::block_at(p);
    if (c.y < 1 || c.y >= 126) return false;
    const int here = h.world->get_block_ijy(c.face, c.i, c.j, c.y);
    if (here == Vox::AIR || here == Vox::WATER) return false;
    const int top = std::min(c.y + 12, 126);
    // From layer 40 this tries k 40 to 51, so the highest pair looked at is 52 and 53. The cap at
    // 126 keeps k + 2 at 127 or below.
    for (int k = c.y; k < top; ++k) {
        if (h.world->get_block_ijy(c.face, c.i, c.j, k + 1) == Vox::AIR &&
            h.world->get_block_ijy(c.face, c.i, c.j, k + 2) == Vox::AIR) {
            // Scaling the direction from the planet's centre lifts the body straight up, without a
            // sideways shift.
            h.set_position_d(glm::normalize(p) * (Geom::layer_radius(k + 1) + 1.05));
            h.velocity = glm::dvec3(0.0);
            return true;
        }
    }
    return false;
}

void HeroMotion::place_at_spawn() {
    Player& h = _hero;
    if (!h.world) return;
    h.set_position_d(h.world->get_spawn_position());
    h.velocity = glm::dvec3(0.0);
    h.init_facing();
}

void HeroMotion::ladder_climb() {
    Player& h = _hero;
    const HeroControls& c = h.controls();
    if (!h.on_ladder && !h.ship_ladder) return;
    const glm::dvec3 u = h.up_vector();
    const double vy = glm::dot(h.velocity, u);
    const bool fast = c.held("run") || c.touch_button("run");
    double want = 0.0;
    // Jump wins over the way down, and run alone also climbs down, at the fast speed. With no key
    // held the wanted speed stays 0 and the hero hangs still.
    if (c.held("jump") || c.touch_button("jump")) want = Player::LADDER_UP;
    else if (c.held("descend") || fast) want = fast ? -Player::LADDER_DOWN_FAST : -Player::LADDER_DOWN;
    // Adding the difference sets the part along the up to exactly the wanted speed and leaves the
    // sideways part alone: at -3 with 0 wanted it adds 3.
    h.velocity += u * (want - vy);
}

void HeroMotion::set_ladder(bool entered) {
    // Counting lets zones overlap: after entering two and leaving one, the count is 1 and the hero
    // is still on the ladder. A surplus leave stops at 0, so the next enter still works.
    _ladder_zones = entered ? _ladder_zones + 1 : std::max(_ladder_zones - 1, 0);
    _hero.on_ladder = _ladder_zones > 0;
}

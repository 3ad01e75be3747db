/*
 * Carries out the bot's wishes as key and mouse events and as changes to the hero's facing and
 * pitch. The record of held keys and the held button decides whether an event goes out, and it is
 * updated even when no input is set. Yaw is worked out in the plane at right angles to up(), pitch
 * as the angle out of that plane. A jump spans frames: jump() presses Space and tick_jump() must
 * run each frame to let it go again.
 */
#include "bot/bot_body.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/input.h"
#include "creatures/head_shots.h"
#include "net/net_avatar.h"
#include "net/net_hitbox.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "world/block_ray.h"
#include "world/world.h"

namespace {

// The signed angle from a to b about axis n (both in the plane of n).
double signed_angle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& n) {
    // Both arguments carry the factor |a||b|, so only n must be of unit length. With a = (1,0,0),
    // b = (0,0,-1), n = (0,1,0) the result is +pi/2.
    return std::atan2(glm::dot(glm::cross(a, b), n), glm::dot(a, b));
}

}  // namespace

void BotBody::key(engine::Key k, bool on) {
    auto it = _keys.find(k);
    const bool held = it != _keys.end() && it->second;
    if (held == on) return;
    _keys[k] = on;
    if (input) input->push(engine::InputEvent::key_event(k, on));
}

bool BotBody::key_held(engine::Key k) const {
    auto it = _keys.find(k);
    return it != _keys.end() && it->second;
}

bool BotBody::body_in_aim() const {
    if (!player || !player->hands() || foe_in_aim_ok) return false;
    HandStrikeable* hit = player->hands()->reach().mob_in_reach();
    return (hit && dynamic_cast<NetHitbox*>(hit)) || _body_near_ray();
}

bool BotBody::_body_near_ray() const {
    // The hands strike in the hero's own step, after the bodies and the view
    // have moved on from what the bot saw: a body grazing the ray then was in
    // it by the blow, and each release re-armed the blow for the next touch.
    if (!player->world) return false;
    const World& world = *player->world;
    std::vector<std::pair<glm::dvec3, glm::dvec3>> bodies;  // feet-to-head segments
    for (engine::Node* n : world.children()) {
        const auto* fig = dynamic_cast<const NetAvatar*>(n);
        if (!fig || n->is_queued_for_deletion() || !fig->hit()) continue;
        if (const std::optional<HeadShape> s = fig->hit()->head_shape())
            bodies.emplace_back(s->centre - s->axis_y * (s->height / 2.0), s->centre + s->axis_y * (s->height / 2.0));
    }
    if (bodies.empty()) return false;
    const glm::dvec3 eye = player->camera_position();
    const glm::dvec3 fwd = player->camera_forward();
    // A zero vector cannot be normalised; it would turn every sample below into NaN.
    if (glm::dot(fwd, fwd) <= 0.0) return false;
    const glm::dvec3 dir = glm::normalize(fwd);
    // The block being mined may be gone by the blow; any other stops the ray.
    const std::optional<BlockRayHit>& mined = player->look().target();
    // At each sample the block test comes before the bodies, so a body behind a wall does not
    // count.
    for (double t = BlockRay::STEP; t <= player->reach; t += BlockRay::STEP) {
        const glm::dvec3 at = eye + dir * t;
        const BlockCell cell = Geom::block_at(at);
        if (!(mined && mined->block == cell) && Vox::is_solid(BlockId(world.get_block_ijy(cell.face, cell.i, cell.j, cell.y))))
            return false;
        for (const auto& [feet, head] : bodies) {
            const glm::dvec3 axis = head - feet;
            const double len2 = glm::dot(axis, axis);
            // The nearest point of the body's axis, held to its ends: on a 1.8 m body a sample 2.7
            // m up gives 1.5, clamped to 1, the head. A segment of no length uses its feet and
            // avoids dividing by zero.
            const double k = len2 > 0.0 ? std::clamp(glm::dot(at - feet, axis) / len2, 0.0, 1.0) : 0.0;
            if (glm::distance(at, feet + axis * k) < BODY_CLEARANCE) return true;
        }
    }
    return false;
}

void BotBody::mouse(bool on) {
    // The aim is tested only on a call with true, so a button already held is let go for a body
    // only if the caller keeps asking.
    if (on && body_in_aim()) on = false;
    if (_mouse_left == on) return;
    _mouse_left = on;
    if (input) input->push(engine::InputEvent::button_event(engine::MouseButton::LEFT, on));
}

void BotBody::release_all() {
    for (auto& [k, held] : _keys)
        if (held) {
            held = false;
            if (input) input->push(engine::InputEvent::key_event(k, false));
        }
    mouse(false);
    // With the timer cleared, tick_jump has no second release to make.
    _jump_t = 0.0;
}

glm::dvec3 BotBody::up() const { return player ? player->up_vector() : glm::dvec3(0.0, 1.0, 0.0); }

glm::dvec3 BotBody::cam() const { return player ? player->camera_position() : glm::dvec3(0.0); }

void BotBody::turn_to(const glm::dvec3& dir, double delta, double rate) {
    if (!player) return;
    const glm::dvec3 u = up();
    const glm::dvec3 flat = dir - u * glm::dot(dir, u);
    // A direction within 0.01 of straight up or down has no heading, so the facing stays.
    if (glm::dot(flat, flat) < 0.0001) return;
    const glm::dvec3 fwd = player->look().forward();
    // At rate 3 and a frame of 0.02 s the turn is at most 0.06 radians.
    const double ang = std::clamp(signed_angle(fwd, glm::normalize(flat), u), -rate * delta, rate * delta);
    glm::dvec3 turned = glm::angleAxis(ang, u) * fwd;
    turned -= u * glm::dot(turned, u);
    if (glm::dot(turned, turned) > 1e-12) player->look().set_forward(glm::normalize(turned));
}

void BotBody::pitch_to(double target, double delta, double rate) {
    if (!player) return;
    const double step = std::clamp(target - player->look().pitch(), -rate * delta, rate * delta);
    player->look().set_pitch(player->look().pitch() + step);
}

void BotBody::snap(const glm::dvec3& dir) {
    if (!player) return;
    const glm::dvec3 u = up();
    const glm::dvec3 flat = dir - u * glm::dot(dir, u);
    const double len = glm::length(flat);
    if (len >= 0.001) player->look().set_forward(flat / len);
    // Straight up gives pi/2, which the clamp brings down to the limit.
    player->look().set_pitch(std::clamp(std::atan2(glm::dot(dir, u), len), -Player::PITCH_LIMIT, Player::PITCH_LIMIT));
    player->apply_basis();
}

bool BotBody::turn_aim(const glm::dvec3& dir, double delta) {
    if (!player) return false;
    const glm::dvec3 u = up();
    const glm::dvec3 flat = dir - u * glm::dot(dir, u);
    const double len = glm::length(flat);
    const double want_pitch = std::atan2(glm::dot(dir, u), len);
    turn_to(dir, delta, 5.0);
    pitch_to(want_pitch, delta, 3.0);
    // Under 0.01 turn_to leaves the facing alone, so the yaw counts as reached; otherwise aiming
    // straight down might never finish.
    const double yaw_err = len < 0.01 ? 0.0 : std::abs(signed_angle(player->look().forward(), flat / len, u));
    return yaw_err < 0.06 && std::abs(want_pitch - player->look().pitch()) < 0.06;
}

bool BotBody::jump() {
    if (_jump_t > 0.0 || _jump_rest) return false;
    key(engine::Key::SPACE, true);
    _jump_t = JUMP_HOLD;
    return true;
}

void BotBody::tick_jump(double delta) {
    // Cleared before the timer is looked at, so a release in this tick bars jump() until the next
    // one.
    _jump_rest = false;
    if (_jump_t <= 0.0) return;
    _jump_t -= delta;
    if (_jump_t <= 0.0) {
        _jump_t = 0.0;
        key(engine::Key::SPACE, false);
        _jump_rest = true;
    }
}

void BotBody::measure_eye(const glm::dvec3& floor_point) {
    if (!player) return;
    const double h = glm::dot(cam() - floor_point, up());
    // Other heights, as in mid-jump, leave the last good value.
    if (h > 1.3 && h < 1.9) _eye_h = h;
}

#include "bot/bot_body.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/input.h"
#include "net/net_hitbox.h"
#include "player/hero_hands.h"
#include "player/player.h"

namespace {

// The signed angle from a to b about axis n (both in the plane of n).
double signed_angle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& n) {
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
    if (!player || !player->hands()) return false;
    HandStrikeable* hit = player->hands()->reach().mob_in_reach();
    return hit && dynamic_cast<NetHitbox*>(hit) && !foe_in_aim_ok;
}

void BotBody::mouse(bool on) {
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
    _jump_t = 0.0;
}

glm::dvec3 BotBody::up() const { return player ? player->up_vector() : glm::dvec3(0.0, 1.0, 0.0); }

glm::dvec3 BotBody::cam() const { return player ? player->camera_position() : glm::dvec3(0.0); }

void BotBody::turn_to(const glm::dvec3& dir, double delta, double rate) {
    if (!player) return;
    const glm::dvec3 u = up();
    const glm::dvec3 flat = dir - u * glm::dot(dir, u);
    if (glm::dot(flat, flat) < 0.0001) return;
    const glm::dvec3 fwd = player->look().forward();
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
    if (h > 1.3 && h < 1.9) _eye_h = h;
}

/*
 * Flies one shot and decides what it meets. Each call of step() runs the life down, then tests the
 * stretch covered in that step, as a segment, against the fired-at player or the robots, then
 * against the local hero's head for the whizz, and last against blocks; only a bolt that passes
 * all of this moves on. A saber block goes through _reflect(), which turns the bolt round and
 * makes later steps test robots instead of the player.
 */
#include "creatures/robot_bolt.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/robot.h"

glm::dvec3 closest_on_segment(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& p) {
    const glm::dvec3 ab = b - a;
    const double l2 = glm::dot(ab, ab);
    // A segment shorter than 1e-9 counts as a point, which keeps a step with delta 0 from dividing
    // by zero.
    if (l2 < 1e-18) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / l2, 0.0, 1.0);
}

void RobotBolt::launch(const glm::dvec3& from, const glm::dvec3& d) {
    _pos = from;
    const double l = glm::length(d);
    // step() multiplies _dir by a length in metres, so it must be a unit vector; a direction near
    // zero becomes -z.
    _dir = l > 1e-12 ? d / l : glm::dvec3(0.0, 0.0, -1.0);
}

glm::dvec3 RobotBolt::up_ref() const {
    const double l = glm::length(_pos);
    const glm::dvec3 up = l > 1e-9 ? _pos / l : glm::dvec3(0.0, 1.0, 0.0);
    // 0.98 is the cosine of about 11.5 degrees. Closer to the vertical than that, up is nearly
    // parallel to _dir and the cross product in place_bolt() shrinks toward zero.
    return std::abs(glm::dot(_dir, up)) > 0.98 ? glm::dvec3(1.0, 0.0, 0.0) : up;
}

void RobotBolt::_reflect(ZombieHost& host, const glm::dvec3& at) {
    _reflected = true;
    _life = LIFE;
    _pos = at;
    const double l = glm::length(shooter_pos);
    const glm::dvec3 up = l > 1e-9 ? shooter_pos / l : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 jitter(host.uniform() - 0.5, host.uniform() - 0.5, host.uniform() - 0.5);
    launch(at, shooter_pos + up * 1.2 - at + jitter);
    host.robot_sound(at, RobotSound::CLASH);
    host.sparks(at, 12, 0.35);
}

bool RobotBolt::step(ZombieHost& host, const std::vector<Robot*>& robots, double delta) {
    _life -= delta;
    if (_life <= 0.0) return false;
    // At 60 steps a second the bolt covers 26 / 60 = 0.43 m, so testing end points alone could
    // miss a near pass.
    const glm::dvec3 a = _pos;
    const double len = SPEED * delta;
    const glm::dvec3 b = a + _dir * len;
    if (!harmless) {
        if (_reflected) {
            for (Robot* r : robots) {
                if (r->removed() || r->mob_dead()) continue;
                const glm::dvec3 c = r->position() + r->mob_up() * 1.1;
                const glm::dvec3 p = closest_on_segment(a, b, c);
                if (glm::length(p - c) > ROBOT_HIT_R) continue;
                const auto hero = host.hero_position();
                r->take_shot(REFLECTED_DAMAGE, hero ? *hero : a);
                host.sparks(p, 12, 0.35);
                return false;
            }
        } else if (has_target) {
            if (const auto body = host.body_of(target_peer)) {
                const double l = glm::length(*body);
                const glm::dvec3 chest = *body + (l > 1e-9 ? *body / l : glm::dvec3(0.0)) * 1.0;
                const glm::dvec3 p = closest_on_segment(a, b, chest);
                if (glm::length(p - chest) <= HIT_R) {
                    if (host.saber_blocks(target_peer, shooter_pos)) {
                        _reflect(host, p);
                        return true;
                    }
                    if (host.online() && target_peer != 0) host.attack_player(target_peer, DAMAGE, shooter_pos);
                    else host.hit_hero(int(DAMAGE), shooter_pos);
                    host.sparks(p, 12, 0.35);
                    return false;
                }
            }
        }
    }
    if (!_whizzed) {
        if (const auto hero = host.hero_position()) {
            const double l = glm::length(*hero);
            const glm::dvec3 head = *hero + (l > 1e-9 ? *hero / l : glm::dvec3(0.0)) * 1.5;
            const glm::dvec3 p = closest_on_segment(a, b, head);
            if (glm::length(p - head) <= WHIZZ_R) {
                _whizzed = true;
                host.robot_sound(p, RobotSound::WHIZZ);
            }
        }
    }
    if (host.ray_blocked(a, _dir, len)) {
        host.sparks(a + _dir * len * 0.5, 12, 0.35);
        return false;
    }
    _pos = b;
    return true;
}

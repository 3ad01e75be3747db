// Gun fights: the bot shoots other players with the hero's own energy gun
// by holding the left button, with an aim error of its own; it strafes,
// closes in or backs off, takes cover behind walls when hurt, and runs when
// its health or its charge is gone.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bot/bot.h"
#include "bot/bot_aim.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "net/net.h"
#include "net/net_avatar.h"
#include "net/net_hitbox.h"
#include "player/hero_gear.h"
#include "player/player.h"
#include "world/block_ray.h"
#include "world/world.h"

namespace {

// A fight for any reason but "pod" is dropped once the foe is more than 10 m past this, so beyond
// 65 m.
constexpr double GUN_RANGE = 55.0;
// Below this health a fight turns into flight. It has to stay under GUN_COVER_HP, or the bot would
// run before it ever tried for cover.
constexpr double GUN_FLEE_HP = 7.0;
constexpr double GUN_COVER_HP = 12.0;
// A fight over the pod ends when the foe is more than 12 m outside this zone, 42 m from the pod,
// however near the bot it stands.
constexpr double POD_ZONE = 30.0;

// Takes out the part of v along up, which must be a unit vector. The result is near zero when v
// points straight up or down, so a caller that normalizes it has to check first.
glm::dvec3 flat_of(const glm::dvec3& v, const glm::dvec3& up) { return v - up * glm::dot(v, up); }

}  // namespace

// The rifle goes before the blaster, and -1 means neither is in the bag. It is asked anew while
// fighting, so a gun lost in mid-fight is noticed.
ItemId Bot::_gun() const {
    if (_crafter.count(Items::RIFLE) > 0) return Items::RIFLE;
    if (_crafter.count(Items::BLASTER) > 0) return Items::BLASTER;
    return -1;
}

// Ready means charge left in the one gun _gun picks, or an energy cell in the bag to load it with.
bool Bot::_gun_ready() const {
    const ItemId g = _gun();
    if (g < 0 || !_p) return false;
    const auto it = _p->weapon_ammo.find(g);
    return (it != _p->weapon_ammo.end() && it->second > 0) || _crafter.count(Items::ENERGY_CELL) > 0;
}

// Gives an empty foe when there is no net or no figure that can be hit, or when the figure is
// hidden or about to be deleted.
BotFoe Bot::_body_of(int peer) const {
    Net* net = _links.net;
    if (!net) return {};
    NetAvatar* fig = net->figures().avatar(peer);
    if (!fig || !fig->hit() || fig->is_queued_for_deletion() || !fig->visible) return {};
    return BotFoe::of_player(*fig, peer);
}

// Sets every clock and count of the last fight back before the mode changes. _gun_cmd is cleared
// here too, so a caller that wants it set has to do so after this call.
void Bot::_gun_start(const BotFoe& body, int peer, const std::string& nick, const std::string& reason, bool flee) {
    _foe = body;
    _gun_peer = peer;
    _gun_nick = nick;
    _gun_reason = reason;
    _gun_sub = flee ? "flee" : "fight";
    _gun_err_new = true;
    _gun_cd = _rng.randf_range(0.35, 0.8);
    _gun_trig = _gun_seen_t = _gun_blind_t = _gun_flee_t = _gun_cover_cd = _gun_foe_v = _gun_hp_t = 0.0;
    // Zero stands for "no position seen yet": places are measured from the planet's centre, so no
    // body on the ground is ever there.
    _gun_foe_prev = glm::dvec3(0.0);
    _gun_hp_mark = _p ? _p->health() : 20.0;
    _gun_shots = _gun_hits = 0;
    _gun_cmd = false;
    _set_mode("gun");
}

// Logs first, as the name and counts are still those of this fight, then forgets the foe and
// leaves the mode. The step that called it must return at once, since _foe is empty from here on.
void Bot::_gun_end(const std::string& msg) {
    if (!msg.empty()) log(msg);
    if (_gun_shots > 0)
        log(engine::strf("перестрелка с %s: выстрелов %d, попал примерно %d", _gun_nick.c_str(), _gun_shots,
                          _gun_hits));
    if (_gun_reason == "rev") _rev_peer = -1;
    _gun_reason.clear();
    _foe.clear();
    _end_mode();
}

bool Bot::_gun_clear(const glm::dvec3& a, const glm::dvec3& b) const {
    // Terrain and built blocks stop a bolt; the foe's body is the target.
    const glm::dvec3 d = b - a;
    const double len = glm::length(d);
    if (!_world || len < 1e-6) return true;
    // The ray stops 0.3 m short, so a block touching the far point does not count: over 10 m it
    // tests 9.7 m.
    return !_world->raycast(a, d / len, std::max(0.0, len - 0.3)).has_value();
}

// Tests the whole length, unlike _gun_clear, and takes no world as no wall, so a cover search
// never counts on shelter it could not check.
bool Bot::_gun_wall(const glm::dvec3& a, const glm::dvec3& b) const {
    const glm::dvec3 d = b - a;
    const double len = glm::length(d);
    if (!_world || len < 1e-6) return false;
    return _world->raycast(a, d / len, len).has_value();
}

// One tick of the fight: first the reasons to end it, then flight, then cover, and shooting only
// if none of them took the tick.
void Bot::_do_gun(double delta) {
    _mode_t += delta;
    Net* net = _links.net;
    const bool fleeing = _gun_sub == "flee";
    if (!_foe.valid() || !net || !net->peers.contains(_gun_peer)) {
        _gun_end(fleeing ? "" : engine::strf("%s пропал", _gun_nick.c_str()));
        return;
    }
    const glm::dvec3 me = _p->position_d();
    const glm::dvec3 foe = _foe.position();
    const double d = glm::distance(me, foe);
    if (glm::dot(_gun_foe_prev, _gun_foe_prev) > 0.0) {
        const double step = glm::distance(foe, _gun_foe_prev);
        // Nobody runs 12 m between two ticks, so the body was put somewhere else and the fight is
        // over.
        if (step > 12.0) {
            _gun_end(engine::strf("%s пропал из виду - похоже, готов", _gun_nick.c_str()));
            return;
        }
        // Each tick moves the speed a tenth of the way to the newest reading: a foe that sets off
        // at 5 m/s reads 0.5, then 0.95. The floor under delta avoids a division by zero.
        _gun_foe_v += (step / std::max(delta, 0.001) - _gun_foe_v) * 0.1;
    }
    _gun_foe_prev = foe;
    if (!fleeing) {
        if (_gun_reason != "pod") {
            if (_now > _rev_until || d > GUN_RANGE + 10.0) {
                _gun_end(engine::strf("%s далеко - отстал", _gun_nick.c_str()));
                return;
            }
            // Another bot is let off after three estimated hits, and the time is noted under its
            // name; a fight with _gun_cmd set goes on.
            if (_board->is_bot(_gun_nick) && _gun_hits >= 3 && !_gun_cmd) {
                _rev_square[_gun_nick] = _now;
                _gun_end(engine::strf("ответил %s из бластера - хватит с него", _gun_nick.c_str()));
                return;
            }
        } else if (!_pod_target || glm::distance(foe, _pod_pos) > POD_ZONE + 12.0) {
            _gun_end(engine::strf("%s ушёл от челнока - не гонюсь", _gun_nick.c_str()));
            return;
        }
        if (_mode_t > 150.0) {
            _gun_end(engine::strf("бой с %s затянулся - бросаю", _gun_nick.c_str()));
            return;
        }
    }
    const double hp = _p->health();
    if (!fleeing && (hp < GUN_FLEE_HP || !_gun_ready())) {
        if (hp < GUN_FLEE_HP) log(engine::strf("мало здоровья (%.0f) - убегаю от %s", hp, _gun_nick.c_str()));
        else log(engine::strf("заряд кончился - ухожу от %s", _gun_nick.c_str()));
        if (_gun_reason == "pod") _pod_lost();
        // There is no way back from flight to the fight: it lasts until _gun_flee ends the mode.
        _gun_sub = "flee";
        _gun_flee_t = 0.0;
    }
    if (_gun_sub == "flee") {
        _gun_flee(delta, d);
        return;
    }
    // The mark is renewed about every 3 s, so "pounded" means over 4 health lost within that
    // window: from 20 down to 15.5 sends the bot to cover though it is still above GUN_COVER_HP.
    _gun_hp_t += delta;
    if (_gun_hp_t > 3.0) {
        _gun_hp_t = 0.0;
        _gun_hp_mark = hp;
    }
    const bool pounded = _gun_hp_mark - hp > 4.0;
    _gun_cover_cd -= delta;
    if (_gun_sub == "cover") {
        // False means the cover is over, and the same tick goes on to shooting.
        if (_gun_cover_step(delta, d, hp)) return;
    } else if ((hp < GUN_COVER_HP || pounded) && _gun_cover_cd <= 0.0) {
        // Set before the search, so a search that finds nothing is not repeated every tick with
        // all its rays.
        _gun_cover_cd = 4.0;
        const glm::dvec3 c = _gun_find_cover(foe);
        if (glm::dot(c, c) > 0.0) {
            log_once("cover", engine::strf("ранен (%.0f) - за укрытие", hp), 20.0);
            _gun_cover = c;
            _gun_cover_t = 0.0;
            _gun_sub = "cover";
            _gun_strafe = 0;
            _body.mouse(false);
            return;
        }
    }
    _gun_fight(delta, d);
}

// Aims and moves every tick; the trigger comes last, once the look has settled.
void Bot::_gun_fight(double delta, double d) {
    const ItemId gun = _gun();
    if (gun < 0 || !_crafter.hold(gun)) {
        _gun_sub = "flee";
        return;
    }
    const glm::dvec3 u = _body.up();
    const glm::dvec3 foe = _foe.position();
    // Up at the foe's place, not the bot's: the ground is round, so the two differ.
    const glm::dvec3 zu = glm::normalize(foe);
    const glm::dvec3 chest = foe + zu * 1.15, head = foe + zu * 1.6;
    const glm::dvec3 cam = _p->camera_position();
    // A foe showing only its head counts as seen, though the aim stays on the chest.
    const bool seen = _gun_clear(cam, chest) || _gun_clear(cam, head);
    if (seen) {
        _gun_seen_t += delta;
        _gun_blind_t = 0.0;
    } else {
        _gun_seen_t = 0.0;
        _gun_blind_t += delta;
        if (_gun_blind_t > 10.0) {
            _gun_ignore[_gun_peer] = _now + 20.0;
            _gun_end(engine::strf("%s за укрытием - не достать", _gun_nick.c_str()));
            return;
        }
    }
    // The error is drawn once a shot and kept until the trigger is let go; drawn every tick, the
    // aim point would jump about and the look could not settle on it.
    if (_gun_err_new) {
        _gun_err_new = false;
        const double speed = _p->body() ? glm::length(flat_of(_p->velocity, u)) : 0.0;
        const double s = BotAim::spread(_o.role, _gun_strafe != 0 || speed > 2.0, _gun_foe_v, _gun_seen_t);
        const double n1 = BotAim::normal(_rng), n2 = BotAim::normal(_rng);
        _gun_err = BotAim::error(d, chest - cam, u, _p->look().forward(), s, n1, n2);
    }
    const glm::dvec3 to = chest + _gun_err - cam;
    const glm::dvec3 flat = flat_of(to, u);
    _body.turn_to(flat, delta, 5.0);
    _body.pitch_to(std::atan2(glm::dot(to, u), glm::length(flat)), delta, 3.5);
    _gun_strafe_t -= delta;
    if (_gun_strafe_t <= 0.0) {
        _gun_strafe_t = _rng.randf_range(0.7, 1.8);
        // Two draws in five go left, two right and one stands still.
        static constexpr int DRAWS[] = {-1, 0, 1, 1, -1};
        _gun_strafe = DRAWS[std::min<int64_t>(4, _rng.randi_range(0, 4))];
    }
    // Between 9 and 32 m a seen foe is neither approached nor backed away from; an unseen one is
    // always walked toward.
    _body.key(engine::Key::W, !seen || d > 32.0);
    _body.key(engine::Key::S, seen && d < 9.0);
    _body.key(engine::Key::A, seen && _gun_strafe < 0);
    _body.key(engine::Key::D, seen && _gun_strafe > 0);
    _body.key(engine::Key::SHIFT, !seen && d > 20.0);
    _mode_check_t += delta;
    if (_mode_check_t >= 0.5) {
        _mode_check_t = 0.0;
        const glm::dvec3 me = _p->position_d();
        // Under 0.3 m in half a second while pushing means something is in the way: jump, and
        // strafe the other way.
        if ((_body.key_held(engine::Key::W) || _gun_strafe != 0) && glm::distance(me, _mode_last_pos) < 0.3) {
            if (_body.jump()) ++stats["jumps"];
            _gun_strafe = -_gun_strafe;
        }
        _mode_last_pos = me;
    }
    // While the button is down the aim above still follows the foe, but the pause before the next
    // shot does not run yet: rifle shots start at least 0.35 + 0.6 = 0.95 s apart.
    if (_gun_trig > 0.0) {
        _gun_trig -= delta;
        if (_gun_trig <= 0.0) {
            _body.mouse(false);
            _gun_err_new = true;
        }
        return;
    }
    _gun_cd -= delta;
    const double reload = _p->hero_gear() ? _p->hero_gear()->weapons().reload_left() : 0.0;
    if (!seen || _gun_cd > 0.0 || reload > 0.0) return;
    const glm::dvec3 look = _p->camera_forward();
    // Rounding can push the dot product just past 1, where acos gives NaN. The angle is taken to
    // the point with the error in it, so the bot fires when it is on its own mistaken aim.
    const double off = std::acos(std::clamp(glm::dot(glm::normalize(look), glm::normalize(to)), -1.0, 1.0));
    if (off > 0.012) return;
    _body.foe_in_aim_ok = true;
    _body.mouse(true);
    const bool rifle = gun == Items::RIFLE;
    _gun_trig = rifle ? 0.35 : 0.07;
    _gun_cd = rifle ? _rng.randf_range(0.6, 1.1) : _rng.randf_range(0.45, 0.9);
    ++_gun_shots;
    // The bot's own estimate: the look ray passes the chest within the
    // body's radius and no block stands before it.
    const glm::dvec3 n = glm::normalize(look);
    const glm::dvec3 rel = chest - cam;
    const double along = glm::dot(rel, n);
    // This count also decides when a bot foe is let off.
    if (along > 0.0 && glm::length(rel - n * along) < 0.45 && _gun_clear(cam, chest)) ++_gun_hits;
}

// Returns true while the cover keeps the tick, false once the fight resumes.
bool Bot::_gun_cover_step(double delta, double d, double hp) {
    _gun_cover_t += delta;
    _body.mouse(false);
    _body.key(engine::Key::A, false);
    _body.key(engine::Key::D, false);
    _body.key(engine::Key::S, false);
    const glm::dvec3 u = _body.up();
    const glm::dvec3 me = _p->position_d();
    const glm::dvec3 flat = flat_of(_gun_cover - me, u);
    // After 5 s the bot stops where it is, at the spot or not, and waits there.
    if (glm::length(flat) > 0.6 && _gun_cover_t < 5.0) {
        _body.turn_to(flat, delta, 9.0);
        _body.pitch_to(0.0, delta, 2.0);
        _body.key(engine::Key::W, true);
        _body.key(engine::Key::SHIFT, true);
        _mode_check_t += delta;
        if (_mode_check_t >= 0.5) {
            _mode_check_t = 0.0;
            if (glm::distance(me, _mode_last_pos) < 0.3 && _body.jump()) ++stats["jumps"];
            _mode_last_pos = me;
        }
        return true;
    }
    _body.key(engine::Key::W, false);
    _body.key(engine::Key::SHIFT, false);
    const glm::dvec3 foe = _foe.position();
    _body.turn_to(flat_of(foe - me, u), delta, 4.0);
    const glm::dvec3 eye = foe + glm::normalize(foe) * 1.5;
    const bool seen = _gun_clear(eye, _p->camera_position());
    // The clock includes the walk. Cover ends when the foe is within 8 m, when it sees the bot
    // after 6 s, when health is back to 15 after 3 s, or after 12 s at the latest.
    if (d < 8.0 || (seen && _gun_cover_t > 6.0) || (hp >= GUN_COVER_HP + 3.0 && _gun_cover_t > 3.0) ||
        _gun_cover_t > 12.0) {
        _gun_sub = "fight";
        _gun_cover_cd = 6.0;
        _gun_err_new = true;
        _gun_seen_t = 0.0;
        return false;
    }
    return true;
}

void Bot::_gun_flee(double delta, double d) {
    _body.mouse(false);
    _body.key(engine::Key::A, false);
    _body.key(engine::Key::D, false);
    _body.key(engine::Key::S, false);
    _gun_flee_t += delta;
    if (d > 50.0 || _gun_flee_t > 25.0) {
        _gun_end(engine::strf("ушёл от %s", _gun_nick.c_str()));
        return;
    }
    const glm::dvec3 u = _body.up();
    const glm::dvec3 me = _p->position_d();
    glm::dvec3 away = flat_of(me - _foe.position(), u);
    // Standing on the foe's spot gives no direction to normalize, so the bot runs where it looks.
    if (glm::dot(away, away) < 0.01) away = flat_of(_p->look().forward(), u);
    // Weaves up to 0.6 rad (about 34 degrees) to either side, one full swing in about 2.7 s.
    away = glm::angleAxis(std::sin(_gun_flee_t * 2.3) * 0.6, u) * glm::normalize(away);
    _body.turn_to(away, delta, 8.0);
    _body.pitch_to(0.0, delta, 2.0);
    _body.key(engine::Key::W, true);
    _body.key(engine::Key::SHIFT, true);
    _mode_check_t += delta;
    if (_mode_check_t >= 0.5) {
        _mode_check_t = 0.0;
        if (glm::distance(me, _mode_last_pos) < 0.5) {
            if (_body.jump()) ++stats["jumps"];
            _p->look().set_forward(glm::normalize(flat_of(glm::angleAxis(_rng.randf_range(-1.2, 1.2), u) * _p->look().forward(), u)));
        }
        _mode_last_pos = me;
    }
}

// Looks through the columns within 6 cells for a stand hidden from the foe's eye; a zero vector
// means none.
glm::dvec3 Bot::_gun_find_cover(const glm::dvec3& foe) {
    const GridCell c = _ground.stand_now();
    if (c == BotPath::NO_CELL) return glm::dvec3(0.0);
    const glm::dvec3 eye = foe + glm::normalize(foe) * 1.5;
    const glm::dvec3 me = _p->position_d();
    _walker.mark_furniture();
    glm::dvec3 best(0.0);
    double best_score = 1.0e18;
    for (int di = -6; di <= 6; ++di)
        for (int dj = -6; dj <= 6; ++dj) {
            // Leaves out the bot's own column and the four beside it.
            if (std::abs(di) + std::abs(dj) < 2) continue;
            // The first height with a free stand speaks for its column; the others are not tried
            // after it.
            for (int dy : {0, 1, -1}) {
                const GridCell n{c.face, c.i + di, c.j + dj, c.y + dy};
                if (!_walker.free_stand(n)) continue;
                const glm::dvec3 p = BotGround::cell_centre(n);
                if (glm::distance(p, foe) < 7.0 || glm::distance(p, me) > 9.0) break;
                const glm::dvec3 up = glm::normalize(p);
                // Both heights must be hidden, so a wall that covers only one of them does not do.
                if (_gun_wall(eye, p + up * 0.9) && _gun_wall(eye, p + up * 0.3)) {
                    // The lowest score wins, and distance from the foe makes up for part of the
                    // walk: 4 m away and 20 m from the foe gives -4, which beats 3 m away and 10 m
                    // from the foe at -1.
                    const double score = glm::distance(p, me) - 0.4 * glm::distance(p, foe);
                    if (score < best_score) {
                        best_score = score;
                        best = p;
                    }
                }
                break;
            }
        }
    return best;
}

// Fighting and running: the creature scan, the melee weapon, the fist or
// tool fight against a creature or a player's figure, and the flights from a
// foe and out of radiation.
#include <cmath>
#include <typeinfo>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bot/bot.h"
#include "bot/bot_house.h"
#include "bot/bot_threat.h"
#include "planet/geom.h"
#include "creatures/chicken.h"
#include "creatures/wolf.h"
#include "creatures/zombie.h"
#include "engine/core/log.h"
#include "items/tool_rules.h"
#include "creatures/creature_sense.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "player/world_reach.h"
#include "world/world.h"

namespace {

constexpr double FIGHT_REACH = 24.0;
constexpr double FIGHT_MAX_T = 60.0;
constexpr double FIGHT_NO_HIT = 12.0;
constexpr double IGNORE_FOR = 60.0;
constexpr double PLAYER_CHASE = 14.0;
constexpr double BOT_BLOWS = 1.6;
constexpr double CLOSE_IN = 1.9;
constexpr double FLEE_GONE = 22.0;
constexpr double FLEE_MAX_T = 15.0;
constexpr double FLEE_RAD_MAX_T = 120.0;
constexpr double REPLAN = 10.0;
constexpr double RETRY_PLAN = 2.0;
constexpr double CHECK_EVERY = 0.5;
// A flight ends this far beyond the zone's edge, so that even the cell the
// body stands in (whose centre the path search starts from) lies outside.
constexpr double ZONE_CLEAR = 2.0;
// Within 0.8 radians of a waypoint the body runs at it, as a walk does.
constexpr double FACING_COS = 0.6967;

// Only these kinds hunt the hero: the guard robots and spider bots built on
// them keep their own posts, so the exact type is asked, not a base. A
// rooster is a foe only while it pecks the hero for its flock: 2 every 1.1 s
// for ten seconds took a bot that went on gathering from 14 health to its death.
bool hostile_kind(const CreatureTag& c) {
    const std::type_info& t = typeid(c);
    if (t == typeid(Chicken)) return static_cast<const Chicken&>(c).pecks_hero();
    return t == typeid(Zombie) || t == typeid(Wolf);
}

// A wolf hunts a player only while angry (hurt within 25 s); asleep, at
// rest or growling as it backs off it harms nobody. Struck as a foe, a
// sleeping wolf woke and bit the bot to death from full health: its two
// bites of 10 land before the five blows its hit points take.
bool hunts(const CreatureTag& c) {
    const auto* wolf = dynamic_cast<const Wolf*>(&c);
    return !wolf || wolf->state == Wolf::ANGRY;
}

glm::dvec3 flat_of(const glm::dvec3& v, const glm::dvec3& up) { return v - up * glm::dot(v, up); }

}  // namespace

bool Bot::_ignored(const CreatureTag& c) const {
    const auto token = c.creature_alive();
    for (const auto& [t, until] : _ignore_foes)
        if (until > _now && !t.owner_before(token) && !token.owner_before(t)) return true;
    return false;
}

BotFoe Bot::_nearest_foe(double radius) {
    BotFoe best;
    if (!_world || !_p) return best;
    const CreatureSense* sense = _world->part<CreatureSense>();
    if (!sense) return best;
    std::erase_if(_ignore_foes, [this](const auto& e) { return e.second <= _now || e.first.expired(); });
    const glm::dvec3 me = _p->position_d();
    const glm::dvec3 up = _body.up();
    double best_d = radius;
    sense->each_creature([&](const CreatureTag& c) {
        if (!hostile_kind(c) || !hunts(c) || c.creature_dead() || _ignored(c)) return;
        if (const auto* z = dynamic_cast<const Zombie*>(&c); z && (z->sinking() || z->removed())) return;
        const glm::dvec3 d = c.creature_position() - me;
        if (std::abs(glm::dot(d, up)) > BotThreat::MAX_HEIGHT) return;
        const double dist = glm::length(d);
        if (dist < best_d) {
            best_d = dist;
            best = BotFoe::of_creature(c);
        }
    });
    return best;
}

void Bot::_heed_strikers(double r) {
    if (_ignore_foes.empty() || !_world || !_p) return;
    const CreatureSense* sense = _world->part<CreatureSense>();
    if (!sense) return;
    const glm::dvec3 me = _p->position_d();
    sense->each_creature([&](const CreatureTag& c) {
        if (!hostile_kind(c) || glm::distance(c.creature_position(), me) >= r) return;
        const auto token = c.creature_alive();
        std::erase_if(_ignore_foes, [&](const auto& e) { return !e.first.owner_before(token) && !token.owner_before(e.first); });
    });
}

bool Bot::_wolf_foe() const { return dynamic_cast<const Wolf*>(_foe.creature()) != nullptr; }

bool Bot::_rooster_foe() const { return dynamic_cast<const Chicken*>(_foe.creature()) != nullptr; }

bool Bot::_fought_bare() const { return _wolf_foe() || _rooster_foe(); }

bool Bot::_foe_hunts() const {
    const CreatureTag* c = _foe.creature();
    return c && !_foe.done() && hostile_kind(*c) && hunts(*c);
}

bool Bot::_wolf_chasing() const {
    const auto* wolf = dynamic_cast<const Wolf*>(_foe.creature());
    return wolf && _p && !_foe.done() && hunts(*wolf) &&
           glm::distance(wolf->creature_position(), _p->position_d()) < BotThreat::WOLF_GIVES_UP;
}

ItemId Bot::_weapon() const {
    if (!_p) return -1;
    ItemId best = -1;
    double best_speed = -1.0;
    for (const ToolRow& row : ToolRules::tools()) {
        if (_crafter.count(row.tool) <= 0) continue;
        const double speed = row.speed > 0.0 ? row.speed : 1.0;
        if (speed > best_speed) {
            best_speed = speed;
            best = row.tool;
        }
    }
    return best;
}

bool Bot::_revenging() const {
    return (_rev_peer >= 0 || _mode == "gun") && (_mode == "fight" || _mode == "gun") && _is_player_body(_foe);
}

void Bot::_do_fight(double delta) {
    _mode_t += delta;
    const glm::dvec3 me = _p->position_d();
    if (_is_player_body(_foe)) {
        const double dz = glm::distance(_foe.position(), me);
        const bool bot_foe = _board->is_bot(_rev_nick);
        if (_now > _rev_until || dz > PLAYER_CHASE || (bot_foe && _rev_hit_t >= BOT_BLOWS)) {
            if (dz > PLAYER_CHASE) {
                log(engine::strf("%s убежал - не гонюсь", _rev_nick.c_str()));
            } else if (bot_foe && _rev_hit_t >= BOT_BLOWS) {
                log(engine::strf("дал сдачи %s - хватит с него", _rev_nick.c_str()));
                _rev_square[_rev_nick] = _now;
            } else {
                log(engine::strf("отстал от %s", _rev_nick.c_str()));
            }
            _rev_peer = -1;
            _foe.clear();
            _hit_any = false;
            _end_mode();
            return;
        }
    }
    // The fight is over when the foe is dead or gone, or gives it up: a
    // rooster struck down to its last hit point runs off beaten, while a
    // wolf that calmed down lives on unbeaten.
    const bool gave_up = !_foe.done() && !_foe.is_player() && !_foe_hunts();
    if (_foe.done() || gave_up) {
        if (_hit_any && !_foe.is_player() && (!gave_up || _rooster_foe())) {
            ++stats["kills"];
            log(BotThreat::beaten_line(_hit_label));
        }
        _hit_any = false;
        _hit_label.clear();
        _foe.clear();
        _end_mode();
        return;
    }
    const bool wolf = _wolf_foe();
    if (_p->health() < BotThreat::FLEE_HP && !wolf) {
        log(engine::strf("мало здоровья (%.0f) - убегаю", _p->health()));
        _flee_from = _foe.position();
        _set_mode("flee");
        return;
    }
    const ItemId weapon = _weapon();
    if (weapon < 0 || !_crafter.hold(weapon)) {
        if (!_foe.is_player() && !_fought_bare()) {
            _flee_from = _foe.position();
            _set_mode("flee");
            return;
        }
        _crafter.hold_hand();
    }
    const glm::dvec3 up = _body.up();
    // A rooster stands a third of a zombie's chest high: aimed at that chest
    // the blows passed over it while it pecked.
    const double aim_h = _rooster_foe() ? 0.2 : 0.9;
    const glm::dvec3 to = _foe.position() + up * aim_h - _p->camera_position();
    if (glm::length(to) > FIGHT_REACH || _mode_t > FIGHT_MAX_T) {
        _hit_any = false;
        _foe.clear();
        _end_mode();
        return;
    }
    const glm::dvec3 flat = flat_of(to, up);
    const double fl = glm::length(flat);
    _body.turn_to(flat, delta, 9.0);
    _body.pitch_to(std::atan2(glm::dot(to, up), fl), delta, 4.0);
    // An angry wolf bites 10 of 20 every 1.1 s from 1.7 m and has 10 hit
    // points, five blows of a tool: stood at, it bit twice before the fifth.
    // It runs at 6.5 m/s, the bot backs off at 7.6, and every blow knocks it
    // back: kept beyond its bite and within the blow's reach, it never bites.
    // It comes to the bot: the bot never walks at it (out of its house).
    // A wall behind is run along, the wolf in front falling behind (a
    // pursuer slower than its prey).
    const bool forward = !wolf && fl > CLOSE_IN;
    const BotKite::Keys kite =
        wolf ? _kite.step(fl, glm::distance(me, _kite_last), delta, _p->sprint_speed, _kite_behind(flat, up))
             : BotKite::Keys{};
    _kite_last = me;
    _body.key(engine::Key::W, forward);
    _body.key(engine::Key::S, kite.back);
    _body.key(engine::Key::D, kite.right);
    _body.key(engine::Key::A, kite.left);
    _body.key(engine::Key::SHIFT, kite.any());
    if (kite.jump && _body.jump()) ++stats["jumps"];
    _mode_check_t += delta;
    if (_mode_check_t >= CHECK_EVERY) {
        _mode_check_t = 0.0;
        if (forward && glm::distance(me, _mode_last_pos) < 0.3 && _body.jump()) ++stats["jumps"];
        _mode_last_pos = me;
    }
    // A blow only while the hero's own reach finds this very foe.
    const HandStrikeable* target = _p->hands() ? _p->hands()->reach().mob_in_reach() : nullptr;
    const bool on = target && target == _foe.strikeable();
    _body.foe_in_aim_ok = on && _foe.is_player();
    _body.mouse(on);
    if (on) {
        _hit_any = true;
        if (const CreatureTag* c = _foe.creature(); c && !_foe.is_player()) _hit_label = c->creature_label();
        _last_hit_t = _mode_t;
        _rev_hit_t += delta;
    } else if (_mode_t - _last_hit_t > FIGHT_NO_HIT) {
        if (!_foe.is_player())
            if (const CreatureTag* c = _foe.creature()) _ignore_foes.emplace_back(c->creature_alive(), _now + IGNORE_FOR);
        _hit_any = false;
        _foe.clear();
        _end_mode();
    }
}

void Bot::_do_flee(double delta) {
    _mode_t += delta;
    const glm::dvec3 me = _p->position_d();
    const glm::dvec3 up = _body.up();
    if (_mode == "flee_rad") {
        // Out of the radiation is not yet out of the zone the walks keep
        // off: a walk planned from its rim searches as if there were no
        // zones (it could not step out otherwise) and led straight back in,
        // one flight a frame, until the goal was banned for ten minutes.
        if ((_radiation() <= 0.0 && BotRadiation::clear_of(me, hot_zones(), ZONE_CLEAR)) || _mode_t > FLEE_RAD_MAX_T) {
            _raid_out = me;
            _flee_path.clear();
            _end_mode();
            return;
        }
        // A search that found no way is not repeated every frame: the bot
        // runs straight meanwhile.
        const double since = _mode_t - _flee_plan_t;
        if ((_flee_path.empty() && since > RETRY_PLAN) || since > REPLAN) {
            _flee_plan_t = _mode_t;
            const glm::dvec3 exit = BotRadiation::exit_point(_flee_from, me, up, _p->look().forward());
            _pathf->hot.clear();
            _flee_path = _pathf->find(me, exit);
            _flee_wp = 0;
            // A way round that keeps the bot in the radiation longer than
            // the straight run out is worse than no way: the run is taken,
            // until a wall stops the run (below).
            if (!_flee_run_blocked && !BotRadiation::route_worth_it(me, exit, _flee_path, _ruin_zones()))
                _flee_path.clear();
        }
        if (_run_flee_path(delta)) return;
    } else if (_mode == "flee_fire") {
        if (_flee_fire_over()) {
            _end_mode();
            return;
        }
    } else if (_mode == "flee_guard") {
        if (_flee_guard_over()) {
            _flee_path.clear();
            _end_mode();
            return;
        }
        // Straight away from the guard ran into the back wall of a house
        // being built, the side of a pit or a trunk, and the bot stood there
        // jumping until the robot came round and shot it: the flight takes
        // a path out of the circle, and runs straight only while it has none.
        const double since = _mode_t - _flee_plan_t;
        if (((_flee_path.empty() || _flee_wp >= _flee_path.size()) && since > RETRY_PLAN) || since > REPLAN) {
            _flee_plan_t = _mode_t;
            _walker.mark_furniture();
            _flee_path = _pathf->find(me, _guard_exit());
            _flee_wp = 0;
        }
        if (_run_flee_path(delta)) return;
    } else if (const bool wolf = _wolf_foe(); _foe.done() ||
               glm::distance(_foe.position(), me) > (wolf ? BotThreat::WOLF_GIVES_UP : FLEE_GONE) ||
               _mode_t > (wolf ? BotThreat::WOLF_FLEE_MAX_T : FLEE_MAX_T)) {
        _foe.clear();
        _end_mode();
        return;
    } else {
        _flee_from = _foe.position();
    }
    // Straight away, turning at random when the body gets nowhere.
    glm::dvec3 away = flat_of(me - _flee_from, up);
    if (glm::dot(away, away) < 0.01) away = flat_of(_p->look().forward(), up);
    _body.turn_to(away, delta, 8.0);
    _body.pitch_to(0.0, delta, 2.0);
    _body.key(engine::Key::W, true);
    _body.key(engine::Key::SHIFT, true);
    _mode_check_t += delta;
    if (_mode_check_t >= CHECK_EVERY) {
        _mode_check_t = 0.0;
        if (glm::distance(me, _mode_last_pos) < 0.5) {
            if (_body.jump()) ++stats["jumps"];
            // A wall the run cannot jump (a house of the ruined city) held
            // the bot in the radiation while every new plan's way round it
            // was dropped again for the run: the way round is taken now.
            if (_mode == "flee_rad" && !_flee_run_blocked) {
                _flee_run_blocked = true;
                _flee_plan_t = -100.0;
            }
            const glm::dvec3 turned = glm::angleAxis(_rng.randf_range(-1.2, 1.2), up) * _p->look().forward();
            _p->look().set_forward(glm::normalize(flat_of(turned, up)));
        }
        _mode_last_pos = me;
    }
}

bool Bot::_run_flee_path(double delta) {
    if (_flee_wp >= _flee_path.size()) return false;
    const glm::dvec3 me = _p->position_d();
    const glm::dvec3 up = _body.up();
    const glm::dvec3 d = _flee_path[_flee_wp] - me;
    const double vert = glm::dot(d, up);
    const glm::dvec3 flat = flat_of(d, up);
    if (glm::length(flat) < 0.5 && vert > -2.5 && vert < 0.3) {
        ++_flee_wp;
        return true;
    }
    _body.turn_to(flat, delta, 8.0);
    _body.pitch_to(0.0, delta, 2.0);
    // Running on while still turning circles a waypoint that lies beside
    // the body: at a sprint the turn's circle is wider than the waypoint's
    // half metre, and the bot ran round it in the radiation until the next
    // plan. It runs once it faces the way.
    const glm::dvec3 fwd = flat_of(_p->look().forward(), up);
    const bool facing = glm::dot(fwd, flat) > FACING_COS * glm::length(fwd) * glm::length(flat);
    _body.key(engine::Key::W, facing);
    _body.key(engine::Key::SHIFT, facing);
    bool jump = vert > 0.2 && glm::length(flat) < 1.4;
    _mode_check_t += delta;
    if (_mode_check_t >= CHECK_EVERY) {
        _mode_check_t = 0.0;
        // The way out of a house leads through its doorway: a shut door of
        // the bot's own is opened, as a walk does.
        const bool stuck = glm::distance(me, _mode_last_pos) < 0.4;
        if (stuck && _open_door_near(1.9)) _door_opened_t = _now;
        else jump = jump || stuck;
        _mode_last_pos = me;
    }
    if (jump && _body.jump()) ++stats["jumps"];
    return true;
}

BotKite::Behind Bot::_kite_behind(const glm::dvec3& to_foe, const glm::dvec3& up) const {
    // A step behind, at the feet's layer: ground a body stands on there
    // neither rises nor drops under the back-step.
    BotKite::Behind b;
    const GridCell st = _ground.stand_now();
    const double l = glm::length(to_foe);
    if (st == BotPath::NO_CELL || l < 1e-9 || !_p) return b;
    const glm::dvec3 f = to_foe / l;
    const glm::dvec3 right = glm::normalize(glm::cross(f, up));
    const glm::dvec3 me = _p->position_d();
    const auto level = [&](const glm::dvec3& dir) {
        const BlockCell c = Geom::block_at(me + glm::normalize(dir) * KITE_LOOK);
        return BotHouse::stand(*_pathf, GridCell{c.face, c.i, c.j, st.y});
    };
    b.back = level(-f);
    b.back_left = level(-f - right);
    b.back_right = level(-f + right);
    return b;
}

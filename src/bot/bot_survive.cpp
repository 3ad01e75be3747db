// The survival check that runs before the state machine every frame: death
// and rebirth, what hurt the hero, a player who struck it, radiation, the
// creatures near it, and the start of a meal. An urgent activity is a mode;
// while one is set its handler takes the frame.
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_requests.h"
#include "bot/bot_threat.h"
#include "engine/core/log.h"
#include "net/net.h"
#include "net/net_avatar.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "creatures/ruin_sense.h"
#include "ui/hud.h"
#include "world/world.h"

namespace {

constexpr double FAST_FALL = -14.0;
constexpr double FALL_MEMORY = 0.7;
constexpr double HURT_NEAR = 5.0;
// The game notes a blow's cause in the step it lands: a cause this fresh is the blow just felt.
constexpr double GAME_CAUSE_FRESH = 1.0;
constexpr double ATTACKER_CREATURE = 2.2;
constexpr double GUN_RANGE = 55.0;
constexpr double FIST_RANGE = 8.0;
constexpr double REV_TIME = 30.0;
constexpr double SQUARE_TIME = 60.0;
constexpr double HIT_REL = 3.0;
constexpr int DEATH_SPOTS = 5;
constexpr double DEATH_RECORD_FRESH = 30.0;  // a death the game counted this long ago is the one seen now
constexpr double EAT_BELOW = 15.0;
constexpr double EAT_UP_TO = 18.0;
// The menu key is pressed again only after the last press had its frame.
constexpr double PANEL_SHUT_EVERY = 1.0;

std::string notice_of(const Player& p) {
    return p.hud && p.hud->notice_left() > 0.0 ? p.hud->notice() : std::string();
}

}  // namespace

void Bot::_set_mode(const std::string& m) {
    _body.release_all();
    _body.foe_in_aim_ok = false;
    _mode = m;
    _mode_t = 0.0;
    _mode_check_t = 0.0;
    if (_p) _mode_last_pos = _p->position_d();
    _ate = false;
}

void Bot::_end_mode() {
    _mode.clear();
    _body.release_all();
    _body.foe_in_aim_ok = false;
    next();
}

int Bot::_bag_total() const {
    if (!_p) return 0;
    int n = 0;
    for (const auto& [item, count] : _p->inv.inventory) n += std::max(0, count);
    return n;
}

void Bot::_shut_stray_panel() {
    // The bot works no crafting or bag panel by hand, but a bare-handed blow
    // on a table opens its crafting and the use key with nothing aimed opens
    // the bag. Either takes the pointer and turns the use action off: every
    // blow and every bite after it went nowhere, and a farmer with apples in
    // its bag starved. A chest, the pager or the pause menu is left as it is,
    // since the menu key would shut that one first.
    HUD* hud = _p->hud;
    if (!hud || !(hud->crafting_open || hud->personal_open)) return;
    if (hud->pod_open || hud->pager_open || hud->pause_open) return;
    if (_now - _panel_shut_at < PANEL_SHUT_EVERY) return;
    _panel_shut_at = _now;
    _tap(engine::Key::ESCAPE);
}

bool Bot::_survive(double delta) {
    if (!_p || !_world) return false;
    _shut_stray_panel();
    _scan_t -= delta;
    _eat_cd -= delta;
    _forage_cd -= delta;
    if (_check_death()) return true;

    const double hp = _p->health();
    if (_p->life().survival.damage.fall_speed() < FAST_FALL) _fall_t = _now;
    if (hp < _was_hp - 0.3) {
        // A zombie given up on behind a wall (12 s without a blow) came round
        // it and struck the bot dead from full health while the scan still
        // passed it over: whatever strikes the bot is a foe again.
        _heed_strikers(HURT_NEAR);
        _note_hurt(_was_hp - hp);
        _check_attacker();
        // A guard is no foe to fight: the bot runs out of its reach.
        if (_hurt_t == _now && _hurt_why == BotThreat::GUARD_CAUSE && _mode != "flee_guard" && _mode != "flee_rad" &&
            _mode != "gun")
            _flee_guard_hurt();
    }
    if (hp < _was_hp - 0.5 && _mode.empty()) _scan_t = 0.0;
    _was_hp = hp;

    // Radiation: a bot out on a raid bears some; any other leaves at once.
    const double rad = _radiation();
    if (rad > 0.0 && _mode != "flee_rad") {
        const bool raiding = state == "raid" || state == "recover" ||
                             (state == "goto" && (_walker.after() == "raid" || _walker.after() == "recover")) ||
                             ((state == "goto" || state == "walk") && _hot_transit);
        const double limit = raiding ? BotThreat::RAD_LIMIT_RAID : BotThreat::RAD_LIMIT;
        if (hp < limit) {
            log(engine::strf("радиация, здоровье %.0f - ухожу", hp));
            // The crate or the grave that drove the bot this deep is left
            // for half an hour: chosen again at full health it led the bot
            // back to the same dose.
            if (_crate.get()) _skip_crate();
            if (state == "recover" || _walker.after() == "recover") _give_up_corpse(_corpse_pos);
            _flee_from = _ruin_center();
            _flee_path.clear();
            _flee_plan_t = -100.0;
            _flee_run_blocked = false;
            _rad_note_flee();
            _set_mode("flee_rad");
        }
    }

    // Creatures: rationed, and not while a player is being paid back.
    if (_scan_t <= 0.0 && !_revenging() && _mode != "gun") {
        _scan_t = BotThreat::SCAN_EVERY;
        // An angry wolf runs at 6.5 m/s, climbs the hills the bot runs over
        // and gives up only beyond 30 m: a flight that ended at the scan's
        // 10 m (or where the ground rose) stopped the bot, the wolf caught
        // up, and the bot ran again and again until bitten to death.
        const bool wolf_after = _mode == "flee" && _wolf_chasing();
        // A creature being fought is not lost with the scan: a wolf the bot
        // backs up a bump from, or one knocked back out of the radius, was
        // taken for beaten, and the bot turned back to its errand with the
        // wolf at its heels. Only its death, its going or its giving up
        // ends the fight (`_do_fight`); a nearer foe still takes its place.
        const bool fighting = _mode == "fight" && !_foe.is_player() && !_foe.done();
        if (BotFoe next = _nearest_foe(BotThreat::scan_radius(_mode, _o.role, false));
            next.valid() || !(wolf_after || fighting))
            _foe = next;
        // A wolf covers the 2.5 m in less than a scan's quarter second: let
        // in through a house's gap (or onto a site with no walls yet) it bit
        // before the bot knew of it. Out beyond the walls it cannot be struck,
        // and the fight gives it up after 12 s.
        if (_mode != "fight" && _inside_home() && _foe.valid() && !_wolf_foe() &&
            glm::distance(_foe.position(), _p->position_d()) > BotThreat::HOME_WALLS)
            _foe.clear();
    }
    // A guard coming for the bot is run from before its first bolt: one
    // bolt takes 12 of 20, a punch 16, and the flight after the first blow
    // came too late for the second.
    _guard_watch(delta);
    _fire_watch();
    if (_foe.valid() && _mode != "fight" && _mode != "flee" && _mode != "flee_rad" && _mode != "flee_guard" &&
        _mode != "flee_fire" && _mode != "gun") {
        const auto c = BotThreat::choose(_weapon() >= 0, hp, _p->hunger(), _best_food() >= 0, _fought_bare());
        const char* foe = _rooster_foe() ? "петух клюёт" : _wolf_foe() ? "волк рядом" : "зомби рядом";
        if (c.fight) {
            log(engine::strf("%s - дерусь", foe));
            _set_mode("fight");
        } else {
            log(engine::strf("%s, а %s - убегаю", foe, c.why.c_str()));
            _flee_from = _foe.position();
            _set_mode("flee");
        }
    }

    // A rival at the shuttle the bot races for.
    _pod_scan(delta);
    if (_mode == "gun") {
        _do_gun(delta);
        return true;
    }
    if (_mode == "fight") {
        if (_mode_t == 0.0) _last_hit_t = 0.0;
        _do_fight(delta);
        return true;
    }
    if (_mode == "flee" || _mode == "flee_rad" || _mode == "flee_guard" || _mode == "flee_fire") {
        _do_flee(delta);
        return true;
    }
    if (_mode == "eat") {
        _do_eat(delta);
        return true;
    }

    // A meal once below 15, bite after bite up to 18.
    const double f = _p->hunger();
    if (_eat_cd <= 0.0 && (f < EAT_BELOW || (_feeding && f < EAT_UP_TO))) {
        if (_best_food() >= 0) {
            _feeding = true;
            _set_mode("eat");
            return true;
        }
        _feeding = false;
        if (f < 8.0 && !_hungry_said) {
            _hungry_said = true;
            log(engine::strf("ОТЧЁТ: голоден (%.0f/20), еды в сумке нет", f));
        }
    } else if (f >= EAT_UP_TO) {
        _feeding = false;
        _hungry_said = false;
    }
    if (f < 9.0 && _mode.empty()) _starve_watch(f);
    return false;
}

// ---------------------------------------------------------------- death

bool Bot::_check_death() {
    if (!_p) return false;
    const double hp = _p->health();
    const glm::dvec3 pos = _p->position_d();
    const int bag = _bag_total();
    const double jumped = _hp_prev < 0.0 ? 0.0 : glm::distance(pos, _pos_prev);
    // A body printed close to where it fell, with nothing in the bag, shows
    // neither a jump nor an emptied bag; the game's own count of the death
    // still tells it.
    const HeroStats& hs = _p->life().survival.stats;
    const double game_t = _p->life().now_s();
    const double game_death = hs.death_at();
    const bool game_counted = hs.death_age(game_t) < DEATH_RECORD_FRESH && game_death != _game_death_seen;
    const bool reborn = !_dead && (BotThreat::reborn(hp, _hp_prev, bag, _bag_prev, jumped) || (game_counted && hp > 0.0));
    if (game_counted && (reborn || _dead)) _game_death_seen = game_death;
    const int bag_before = _bag_prev;
    const glm::dvec3 last_pos = _pos_prev;
    const bool starved = _p->hunger() <= 0.0 || (reborn && _hunger_prev <= 0.0);
    // Slow harm (radiation, bad air) takes a few hundredths a frame, below what
    // notes a blow; its cause is kept at each loss, before a rebirth moves the hero.
    if (!_dead && !reborn && _hp_prev >= 0.0 && hp < _hp_prev) {
        const std::string here = _harm_here(starved);
        if (!here.empty()) {
            _dying_why = here;
            _dying_t = _now;
        }
    }
    _bag_prev = bag;
    _hunger_prev = _p->hunger();
    _hp_prev = hp;
    _pos_prev = pos;

    if (hp <= 0.0 || reborn) {
        if (!_dead) {
            _dead = true;
            ++_deaths;
            ++stats["deaths"];
            _death_pos = reborn ? last_pos : pos;
            if (bag_before > 0) {
                _death_list.emplace_back(_death_pos, _links.unix_clock());
                if (int(_death_list.size()) > DEATH_SPOTS) _death_list.erase(_death_list.begin());
            }
            std::string why = "?";
            // A rebirth has moved the hero to its bed: only what was noted
            // before it counts, never the bed's own surroundings.
            const std::string here = reborn ? std::string() : _harm_here(starved);
            // The game names every death it counts: once counted (a rebirth,
            // or a death the game has just taken in) its record holds this
            // one, before that the fresh cause does. It notes each harm as it
            // comes, so it outranks what the bot saw seconds ago: a fall
            // that left health to spare is no cause of the silent blows
            // (thorns, fire) that ended it.
            const std::string game = BotThreat::game_cause(reborn || hs.death_age(game_t) < DEATH_RECORD_FRESH
                                                               ? hs.last_death_cause
                                                               : hs.death_cause(game_t, _p->hunger()));
            if (_now - _hurt_t < 3.0) why = _hurt_why;
            else if (starved) why = "голод";
            else if (!here.empty()) why = here;
            else if (!game.empty()) why = game;
            else if (_now - _dying_t < 20.0) why = _dying_why;
            else if (_now - _hurt_t < 20.0) why = _hurt_why;
            log(engine::strf("ОТЧЁТ: погиб (%s), смертей всего %d", why.c_str(), _deaths));
            _foe.clear();
            _rev_peer = -1;
            _pod_clear();
            _gun_reason.clear();
            _body.release_all();
            _body.foe_in_aim_ok = false;
            _mode.clear();
            publish();
        }
        if (!reborn) return true;
    }
    if (_dead) {
        _dead = false;
        _corpse_pending = !_death_list.empty() && _death_list.back().first == _death_pos;
        _corpse_pos = _death_pos;
        _rec_hit = false;
        _end_food_trip();
        log(_corpse_pending ? "снова жив, пойду за своими вещами" : "снова жив (сумка была пустая)");
        _was_hp = hp;
        enter("idle");
    }
    return false;
}

// ---------------------------------------------------------------- harm and its causes

std::string Bot::_harm_here(bool starved) const {
    if (starved) return "голод";
    if (_guard_hurts()) return std::string(BotThreat::GUARD_CAUSE);
    if (_foe.valid()) return BotThreat::creature_cause(_foe.creature() ? _foe.creature()->creature_label() : "");
    if (_radiation() > 0.0) return "радиация";
    if (_p->life().survival.vitals.breath_toxic()) return "ядовитый воздух";
    return {};
}

void Bot::_note_hurt(double dmg) {
    if (!_p || !_world) return;
    BotThreat::Signs s;
    const std::string note = notice_of(*_p);
    s.notice = note;
    s.fell = _now - _fall_t < FALL_MEMORY;
    // The creature is the one the game itself blamed for the blow (the
    // labelled creature nearest the blow's source) when a foe stands near;
    // without that record, the nearest foe.
    const BotFoe near = _nearest_foe(HURT_NEAR);
    const HeroStats& hs = _p->life().survival.stats;
    std::string creature = near.creature() ? near.creature()->creature_label() : std::string();
    if (hs.cause_age(_p->life().now_s()) < GAME_CAUSE_FRESH && BotThreat::names_creature(hs.cause()))
        creature = hs.cause();
    s.creature_near = near.valid();
    s.creature = creature;
    s.guard_near = _guard_hurts();
    s.radiation = _radiation() > 0.0;
    s.toxic_air = _p->life().survival.vitals.breath_toxic();
    // Food poisoning and the mushroom toxin both count as poisoning.
    const Vitals& v = _p->life().survival.vitals;
    s.poisoned = v.poison_left > 0.0 || v.poisoned();
    std::string why = BotThreat::hurt_cause(s);
    if (why.empty()) return;
    _hurt_why = why;
    _hurt_t = _now;
    if (s.fell && dmg >= 2.0)
        log(engine::strf("упал с высоты: -%.0f здоровья (осталось %.0f), %s/%s", dmg, _p->health(), state.c_str(),
                          _walker.after().c_str()));
}

void Bot::_rel_add(const std::string& nick, double d, const std::string& why) {
    _requests->rel_add(nick, d, why);
}

void Bot::_check_attacker() {
    Net* net = _links.net;
    if (_o.offline || !net || !_p || _dead) return;
    // The server names the striker in the notice; a notice that merely holds
    // the words (the lightning's) blames nobody.
    const std::string nick = BotThreat::striker(notice_of(*_p));
    if (nick.empty() || nick == _o.bot_name) return;
    if (_nearest_foe(ATTACKER_CREATURE).valid()) return;
    int peer = -1;
    for (const auto& [id, e] : net->peers)
        if (e.nick == nick) {
            peer = id;
            break;
        }
    if (peer < 0) return;
    NetAvatar* fig = net->figures().avatar(peer);
    if (!fig || !fig->hit() || fig->is_queued_for_deletion()) return;
    const BotFoe body = BotFoe::of_player(*fig, peer);
    const double dist = glm::distance(body.position(), _p->position_d());
    const bool armed = _gun_ready();
    if (dist > (armed ? GUN_RANGE : FIST_RANGE)) {
        if (dist <= GUN_RANGE + 10.0 && _mode != "gun" && _mode != "flee_rad") {
            log(engine::strf("в меня стреляет %s (%.0f м), а ответить нечем - ухожу", nick.c_str(), dist));
            _gun_start(body, peer, nick, "rev", true);
        }
        return;
    }
    if (_board->is_bot(nick)) {
        auto sq = _rev_square.find(nick);
        if (sq != _rev_square.end() && _now - sq->second < SQUARE_TIME) {
            log_once("square" + nick, engine::strf("%s ответил на мои сдачи - мы квиты", nick.c_str()), 60.0);
            return;
        }
    }
    // Every health loss while the notice shows is blamed on it: only the
    // first blow of a fight with that figure lowers the relation.
    const bool again = (_mode == "fight" || _mode == "gun") && _foe.same(body);
    if (!again) _rel_add(nick, -HIT_REL, "hit");
    _rev_peer = peer;
    _rev_nick = nick;
    _rev_until = _now + REV_TIME;
    if (again || _mode == "flee_rad") return;
    if (_p->health() <= 6.0) {
        log(engine::strf("меня ударил %s, а здоровья мало - убегаю", nick.c_str()));
        _foe = body;
        _flee_from = body.position();
        _set_mode("flee");
        return;
    }
    if (armed) {
        log(engine::strf("меня ударил %s - отвечаю из бластера", nick.c_str()));
        _gun_start(body, peer, nick, "rev");
        return;
    }
    log(engine::strf("меня ударил %s - даю сдачи", nick.c_str()));
    _foe = body;
    _rev_hit_t = 0.0;
    _set_mode("fight");
}

// ---------------------------------------------------------------- radiation

double Bot::_radiation() const {
    if (!_world || !_p) return 0.0;
    const RuinSense* r = _world->part<RuinSense>();
    return r ? r->radiation_at(_p->position_d()) : 0.0;
}

const std::vector<BotRadiation::Zone>& Bot::hot_zones() {
    if (_now - _hot_t < BotRadiation::ZONE_EVERY) return _hot_cache;
    _hot_t = _now;
    _hot_cache.clear();
    if (!_world || !_p) return _hot_cache;
    // Only the ruins that stand give radiation: a ruin site of the terrain
    // with nothing on it would bar sites, trees and ways for nothing.
    if (const RuinSense* r = _world->part<RuinSense>())
        _hot_cache = BotRadiation::zones_around(r->ruin_centres(), _p->position_d());
    return _hot_cache;
}

glm::dvec3 Bot::_ruin_center() const {
    if (!_world || !_p) return glm::dvec3(0.0);
    const RuinSense* r = _world->part<RuinSense>();
    if (!r) return glm::dvec3(0.0);
    const glm::dvec3 me = _p->position_d();
    glm::dvec3 best(0.0);
    double best_d = 1.0e18;
    for (const glm::dvec3& c : r->ruin_centres())
        if (const double d = glm::distance(c, me); d < best_d) {
            best_d = d;
            best = c;
        }
    return best;
}

void Bot::_rad_note_flee() {
    if (state != "goto" && state != "walk") return;
    if (!_rad.note_flee(_walker.goal(), _now)) return;
    log("ОТЧЁТ: туда не пройти - радиация, брошу эту дорогу на 10 минут");
    _walker.clear_after();
}

// ---------------------------------------------------------------- hunger

void Bot::_starve_watch(double f) {
    if (_now < _starve_next || _best_food() >= 0) return;
    for (const char* s : {"ride", "board", "sleep", "eat", "forage", "harvest", "chest", "collect", "kit"})
        if (state == s) return;
    // A walk already bound for food, a chest, the drops, the grave, a ship or
    // the kit leads where a hungry bot must go: dropping it every 45 s only
    // chose the goal again and started the walk over, and a walk back to the
    // grave, once dropped, was not taken up again. A quarry detour on the way
    // to one of them is the same walk.
    if (state == "goto") {
        const std::string after = _walker.after() == "resume" ? _builder->resume_after() : _walker.after();
        for (const char* s : {"forage", "harvest", "chest", "collect", "ride", "board", "recover", "kit"})
            if (after == s) return;
    }
    _starve_next = _now + 45.0;
    _forage_cd = 0.0;
    log_once("starve", engine::strf("ОТЧЁТ: голоден (%.0f/20), еды нет - бросаю дело, иду за едой", f));
    if (!_food_trip) _food_far = false;
    _food_trip = _forage_step();
}

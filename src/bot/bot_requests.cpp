/*
 * Judges whether a player's command is meant for this bot, gathers the facts for CmdRules to
 * decide on, and carries the accepted request out over many calls. cmd_apply stores the outcome as
 * a deal awaiting payment in _deal or a running request in _cmd, at most one of each. step()
 * serves the deal first, then the request, and returns true when it has given the bot something to
 * do. Progress is not stored as a stage: each call measures distances, bag counts and times again.
 * end() destroys the request, so references into it die there.
 */
#include "bot/bot_requests.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/rocket_rules.h"
#include "bot/bot_slug.h"
#include "bot/bot_voice.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "player/player.h"
#include "world/world.h"

namespace {

// Drops the part of v along up, which must have unit length for this to come out flat.
glm::dvec3 flat(const glm::dvec3& v, const glm::dvec3& up) { return v - up * glm::dot(v, up); }

// Items spare() refuses to part with, however many the bot has.
bool is_keep_all(ItemId item) {
    return Items::is_tool_item(item) || Items::is_weapon(item) || item == ItemIds::BED || item == ItemIds::PAGER ||
           item == ItemIds::HOE;
}

bool is_wood(ItemId item) {
    return std::find(Vox::ALL_LOGS.begin(), Vox::ALL_LOGS.end(), item) != Vox::ALL_LOGS.end() ||
           std::find(Vox::ALL_PLANKS.begin(), Vox::ALL_PLANKS.end(), item) != Vox::ALL_PLANKS.end();
}

std::string item_name(ItemId item) { return std::string(Items::name_of(item)); }

// Lower case with "ё" read as "е": how names and words are compared.
std::u32string norm(std::string_view text) {
    // Decoded to code points so that target_of can count and compare letters; in UTF-8 a Cyrillic
    // letter takes two bytes.
    std::u32string s = engine::Utf8::decode(engine::Utf8::lower(text));
    std::replace(s.begin(), s.end(), U'ё', U'е');
    return s;
}

}  // namespace

BotRequests::BotRequests(Bot& bot) : _bot(bot) {}

BotRelations& BotRequests::relations() {
    if (!_rel) {
        const std::string file = "bot_" + BotSlug::of(_bot.options().bot_name) + "_rel.json";
        _rel.emplace(_bot.links().user_dir / file, _bot.options().bot_name, _bot.links().unix_clock);
        // Set before the first caller gets the object, so no change goes out through the default
        // write.
        _rel->write = _bot.files().road();
    }
    return *_rel;
}

// Returns a copy, so the entry stays usable whatever happens to the roster. A negative peer or one
// no longer listed gives nothing, which callers read as the player being gone.
std::optional<BotPeer> BotRequests::peer_entry(int peer) const {
    if (peer < 0) return std::nullopt;
    for (const BotPeer& e : _bot.roster())
        if (e.peer == peer) return e;
    return std::nullopt;
}

// ---------------------------------------------------------------- whose request

bool BotRequests::cmd_for_me(int peer, const BotCommand& c) {
    // Names in the command settle it alone: when another bot is named, neither an open talk nor
    // distance makes it this bot's.
    if (!c.to.empty()) return std::find(c.to.begin(), c.to.end(), _bot.options().bot_name) != c.to.end();
    // An open talk with the speaker comes before distance, so walking past another bot does not
    // hand the command over.
    if (voice && voice->talk_peer == peer && voice->holding()) return true;
    return nearest_bot_to(peer);
}

bool BotRequests::nearest_bot_to(int peer) {
    const auto speaker = peer_entry(peer);
    Player* p = _bot.player();
    if (!speaker || !p) return false;
    const double mine = glm::distance(speaker->pos, p->position_d());
    if (mine > HEAR_RANGE) return false;
    for (const BotPeer& e : _bot.roster()) {
        if (e.peer == peer || !_bot.is_bot_name(e.nick)) continue;
        // A rival must be nearer by more than NEARER_BY to win. Two bots at about the same
        // distance therefore both return true, where a plain comparison could flip between them
        // with small movements.
        if (glm::distance(speaker->pos, e.pos) < mine - NEARER_BY) return false;
    }
    return true;
}

bool BotRequests::is_engaged(int peer) {
    if (voice && voice->talk_peer == peer && voice->holding()) return true;
    const auto speaker = peer_entry(peer);
    Player* p = _bot.player();
    return speaker && p && nearest_bot_to(peer) && glm::distance(speaker->pos, p->position_d()) <= ENGAGE_RANGE;
}

// ---------------------------------------------------------------- deciding

int BotRequests::bag_total() const {
    Player* p = _bot.player();
    if (!p) return 0;
    int n = 0;
    for (const auto& [item, count] : p->inv.inventory) n += std::max(count, 0);
    return n;
}

int BotRequests::food_points() const {
    Player* p = _bot.player();
    if (!p) return 0;
    double points = 0.0;
    for (const auto& [item, count] : p->inv.inventory)
        if (count > 0 && Items::is_food(item)) points += std::max(std::floor(Items::food_value(item)), 1.0) * count;
    return int(points);
}

int BotRequests::food_keep() const { return _bot.options().role == "farmer" ? 6 : 10; }

// How many of an item the bot can give away. Zero covers items it keeps outright and items one of
// its own projects needs; wood and cobble leave 6 behind, so 10 cobble spare 4; food is limited by
// the points left in the whole bag, not by its own count.
int BotRequests::spare(ItemId item) {
    const int have = _bot.crafter().count(item);
    if (have <= 0 || is_keep_all(item)) return 0;
    // What the guns, the house's fit-out or (for an explorer) the rocket will use is not to spare.
    if (_bot.gun_needs(item) || _bot.fitout().fitout_needs(item) ||
        (_bot.options().role == "explorer" && RocketRules::rocket_item(item)))
        return 0;
    int keep = 0;
    if (item == Vox::LOG || item == Vox::PLANKS || item == Vox::COBBLE || is_wood(item)) keep += 6;
    if (Items::is_food(item)) {
        const int v = std::max(int(std::floor(Items::food_value(item))), 1);
        int points = food_points();
        int n = 0;
        // Gives up one piece at a time while the rest still feeds the bot. With five pieces worth
        // 4 as the only food, 20 points go to 16 and 12, and a third would leave 8, under the 10
        // to keep: 2 are spare. A farmer keeps 6 and spares 3.
        while (n < have - keep && points - v >= food_keep()) {
            points -= v;
            ++n;
        }
        return n;
    }
    return std::max(have - keep, 0);
}

// Finds whom an attack command means: first a nickname among its words, then the player the
// speaker is looking at. The asker is skipped in both passes, so nobody can name himself.
std::optional<CmdTarget> BotRequests::target_of(int peer, const BotCommand& c) {
    Player* p = _bot.player();
    if (!p) return std::nullopt;
    const std::u32string words = norm(c.target);
    // Hostile creatures are not tracked by this bot yet: a creature word,
    // and a point at nobody, find no one.
    for (const char* w : {"зомби", "монстр", "чудищ", "тварь", "робот"})
        if (words.find(norm(w)) != std::u32string::npos) return std::nullopt;
    const auto make = [this](const BotPeer& e) {
        CmdTarget t;
        t.peer = e.peer;
        t.nick = e.nick;
        t.is_bot = _bot.is_bot_name(e.nick);
        t.hits = relations().hits(e.nick);
        t.score = relations().score(e.nick);
        return t;
    };
    const auto roster = _bot.roster();
    size_t at = 0;
    while (at < words.size()) {
        const size_t end = words.find(U' ', at);
        const std::u32string w32 = words.substr(at, end == std::u32string::npos ? std::u32string::npos : end - at);
        at = end == std::u32string::npos ? words.size() : end + 1;
        if (w32.size() < 3) continue;
        for (const BotPeer& e : roster) {
            if (e.peer == peer) continue;
            const std::u32string n32 = norm(e.nick);
            if (n32.size() < 3) continue;
            // The last two letters of a nickname may differ, which lets inflected Russian forms
            // match. "Сокол" has 5 letters, so the first 3 must agree and "соколу" finds it. At
            // least 3 letters are compared, and what follows them in the spoken word is ignored.
            const size_t need = std::max<size_t>(3, n32.size() - 2);
            if (w32.size() >= need && w32.compare(0, need, n32, 0, need) == 0) return make(e);
        }
    }
    const auto speaker = peer_entry(peer);
    if (!speaker) return std::nullopt;
    // A zero look vector cannot be normalized, so a fixed direction stands in for it.
    const glm::dvec3 fwd = glm::length(speaker->fwd) > 1e-9 ? glm::normalize(speaker->fwd) : glm::dvec3(0, 0, -1);
    // The widest angle from the line of sight, in radians, about 17 degrees: at 10 m a player may
    // stand some 3 m to the side. It shrinks to the best match so far, so the player closest to
    // the line of sight wins, not the nearest one.
    double best = 0.3;
    std::optional<CmdTarget> pick;
    for (const BotPeer& e : roster) {
        if (e.peer == peer) continue;
        const glm::dvec3 to = e.pos - speaker->pos;
        const double d = glm::length(to);
        if (d > 40.0 || d < 1e-6) continue;
        // Rounding can push the dot product slightly past 1, where acos gives NaN; hence the
        // clamp.
        const double angle = std::acos(std::clamp(glm::dot(fwd, to / d), -1.0, 1.0));
        if (angle < best) {
            best = angle;
            pick = make(e);
        }
    }
    return pick;
}

// Takes the snapshot CmdRules decides on, with or without a live player. The pieces and spare
// callbacks capture this object and read the bag when called, so the facts must not outlive it.
CmdFacts BotRequests::facts(int peer, const BotCommand& c) {
    CmdFacts f;
    Player* p = _bot.player();
    f.asker_in_game = peer_entry(peer).has_value();
    f.dead = !p || p->health() <= 0.0;
    f.in_rocket = _bot.state == "ride" || _bot.state == "board";
    f.health = p ? p->health() : 0.0;
    f.hunger = p ? p->hunger() : 0.0;
    f.food_points = food_points();
    f.gunfight = _bot.mode() == "gun";
    f.night = _bot.is_night();
    f.defend_only = _bot.options().defend_only;
    // A house site is enough: the way home is known before a block is laid.
    f.has_house = _bot.builder().has_site();
    f.current_asker = _cmd ? _cmd->nick : std::string();
    f.food_item = -1;
    int best = 0;
    if (p)
        for (const auto& [item, count] : p->inv.inventory)
            if (count > 0 && Items::is_food(item) && Items::food_value(item) > best) {
                best = int(Items::food_value(item));
                f.food_item = item;
            }
    f.pieces = [this](ItemId item) { return _bot.crafter().count(item); };
    f.spare = [this](ItemId item) { return spare(item); };
    f.name = item_name;
    // The price: the first wish, else potatoes for a hungry bot, else fragments.
    if (!_bot.wants().empty()) {
        f.price_item = _bot.wants().begin()->first;
        f.price_count = std::max(_bot.wants().begin()->second, 1);
    } else if (f.food_points < food_keep() + 6) {
        // Hungry here means fewer than 16 points of food, or 12 for a farmer: what the bot keeps
        // for itself plus 6.
        f.price_item = ItemIds::POTATO;
        f.price_count = 3;
    }
    if (c.kind == "attack") f.target = target_of(peer, c);
    return f;
}

CmdDecision BotRequests::cmd_decide(int peer, const std::string& nick, const BotCommand& c) {
    return CmdRules::decide(facts(peer, c), nick, relations().score(nick), c);
}

// ---------------------------------------------------------------- applying

void BotRequests::cmd_apply(int peer, const std::string& nick, const BotCommand& c, const CmdDecision& d) {
    // A new command drops the unpaid deal, even when it is then refused. Asking about the
    // inventory is the exception, so a player can look at the goods while paying.
    if (c.kind != "inventory") _deal.reset();
    const char* who = nick.c_str();
    if (d.d == "pay") {
        Deal deal;
        deal.peer = peer;
        deal.nick = nick;
        deal.c = c;
        deal.d = d;
        deal.item = d.price_item;
        deal.count = d.price_count;
        // What the bot already holds is not payment: with 5 in the bag and a price of 3, deal_step
        // waits for 8.
        deal.base = _bot.crafter().count(d.price_item);
        deal.until = _bot.now() + DEAL_TIME;
        _deal = deal;
        _bot.log(engine::strf("%s просит: %s - прошу плату %s", who, d.what.c_str(), d.price.c_str()));
        return;
    }
    // A refusal or a delay leaves the running request as it was.
    if (d.d == "no" || d.d == "later") {
        _bot.log(engine::strf("%s просит: %s - %s (%s)", who, d.what.c_str(), d.d == "no" ? "отказ" : "позже",
                               d.why.c_str()));
        return;
    }
    if (d.d != "yes") return;
    _bot.log(engine::strf("%s просит: %s - делаю", who, d.what.c_str()));
    if (c.kind == "free") {
        // A request can be called off by the player who made it; from someone else the word
        // changes nothing while one runs.
        if (!_cmd || _cmd->nick == nick) {
            _cmd.reset();
            _deal.reset();
        }
        return;
    }
    // These kinds leave no request behind, and the one already running goes on.
    if (c.kind == "inventory" || c.kind == "peace" || c.kind == "attack") return;
    Request r;
    r.kind = c.kind;
    r.peer = peer;
    r.nick = nick;
    r.t0 = _bot.now();
    r.until = r.t0 + (c.kind == "flee" ? FLEE_TIME : CMD_TIME);
    r.item = CmdRules::item_of(c, facts(peer, c).food_item);
    // The number the decision grants comes before the number asked for. Zero means none was given,
    // and work() then picks its own default.
    r.count = d.n > 0 ? d.n : std::clamp(c.count, 0, BotCommand::MAX_COUNT);
    // The stock at the start, from which work() tells newly gathered pieces from old ones.
    r.base = r.item >= 0 ? _bot.crafter().count(r.item) : 0;
    _cmd = r;
    if (voice) voice->end_hold();
    _lost_t = 0.0;
    // With no mode active the bot drops its keys and chooses again at once. During a mode such as
    // the gunfight it is not interrupted, and the stored request waits for a later step().
    if (_bot.mode().empty()) {
        _bot.body().release_all();
        _bot.next();
    }
}

void BotRequests::on_hurt(const std::string& nick) {
    // The relation pays for the blow in the fight it starts, once a fight
    // (not here on every blow the server reports); this is the spoken answer.
    if (nick.empty()) return;
    int peer = -1;
    for (const BotPeer& e : _bot.roster())
        if (e.nick == nick) peer = e.peer;
    // A nickname not in the roster is still answered, with peer -1.
    if (voice) voice->react_hit(peer, nick);
}

void BotRequests::clear() {
    _cmd.reset();
    _deal.reset();
}

// Text built from the request's fields is safe to pass, as it is a finished string before the
// reset. After the call, a Request reference held by the caller is dangling, so callers copy what
// they need later.
void BotRequests::end(const std::string& text) {
    _cmd.reset();
    if (!text.empty()) _bot.log(text);
}

// ---------------------------------------------------------------- the rung

bool BotRequests::walk_to(const glm::dvec3& pos, double near, const std::string& after) {
    // Returning true means the walk was ordered, not finished: callers find out about arrival by
    // measuring the distance at a later step.
    _bot.walker().go_to(pos, after, near);
    return true;
}

void BotRequests::rest() { _bot.enter("rest"); }

// The nearest live drop within r. Drops this bot gave away are passed over, or it would fetch back
// its own gift.
DropItem* BotRequests::nearest_drop(const glm::dvec3& at, double r) const {
    World* w = _bot.world();
    if (!w) return nullptr;
    DropItem* best = nullptr;
    double best_d = r;
    for (engine::Node* n : w->children()) {
        auto* d = dynamic_cast<DropItem*>(n);
        if (!d || d->picked() || d->count <= 0 || own_drop(d)) continue;
        const double dist = glm::distance(d->place, at);
        if (dist <= best_d) {
            best_d = dist;
            best = d;
        }
    }
    return best;
}

// Walks onto the drop and does no more. Whether it was picked up shows later in the bag count.
bool BotRequests::collect(DropItem& drop) { return walk_to(drop.place, 0.4); }

bool BotRequests::own_drop(const engine::Node* drop) const {
    for (const engine::NodeRef& r : _own_drops)
        if (r.get() == drop) return true;
    return false;
}

bool BotRequests::home_step(const Request& r, bool asker_here) {
    // The site may have been given up since the request was taken.
    if (!_bot.builder().has_site()) {
        end("");
        return false;
    }
    Player* p = _bot.player();
    const glm::dvec3 home = _bot.builder().home_center();
    // The walk aims a metre inside HOME_NEAR so that this test fails on arrival instead of
    // wavering at the edge. When HOME_WALK runs out, the request is closed as if the bot had
    // arrived.
    if (p && glm::distance(home, p->position_d()) > HOME_NEAR && _bot.now() - r.t0 < HOME_WALK)
        return walk_to(home, HOME_NEAR - 1.0);
    const bool show = r.kind == "show_home";
    // Copies: ending the request destroys the record.
    const int peer = r.peer;
    const std::string nick = r.nick;
    if (show && asker_here && voice) voice->say_cmd(peer, nick, "show_home", "привёл его к своему дому, вот он");
    end(show ? engine::strf("показал %s свой дом", nick.c_str()) : std::string("дома"));
    rest();
    return true;
}

bool BotRequests::step() {
    // While a deal keeps the bot busy, an older request stands still, but its time limit runs on.
    if (deal_step()) return true;
    if (!_cmd) return false;
    Request& r = *_cmd;
    Player* p = _bot.player();
    if (!p) return false;
    const double now = _bot.now();
    if (now > r.until) {
        end(engine::strf("просьба %s кончилась (10 минут) - иду по своим делам", r.nick.c_str()));
        return false;
    }
    const auto asker = peer_entry(r.peer);
    if (CmdRules::needs_asker(r.kind)) {
        if (!asker) {
            // Zero means the asker is in sight. The first miss stamps the time, the bot rests up
            // to LOST_WAIT, and a return within it clears the stamp, so a short drop-out does not
            // cost the request.
            if (_lost_t <= 0.0) _lost_t = now;
            if (now - _lost_t > LOST_WAIT) {
                end(engine::strf("%s ушёл - бросаю просьбу", r.nick.c_str()));
                return false;
            }
            rest();
            return true;
        }
        _lost_t = 0.0;
    }
    const glm::dvec3 me = p->position_d();
    // The follow, protect, come and take branches read asker->pos unchecked, so needs_asker must
    // hold for those kinds. For the others a missing asker counts as endlessly far.
    const double to_asker = asker ? glm::distance(asker->pos, me) : 1e18;
    if (r.kind == "follow" || r.kind == "protect") {
        // Starts walking beyond 6 m but goes on to 3.5 m; with one distance for both, each small
        // step of the asker would set the bot off. do_follow leaves its state at the same 6 m.
        if (to_asker > 6.0) return walk_to(asker->pos, 3.5, "follow");
        _bot.enter("follow");
        return true;
    }
    if (r.kind == "come") {
        if (to_asker > 3.5) return walk_to(asker->pos, 2.5);
        const int peer = r.peer;
        end(engine::strf("пришёл к %s", r.nick.c_str()));
        if (voice) voice->hold(peer, COME_HOLD);
        rest();
        return true;
    }
    if (r.kind == "stay") {
        rest();
        return true;
    }
    if (r.kind == "go_away" || r.kind == "flee") {
        // Chosen once and kept, so the target does not shift while the asker moves.
        if (!r.dest) {
            const glm::dvec3 up = _bot.body().up();
            const glm::dvec3 from = asker ? asker->pos : me;
            glm::dvec3 away = flat(me - from, up);
            // With the asker gone or within 0.1 m there is no direction away from him, so the bot
            // backs off from where it looks; looking straight up or down, it takes a fixed axis.
            if (glm::dot(away, away) < 0.01) away = -flat(p->look().forward(), up);
            if (glm::dot(away, away) < 1e-12) away = glm::dvec3(1, 0, 0);
            r.dest = me + glm::normalize(away) * AWAY;
        }
        if (glm::distance(*r.dest, me) > 4.0 && now - r.t0 < AWAY_WALK) return walk_to(*r.dest, 3.0);
        end("отошёл");
        return false;
    }
    if (r.kind == "home" || r.kind == "show_home") return home_step(r, asker.has_value());
    if (r.kind == "store") {
        // Ended before the chest is looked for: the chest job carries on without the request, and
        // with no chest the bot is simply free.
        end("");
        // The house's chest, else a chest of the bot's own nearby (bot_role_links.cpp).
        const std::optional<glm::dvec3> at = _bot.own_chest();
        const PlacedProp* chest = at ? _bot.chest_near(*at) : nullptr;
        if (!chest) return false;
        _bot.start_chest_job(chest->position, "store");
        return true;
    }
    if (r.kind == "take") {
        // The bag is counted at the first step, and the gain at the end of TAKE_WAIT is credited
        // to the asker: 4 pieces earn 1.2, and 10 or more earn the full 3.
        if (!r.bag0) r.bag0 = bag_total();
        if (now - r.t0 >= TAKE_WAIT) {
            const int got = std::max(bag_total() - *r.bag0, 0);
            if (got > 0) rel_add(r.nick, std::min(0.3 * got, 3.0), "gift");
            end(engine::strf("взял у %s: %d шт.", r.nick.c_str(), got));
            return false;
        }
        if (DropItem* d = nearest_drop(asker->pos, 6.0)) return collect(*d);
        if (to_asker > 4.0) return walk_to(asker->pos, 3.0);
        rest();
        return true;
    }
    if (r.kind == "give") return deliver(r.item, r.count);
    if (CmdRules::is_work(r.kind) || r.kind == "chop" || r.kind == "harvest") return work(r.kind);
    end("");
    return false;
}

bool BotRequests::deal_step() {
    if (!_deal) return false;
    Deal& d = *_deal;
    // Tested before the time limit and the asker's presence, so a price already in the bag counts
    // even if he has just left.
    if (_bot.crafter().count(d.item) >= d.base + d.count) {
        // Copied because the reset destroys the deal d refers to, and the copy is what cmd_apply
        // then works from.
        const Deal paid = d;
        _deal.reset();
        rel_add(paid.nick, 1.0, "paid");
        _bot.log(engine::strf("%s заплатил - берусь: %s", paid.nick.c_str(), paid.d.what.c_str()));
        CmdDecision yes = paid.d;
        yes.d = "yes";
        if (voice) voice->say_cmd(paid.peer, paid.nick, paid.c.kind, "заплатил, и ты берёшься: " + paid.d.what);
        cmd_apply(paid.peer, paid.nick, paid.c, yes);
        // Goes one level deep: the deal is gone and a "yes" does not open another, so this call
        // runs the new request.
        return step();
    }
    const auto asker = peer_entry(d.peer);
    if (_bot.now() > d.until || !asker) {
        _bot.log(engine::strf("%s так и не заплатил - иду по делам", d.nick.c_str()));
        _deal.reset();
        return false;
    }
    Player* p = _bot.player();
    if (!p) return false;
    DropItem* drop = nearest_drop(asker->pos, 6.0);
    if (!drop) drop = nearest_drop(p->position_d(), 5.0);
    if (drop && drop->item == d.item) return collect(*drop);
    if (glm::distance(asker->pos, p->position_d()) > 5.0) return walk_to(asker->pos, 3.0);
    rest();
    return true;
}

// Turns a work request into a delivery once the bag holds enough. Defaults are written into the
// request itself, so later steps see the same item and count.
bool BotRequests::work(const std::string& kind) {
    Request& r = *_cmd;
    if (kind == "chop") {
        r.item = Vox::LOG;
        if (r.count <= 0) r.count = 8;
    } else if (kind == "harvest") {
        r.item = ItemIds::POTATO;
        if (r.count <= 0) r.count = 3;
    } else if (r.count <= 0) {
        r.count = 8;
    }
    const std::string name = r.item >= 0 ? item_name(r.item) : std::string("это");
    const int have = r.item >= 0 ? _bot.crafter().count(r.item) : 0;
    // Holding the count is not enough unless the kind is "bring": the bot must also have gained
    // that many since the start or be able to spare them. Asked for 8 with 5 at the start, it
    // needs 13 in the bag or 8 spare.
    const bool enough =
        r.item >= 0 && have >= r.count && (kind == "bring" || have >= r.base + r.count || spare(r.item) >= r.count);
    if (enough || _bot.now() - r.t0 > WORK_TIME) {
        if (have <= 0) {
            end(engine::strf("не вышло добыть %s", name.c_str()));
            return false;
        }
        // Reached on time-out as well, when the asker gets what there is. deliver() may take many
        // steps, and the tests above run again before each.
        return deliver(r.item, std::min(r.count, have));
    }
    // Gathering trips (wood, stone, dirt, sand, the garden) join the bot as
    // its work rungs land; until then nothing can be started for the asker.
    end(engine::strf("не получается добыть %s", name.c_str()));
    return false;
}

bool BotRequests::deliver(ItemId item, int n) {
    Player* p = _bot.player();
    const Request r = *_cmd;
    const auto asker = peer_entry(r.peer);
    if (!p || !asker || item < 0 || _bot.crafter().count(item) <= 0) {
        end("отдать не вышло");
        return false;
    }
    if (glm::distance(asker->pos, p->position_d()) > 3.0) return walk_to(asker->pos, 2.2);
    const glm::dvec3 dir = flat(asker->pos - p->position_d(), _bot.body().up());
    if (glm::length(dir) > 0.1) _bot.body().snap(glm::normalize(dir));
    n = std::min(n, _bot.crafter().count(item));
    const int before = _bot.crafter().count(item);
    give_to(item, n);
    // Measured from the bag, as give_to reports nothing and may drop fewer than n or none at all.
    const int given = before - _bot.crafter().count(item);
    if (given <= 0) {
        end("отдать не вышло");
        return false;
    }
    _bot.log(engine::strf("отдал %s: %s x%d", r.nick.c_str(), item_name(item).c_str(), given));
    if (voice) voice->say_cmd(r.peer, r.nick, r.kind, engine::strf("отдаёшь ему %s, %d шт.", item_name(item).c_str(), given));
    end("");
    rest();
    return true;
}

void BotRequests::give_to(ItemId item, int n) {
    Player* p = _bot.player();
    World* w = _bot.world();
    if (!p || !w || n <= 0 || _bot.crafter().count(item) <= 0) return;
    ItemId kind = item;
    if (item == Vox::LOG || item == Vox::PLANKS || is_wood(item)) {
        const bool logs = std::find(Vox::ALL_LOGS.begin(), Vox::ALL_LOGS.end(), item) != Vox::ALL_LOGS.end();
        const auto& list = logs ? Vox::ALL_LOGS : Vox::ALL_PLANKS;
        // When the exact kind is not in the bag, the first log or plank kind found there goes
        // instead. One call drops a single kind: asked for 6 with 3 of one and 5 of another, it
        // gives 3 if the first is listed earlier.
        if (Contents::count(p->inv.inventory, item) <= 0) {
            kind = -1;
            for (BlockId k : list)
                if (Contents::count(p->inv.inventory, k) > 0) {
                    kind = k;
                    break;
                }
            if (kind < 0) return;
        }
    }
    const int have = Contents::count(p->inv.inventory, kind);
    n = std::min(n, have);
    std::vector<const engine::Node*> before;
    // Notes the nodes present before the drop, so a DropItem not among them afterwards is taken as
    // the gift. The pointers are just compared, not followed.
    for (engine::Node* c : w->children()) before.push_back(c);
    // The hero's drop takes the whole stack: the rest waits outside the bag
    // meanwhile and comes back whether or not the drop found a floor, so a
    // failed drop loses nothing.
    const int rest = have - n;
    // With 20 in the bag and 5 to give, 15 are set aside, the drop takes the 5 left, and the 15 go
    // back.
    if (rest > 0) Contents::take(p->inv.inventory, kind, rest);
    p->drop_item(kind, true);
    if (rest > 0) Contents::add(p->inv.inventory, kind, rest);
    p->inv.refresh_hotbar();
    for (engine::Node* c : w->children())
        if (dynamic_cast<DropItem*>(c) && std::find(before.begin(), before.end(), c) == before.end()) {
            _own_drops.emplace_back(c);
            // Given away: the loot rung leaves it lying.
            _bot.builder().drops().ignore(c);
        }
    // Forgets gifts whose nodes no longer exist, so the list does not grow without end.
    std::erase_if(_own_drops, [](const engine::NodeRef& r) { return !r.get(); });
}

// ---------------------------------------------------------------- following

void BotRequests::do_follow(double delta) {
    // Runs while the bot stands near the asker, turning to face him. It gives way to next() when
    // the request has ended or changed kind, the asker is gone or over 6 m off, or 20 seconds have
    // passed.
    Player* p = _bot.player();
    const auto asker = _cmd ? peer_entry(_cmd->peer) : std::nullopt;
    if (!p || !_cmd || (_cmd->kind != "follow" && _cmd->kind != "protect") || !asker) {
        _bot.next();
        return;
    }
    _bot.body().key(engine::Key::W, false);
    const glm::dvec3 dir = flat(asker->pos - p->position_d(), _bot.body().up());
    if (glm::length(dir) > 1e-6) _bot.body().turn_to(glm::normalize(dir), delta, 4.0);
    _bot.body().pitch_to(0.0, delta);
    if (glm::distance(asker->pos, p->position_d()) > 6.0 || _bot.state_time() > 20.0) _bot.next();
}

// Keeps the bot still and facing the player it is talking with, and returns true while it does.
// The asker of the running request is left out, or the hold would stop the bot from carrying that
// request out.
bool BotRequests::face_hold(double delta) {
    Player* p = _bot.player();
    if (!voice || !p) return false;
    const int peer = voice->hold_peer();
    if (peer < 0 || (_cmd && _cmd->peer == peer)) return false;
    const auto e = peer_entry(peer);
    if (!e || glm::distance(e->pos, p->position_d()) > 14.0) return false;
    // Leaves whatever state the bot was in, except idle, so that state does not go on moving it.
    if (_bot.state != "rest" && _bot.state != "idle") _bot.enter("rest");
    _bot.body().key(engine::Key::W, false);
    const glm::dvec3 dir = flat(e->pos - p->position_d(), _bot.body().up());
    if (glm::length(dir) > 1e-6) _bot.body().turn_to(glm::normalize(dir), delta, 4.0);
    _bot.body().pitch_to(0.0, delta);
    return true;
}

// Foraging: a bot short of food walks over the apples and the food drops
// lying near it, which the hero takes by touch, strikes wild mushrooms with
// the bare hand and hunts chickens with its weapon, then picks up what they
// leave; finding none while hungry it walks 40 to 60 m on in a fresh
// direction and looks again.
#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_food.h"
#include "bot/bot_house.h"
#include "bot/bot_path.h"
#include "bot/bot_threat.h"
#include "creatures/chicken.h"
#include "engine/core/log.h"
#include "items/drop_item.h"
#include "items/food_rules.h"
#include "items/items.h"
#include "engine/physics/character_body.h"
#include "items/natural_pickups.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "creatures/creature_sense.h"
#include "items/hand_strikeable.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "player/hero_hands.h"
#include "player/world_reach.h"
#include "world/world.h"

namespace {

constexpr double DROP_R = 25.0;
// The food points a search is for.
constexpr int FOOD_ENOUGH = 8;
constexpr int FARMER_FOOD_ENOUGH = 4;
constexpr double FOOD_R = 40.0;
// Hungry with nothing near, the bot looks this far before it walks blind.
constexpr double FAR_FOOD_R = 120.0;
// A wood seen this far off at most is walked to for food; the woods walked to
// last are remembered, and one within the food look of them is passed by.
constexpr double WOOD_FOR_FOOD_R = 300.0;
constexpr size_t WOOD_WALKS = 4;
// A search that goes on past the hunger that started it takes the food this near.
constexpr double TRIP_FOOD_R = 20.0;
// A search gathers this much from the food about it before it turns back;
// one that went past the near look gathers it within the near look of the
// place where it found some. A quarry's or a pit's bot stocked up to the
// usual mark and was back for more some ten minutes later, walking 60 to
// 120 m each way for a few pieces every time; and bots that turned back at
// the usual mark carried two to seven food points through the second half
// hour, so that they were out for food again each time the fullness fell
// below 16, four or five times in it, most of them 60 m and more from home.
constexpr int TRIP_STOCK = 16;
// Food worth less than this a pickup (a single wild mushroom, a worm) is
// not walked the whole near look for while stocking: a mushroom of half a
// point 30 m off costs more walking a point than the long way back later.
constexpr double SMALL_FOOD = 1.0;
// Food this near is taken on the way through any work while the bag holds
// less than the stock: an apple (1.6 points) 10 m off is some 5 s of
// walking, a point for every 3 s, where a trip from home to a wood 100 m
// off and back takes a minute for its sixteen points. A single mushroom
// (half a point) only this near.
constexpr double AT_HAND_R = 10.0;
constexpr double AT_HAND_SMALL_R = 4.0;
// Out by a wood or a quarry, far from home, with less than the food a search
// is for: the food about is taken from the wider look of a search under way.
// Bots passed the food of the woods they felled at fullness 16 and more, and
// walked back to the same wood for it, 100 to 250 m from home, once hungry.
constexpr double AWAY_FOOD_R = TRIP_FOOD_R;
// A walk to food at hand is cut short by a foe, the night or a call now and
// then; sought more often than this in a row, the food is out of reach.
constexpr int AT_HAND_TRIES = 3;
constexpr double AT_HAND_REST = 60.0;
constexpr double FORAGE_MAX_T = 14.0;
// A pause in the forage up to this long (a bite, even one that waits out the
// chewing) leaves its clock running.
constexpr double FORAGE_BREAK = 8.0;
constexpr double FORAGE_PAUSE = 40.0;
// An apple hanging higher above the floor than this cannot be walked into.
constexpr double APPLE_REACH_UP = 2.7;
constexpr double CHICKEN_R = 40.0;
constexpr double STRIKE_NEAR = 1.6;
constexpr double AFTER_R = 5.0;  // the drops a kill or a blow leaves are collected this near
// The walk there arrives within 1.6 m; food still farther across, or higher
// above the floor the bot stands on than a step up and the reach the search
// allows, means the walk found no way to it.
constexpr double WALK_MISSED_FLAT = 4.0;
constexpr double WALK_MISSED_UP = APPLE_REACH_UP + 1.2;  // a step up, then the reach
// Walking straight at food that comes no nearer than this along the ground in
// this long, the bot walks into something between (a trunk, a wall, leaves).
constexpr double APPROACH_GAIN = 0.25;
constexpr double APPROACH_STALL_T = 3.0;
constexpr double UNDER_FOOD = 0.8;  // from here an apple is jumped for
constexpr double BELOW_FEET = 0.5;
constexpr double IGNORE_FOR_GOOD = 1.0e18;
// Food back in the place of food given up is the same food.
constexpr double SAME_PLACE = 0.3;
constexpr size_t IGNORED_PLACES = 64;
constexpr int FORAGE_HEADINGS = 16;
// The food about the bot is looked over this often for the places it was
// seen, this far round it (well inside the ground a client has loaded).
constexpr double FOOD_SEEN_EVERY = 2.0;
constexpr double FOOD_SEEN_R = 40.0;
// Short of food but not yet hungry, a place food was seen this near is
// walked to: some 20 s each way, where the same bot hungry later walked
// 150 to 200 m to a wood.
constexpr double SEEN_NEAR_R = 90.0;

glm::dvec3 flat_of(const glm::dvec3& v, const glm::dvec3& up) { return v - up * glm::dot(v, up); }

// A point drawn level with the bot lies inside the rock when the bot is down
// its mine or quarry: the walk there never leaves the pit, and the next search
// looks about the same rock. Such a point is raised onto the generated ground
// of its column; one at or above the ground stays where it was drawn.
glm::dvec3 over_ground(World& world, const glm::dvec3& goal) {
    const double r = glm::length(goal);
    if (!(r > 1e-9)) return goal;
    const glm::dvec3 dir = goal / r;
    const double ground = Geom::layer_radius(world.surface_layer(dir)) + 1.0;
    return r < ground ? dir * ground : goal;
}

}  // namespace

bool Bot::_need_food() const {
    if (_forage_cd > 0.0 || !_p) return false;
    const int p = _food_points();
    const double f = _p->hunger();
    if (_o.role == "farmer" && job == "role") return p < FARMER_FOOD_ENOUGH && f < 14.0;
    return (p < FOOD_ENOUGH && f < 16.0) || f < 11.0;
}

bool Bot::_food_trip_step() {
    if (!_food_trip || !_p) return false;
    // It ends once the bag holds its stock or holds no more, and where no
    // food is near at hand: farther food waits for the next search. Far out,
    // the food about the place the search found some is near at hand.
    engine::Node* food = _food_points() < TRIP_STOCK && _p->inv.bag_room(Items::APPLE) > 0
                             ? (_food_far ? _find_food(FOOD_R, TRIP_FOOD_R) : _find_food(TRIP_FOOD_R))
                             : nullptr;
    if (food && _food_far &&
        glm::distance(static_cast<Pickup*>(food)->object_position(), _food_far_at) >= FOOD_R)
        food = nullptr;
    if (!food) {
        _end_food_trip();
        return false;
    }
    return _go_for_food(food);
}

bool Bot::_food_at_hand_step() {
    // A scouting trip keeps to its legs and its limit: food at hand after
    // food at hand led an explorer three times past the limit of its trip.
    if (!_p || _trip || _now < _at_hand_rest_until) return false;
    if (_food_points() >= TRIP_STOCK || _p->inv.bag_room(Items::APPLE) <= 0) return false;
    const bool away = _builder->has_site() &&
                      glm::distance(_p->position_d(), _builder->home_center()) > BotBuilder::FAR_HOME;
    const double r = away && _food_points() < FOOD_ENOUGH ? AWAY_FOOD_R : AT_HAND_R;
    engine::Node* food = _find_food(r, AT_HAND_SMALL_R);
    if (!food) return false;
    _at_hand_tries = food == _at_hand_last.get() ? _at_hand_tries + 1 : 1;
    _at_hand_last = food;
    if (_at_hand_tries > AT_HAND_TRIES) {
        // Sought again and again and still lying there: the walk or the
        // pickup fails without the forage giving it up (a walk refused or
        // cut short), and every decision would walk at it. The step rests;
        // the food is not given up, since a hungry search may still get to
        // it another way (out of a pit up onto its rim).
        _at_hand_last = engine::NodeRef();
        _at_hand_rest_until = _now + AT_HAND_REST;
        return false;
    }
    return _go_for_food(food);
}

void Bot::_end_food_trip() {
    _food_trip = false;
    _food_far = false;
}

void Bot::_food_far_from(const glm::dvec3& at) {
    // A search that found nothing where it went first and goes on farther
    // gathers where it goes next.
    _food_far = true;
    _food_far_at = at;
}

bool Bot::_go_for_food(engine::Node* food) {
    // Food found: every wood may feed the bot again.
    _wood_walks.clear();
    _food_node = food;
    _food_mob.clear();
    _walker.go_to(static_cast<Pickup*>(food)->object_position(), "forage", 1.6);
    return state == "goto" || state == "forage";
}

void Bot::_each_food(double r, const std::function<void(engine::Node*, const glm::dvec3&, ItemId, double)>& fn,
                     bool zones) {
    if (!_world || !_p) return;
    const glm::dvec3 me = _p->position_d();
    std::erase_if(_ignored_food, [](const engine::NodeRef& n) { return !n.get(); });
    for (engine::Node* n : _world->children()) {
        auto* pick = dynamic_cast<Pickup*>(n);
        if (!pick || pick->picked() || n->is_queued_for_deletion()) continue;
        const auto* drop = dynamic_cast<DropItem*>(n);
        const auto* mushroom = dynamic_cast<Mushroom*>(n);
        const bool apple = dynamic_cast<Apple*>(n) != nullptr;
        // Never a toxic kind: with nothing better in the bag the bot would eat it.
        const bool food = apple || (mushroom && FoodRules::is_edible_mushroom(mushroom->kind)) ||
                          (drop && Items::is_food(drop->item));
        if (!food) continue;
        const glm::dvec3 at = pick->object_position();
        if (glm::distance(at, me) >= r) continue;
        bool ignored = false;
        for (const engine::NodeRef& i : _ignored_food) ignored = ignored || i.get() == n;
        for (const glm::dvec3& g : _ignored_food_at) ignored = ignored || glm::distance(g, at) < SAME_PLACE;
        if (ignored || (zones && in_hot(at))) continue;
        if (apple) {
            // Still in the crown: only one that hangs low enough is taken by walking into it.
            const GridCell s = _pathf->stand_cell(at);
            if (s == BotPath::NO_CELL || glm::dot(at - BotHouse::floor_point(s), _body.up()) > APPLE_REACH_UP)
                continue;
        }
        const ItemId kind = apple ? ItemId(ItemIds::APPLE) : mushroom ? mushroom->kind : drop->item;
        const double worth = apple      ? Items::food_value(ItemIds::APPLE)
                             : mushroom ? Items::food_value(mushroom->kind) * Mushroom::count_at(mushroom->kind, at)
                                        : Items::food_value(drop->item) * drop->count;
        fn(n, at, kind, worth);
    }
}

engine::Node* Bot::_find_food(double r, double small_r) {
    if (!_world || !_p) return nullptr;
    const glm::dvec3 me = _p->position_d();
    const bool starving = _p->hunger() <= BotFood::RAW_BELOW;
    engine::Node* best = nullptr;
    double best_d = r;
    _each_food(r, [&](engine::Node* n, const glm::dvec3& at, ItemId kind, double worth) {
        // Food no ordinary meal takes (raw wild mushrooms, raw meat) is no
        // stock and fills the bot only at real hunger: before that it is
        // taken only close by, however much of it lies there. Bots stocked
        // up on raw mushrooms and went hungry with a bagful of them.
        const double bait_r = BotFood::meal(kind) || starving ? r : std::min(small_r, AT_HAND_SMALL_R);
        const bool drop = dynamic_cast<DropItem*>(n) != nullptr;
        const double reach =
            std::min({drop ? std::min(r, DROP_R) : r, worth < SMALL_FOOD ? small_r : r, bait_r});
        const double d = glm::distance(at, me);
        if (d < reach && d < best_d) {
            best_d = d;
            best = n;
        }
    });
    return best;
}

void Bot::_food_seen_tick(double delta) {
    _food_seen_t -= delta;
    if (_food_seen_t > 0.0 || !_p) return;
    _food_seen_t = FOOD_SEEN_EVERY;
    std::vector<glm::dvec3> seen;
    _each_food(FOOD_SEEN_R, [&](engine::Node*, const glm::dvec3& at, ItemId kind, double worth) {
        if (BotFood::meal(kind) && worth >= SMALL_FOOD) seen.push_back(at);
    }, false);
    _food_seen.look(_p->position_d(), FOOD_SEEN_R, seen);
}

bool Bot::_walk_to_food_seen(double r, const std::function<bool(const glm::dvec3&)>& skip) {
    if (!_p) return false;
    const std::optional<glm::dvec3> at = _food_seen.take_nearest(_p->position_d(), r, skip);
    if (!at) return false;
    _food_far_from(*at);
    _walker.go_to(*at, "", 5.0);
    return true;
}

BotFoe Bot::_nearest_chicken(const glm::dvec3& at, double r) {
    BotFoe best;
    const CreatureSense* sense = _world ? _world->part<CreatureSense>() : nullptr;
    if (!sense) return best;
    double best_d = r;
    sense->each_creature([&](const CreatureTag& c) {
        if (!dynamic_cast<const Chicken*>(&c) || c.creature_dead() || _ignored(c)) return;
        const glm::dvec3 pos = c.creature_position();
        if (in_hot(pos)) return;
        const double d = glm::distance(pos, at);
        if (d < best_d) {
            best_d = d;
            best = BotFoe::of_creature(c);
        }
    });
    return best;
}

bool Bot::_forage_step() {
    if (!_p) return false;
    if (engine::Node* food = _find_food(FOOD_R)) return _go_for_food(food);
    // A ripe potato plant it may dig (bot_garden.cpp).
    if (engine::Node* plant = _ripe_potato(_p->position_d(), 60.0)) {
        _food_node = plant;
        _walker.go_to(static_cast<Pickup*>(plant)->object_position(), "harvest", 1.8);
        return true;
    }
    const double f = _p->hunger();
    // Food seen on an earlier walk and left lying, while it is a short walk
    // off: the bot is short of food but need not be hungry yet. The near
    // look was just made, and no food is there any more. (The food a
    // neighbour put in a chest for it comes first when it is hungry.)
    const glm::dvec3 me = _p->position_d();
    const auto seen_skip = [this, me](const glm::dvec3& at) {
        return glm::distance(at, me) < FOOD_R || in_hot(at) || rad_banned(at);
    };
    if (f < 10.0 && _take_food_from_chests()) return true;
    if (_walk_to_food_seen(SEEN_NEAR_R, seen_skip)) return true;
    // Felling an apple tree brings its apples down (bot_trees.cpp).
    if (_crafter.tool_for(Vox::LOG) >= 0 && _p->inv.bag_room(Items::APPLE) > 0 && _builder->want_apple_tree()) {
        enter("seek_tree");
        return true;
    }
    // Raw meat is eaten only when starving and is no food point: a bot that
    // already carries some would hunt again and again for food it keeps.
    const bool has_raw = _crafter.count(ItemIds::RAW_CHICKEN) > 0 || _crafter.count(ItemIds::RAW_BEEF) > 0;
    if (f < 14.0 && _food_points() < 6 && !has_raw) {
        if (BotFoe chicken = _nearest_chicken(_p->position_d(), CHICKEN_R); chicken.valid()) {
            _foe.clear();
            _food_node = engine::NodeRef();
            _food_mob = chicken;
            _walker.go_to(chicken.position(), "forage", 2.0);
            return true;
        }
    }
    // A bot too weak to fight without a meal heals only from the game's mark
    // for healing up: with nothing to eat, resting the search below it left
    // one at two health for minutes, until the next blow or fall finished it.
    const bool mending = _p->health() <= BotThreat::FIGHT_HP_HUNGRY && f < Vitals::HEAL_FROM && _best_food() < 0;
    if (f < 11.0 || mending) {
        // Food in sight beyond the near look comes before a walk blind: on
        // bare ground the nearest apples and mushrooms often lie 60 to 120 m
        // off, and walks of 40 to 60 m in fresh headings led away from them
        // as often as toward them until the bot starved.
        if (engine::Node* food = _find_food(FAR_FOOD_R)) {
            _food_far_from(static_cast<Pickup*>(food)->object_position());
            return _go_for_food(food);
        }
        // Then food seen farther off on an earlier walk, before a wood
        // that may or may not feed it.
        if (_walk_to_food_seen(WOOD_FOR_FOOD_R, seen_skip)) return true;
        ++_food_miss;
        if (_food_miss % 4 == 1)
            log_once("nofood",
                      engine::strf("ОТЧЁТ: еды рядом не нашёл (сытость %.0f/20, в сумке %d) - иду искать дальше", f,
                                   _food_points()),
                      300.0);
        const glm::dvec3 u = _body.up();
        glm::dvec3 goal = _p->position_d();
        const auto clear = [this](const glm::dvec3& g) { return !in_hot(g) && !rad_banned(g); };
        const auto on_ground = [this](const glm::dvec3& g) { return _world ? over_ground(*_world, g) : g; };
        // Apples fall and mushrooms grow where trees stand on grass: a wood
        // the tree search saw (most often the wood of the last felling) is
        // where food is to be had. A bare site's farmer walked 40 to 60 m in
        // fresh headings about its home, seeing nothing past the loaded
        // ground, while the wood it fetched its logs from lay 150 m off.
        const auto walked = [this](const glm::dvec3& at) {
            for (const glm::dvec3& g : _wood_walks)
                if (glm::distance(g, at) < FOOD_R) return true;
            return false;
        };
        const std::optional<glm::dvec3> wood = _builder->wood_seen(
            _p->position_d(), FOOD_R, WOOD_FOR_FOOD_R, [&](const glm::dvec3& at) { return walked(at) || !clear(at); });
        if (wood) {
            _wood_walks.push_back(*wood);
            if (_wood_walks.size() > WOOD_WALKS) _wood_walks.erase(_wood_walks.begin());
            _builder->allow_apple_trees();
            _food_far_from(*wood);
            _walker.go_to(*wood, "", 5.0);
            return true;
        }
        // A fresh direction, out of every radiation zone and ban if it can be.
        for (int k = 0; k < 8; ++k) {
            const double turn = k < 4 ? _rng.randf_range(-1.2, 1.2) : _rng.randf_range(-M_PI, M_PI);
            glm::dvec3 dir = glm::angleAxis(turn, u) * _p->look().forward();
            dir = glm::normalize(dir - u * glm::dot(dir, u));
            goal = on_ground(_p->position_d() + dir * _rng.randf_range(40.0, 60.0));
            if (clear(goal)) break;
        }
        // Every draw fell in a zone or a ban (the ground about a ruin): the
        // walk to it would be refused and a starving bot would rest until
        // it died. Every heading in turn, the first that is clear.
        for (int k = 0; k < FORAGE_HEADINGS && !clear(goal); ++k) {
            glm::dvec3 dir = glm::angleAxis(2.0 * M_PI * k / FORAGE_HEADINGS, u) * _p->look().forward();
            dir = glm::normalize(dir - u * glm::dot(dir, u));
            goal = on_ground(_p->position_d() + dir * 50.0);
        }
        // Fresh ground may have apple trees again.
        _builder->allow_apple_trees();
        _food_far_from(goal);
        _walker.go_to(goal, "", 5.0);
        return true;
    }
    _end_food_trip();
    _forage_cd = FORAGE_PAUSE;
    return false;
}

double Bot::_forage_clock(engine::Node* food, const BotFoe& bird) {
    // A meal ends in a fresh decision, which finds the same food and enters
    // the forage anew: the clock goes on while the target is the same and the
    // break was no longer than a meal.
    const bool same = food ? _forage_clock_food.get() == food : _forage_clock_bird.same(bird);
    if (!same || _now - _forage_clock_seen > FORAGE_BREAK) {
        _forage_clock_food = food;
        _forage_clock_bird = food ? BotFoe() : bird;
        _forage_clock_from = _now - _state_t;
    }
    _forage_clock_seen = _now;
    return _now - _forage_clock_from;
}

void Bot::_do_forage(double delta) {
    auto* food = static_cast<Pickup*>(_food_node.get());
    const bool have_node = food && !food->picked() && !food->is_queued_for_deletion();
    const bool hunting = !food && _food_mob.valid() && !_food_mob.done();
    if (!have_node && !hunting) {
        // Gone: a blow or a kill leaves its drops where it was.
        _body.release_all();
        _food_node = engine::NodeRef();
        _food_mob.clear();
        _builder->start_collect(_builder->tree_at(), AFTER_R, false);
        return;
    }
    const double t = hunting ? _forage_clock(nullptr, _food_mob) : _forage_clock(food, BotFoe());
    const glm::dvec3 u = _body.up();
    // Food the walk could not reach is not reached by walking straight at it
    // either: it is given up now, as it would be after the whole 14 s. A beach
    // stone keeps its 14 s: stones are few, and one may be the only tool the
    // bot can get.
    bool missed = false;
    if (!hunting && !dynamic_cast<BeachStone*>(food)) {
        const glm::dvec3 at = food->object_position();
        const GridCell st = _ground.stand_now();
        const double gap = glm::length(flat_of(at - _p->position_d(), u));
        const double rise = st == BotPath::NO_CELL ? 0.0 : glm::dot(at - BotHouse::floor_point(st), u);
        // Food in the block under the bot's feet (an apple inside the crown it
        // climbed onto) is not taken by walking into it; a mushroom is struck.
        const bool under_feet = !dynamic_cast<Mushroom*>(food) && gap < UNDER_FOOD && rise < -BELOW_FEET;
        missed = gap > WALK_MISSED_FLAT || rise > WALK_MISSED_UP || under_feet;
        if (_approach_for.get() != food || t < _approach_t || gap < _approach_gap - APPROACH_GAIN) {
            _approach_for = food;
            _approach_gap = gap;
            _approach_t = t;
        }
        const double close = dynamic_cast<Mushroom*>(food) ? STRIKE_NEAR : UNDER_FOOD;
        missed = missed || (gap > close && t - _approach_t > APPROACH_STALL_T);
    } else {
        // A bird up on a ledge the walk found no way onto (the rim of a pit
        // the bot is down in) is not reached by running at the wall below it
        // for the whole 14 s, hunt after hunt. One that keeps its distance
        // while the bot runs is let go after twice the walk's stall.
        const glm::dvec3 at = _food_mob.position();
        const GridCell st = _ground.stand_now();
        const double gap = glm::length(flat_of(at - _p->position_d(), u));
        const double rise = st == BotPath::NO_CELL ? 0.0 : glm::dot(at - BotHouse::floor_point(st), u);
        const bool fresh = _approach_for.get() != nullptr || t <= delta || t < _approach_t;
        if (fresh || gap < _approach_gap - APPROACH_GAIN) {
            _approach_for = engine::NodeRef();
            _approach_gap = gap;
            _approach_t = t;
        }
        missed = rise > WALK_MISSED_UP || (gap > STRIKE_NEAR && t - _approach_t > 2.0 * APPROACH_STALL_T);
    }
    if (t > FORAGE_MAX_T || missed) {
        if (hunting) {
            if (const CreatureTag* c = _food_mob.creature()) _ignore_foes.emplace_back(c->creature_alive(), IGNORE_FOR_GOOD);
        } else {
            _ignored_food.emplace_back(food);
            _ignored_food_at.push_back(food->object_position());
            if (_ignored_food_at.size() > IGNORED_PLACES) _ignored_food_at.erase(_ignored_food_at.begin());
        }
        _food_node = engine::NodeRef();
        _food_mob.clear();
        _body.release_all();
        next();
        return;
    }
    if (hunting) {
        _builder->tree_at() = _food_mob.position();
        const ItemId weapon = _weapon();
        if (weapon >= 0) _crafter.hold(weapon);
        _strike_food(_food_mob.strikeable(), _food_mob.position() + u * 0.2, delta, 8.0, 4.0);
        const glm::dvec3 flat = flat_of(_food_mob.position() - _p->camera_position(), u);
        _body.key(engine::Key::W, glm::length(flat) > STRIKE_NEAR);
        return;
    }
    _builder->tree_at() = food->object_position();
    const glm::dvec3 flat = flat_of(food->object_position() - _p->camera_position(), u);
    if (auto* mushroom = dynamic_cast<Mushroom*>(food)) {
        // Gathered with a blow of the bare hand.
        if (glm::length(flat) > STRIKE_NEAR) {
            _body.turn_to(flat, delta, 6.0);
            _body.key(engine::Key::W, true);
            _body.mouse(false);
            return;
        }
        _body.key(engine::Key::W, false);
        _crafter.hold_hand();
        _strike_food(mushroom, mushroom->object_position(), delta, 6.0, 3.0);
        return;
    }
    // Taken by walking into it.
    _body.turn_to(flat, delta, 6.0);
    _body.key(engine::Key::W, glm::length(flat) > 0.35);
    _body.mouse(false);
    if (glm::length(flat) < 0.8 && _p->body() && _p->body()->is_on_floor()) _body.jump();
}

void Bot::_strike_food(const HandStrikeable* target, const glm::dvec3& aim_at, double delta, double turn_rate,
                       double pitch_rate) {
    const glm::dvec3 up = _body.up();
    const glm::dvec3 to = aim_at - _p->camera_position();
    const glm::dvec3 flat = flat_of(to, up);
    _body.turn_to(flat, delta, turn_rate);
    _body.pitch_to(std::atan2(glm::dot(to, up), glm::length(flat)), delta, pitch_rate);
    // The button is held exactly while the hero's own reach finds this target.
    const HandStrikeable* reach = _p->hands() ? _p->hands()->reach().mob_in_reach() : nullptr;
    _body.mouse(target && reach == target);
}

// Saplings: a bot carrying a sapling plants it by day on open grass around
// its home, clear of trunks, other saplings, houses and radiation, where the
// tree it grows is felled without the walk home, on the side it comes home
// from; failing that (or without a home) on the stump of a tree it felled
// when the stump has room to grow. It plants with the hero's own place
// action from a cell a little way off.
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"
#include "world/trees_part.h"
#include "world/world.h"

namespace {

constexpr double STUMP_FAR = 30.0;
constexpr double STAND_MIN = 1.4, STAND_MAX = 3.6;
constexpr int HOME_TRIES = 60;
constexpr double HOME_R_MIN = 7.0, HOME_R_MAX = 16.0;
constexpr double PLANT_LIMIT = 8.0;
constexpr double PLANT_PRESS = 0.8;
constexpr double PLANT_AIM_DOWN = 0.45;
constexpr int FREE_ABOVE = 5;
constexpr int LOG_AROUND = 3;
constexpr int SAPLING_AROUND = 3;

bool soil(int b) { return b == Vox::GRASS || b == Vox::DIRT; }

}  // namespace

bool Bot::_sap_ground_ok(const GridCell& c) {
    // What a planting cell and a stump share: not given up, no house's, not
    // hot, and the claim and the town let the hero touch it.
    if (_sap_bad.contains(c) || _builder->home_has(c) || _builder->is_protected(c)) return false;
    const glm::dvec3 at = BotGround::cell_centre(c);
    return !in_hot(at) && (!_world || _world->may_touch(at));
}

GridCell Bot::_stump_spot() {
    auto& stumps = _builder->stumps();
    const glm::dvec3 me = _p ? _p->position_d() : glm::dvec3(0.0);
    for (size_t k = 0; k < stumps.size();) {
        const GridCell c = stumps[k];
        const GridCell below{c.face, c.i, c.j, c.y - 1};
        if (_ground.block_at(c) != Vox::AIR || !soil(_ground.block_at(below)) || !_sap_ground_ok(c)) {
            stumps.erase(stumps.begin() + std::ptrdiff_t(k));
            continue;
        }
        bool room = glm::distance(BotGround::cell_centre(c), me) <= STUMP_FAR;
        for (int h = 1; h <= 3 && room; ++h) room = !_ground.solid_at({c.face, c.i, c.j, c.y + h});
        if (room) return c;
        ++k;
    }
    return BotPath::NO_CELL;
}

GridCell Bot::_plant_spot() {
    const HousePlan& plan = !_builder->home().blocks.empty() ? _builder->home() : _builder->plan();
    const int w = plan.w > 0 ? plan.w : 11, d = plan.d > 0 ? plan.d : 9;
    const GridCell& site = _builder->site();
    const TreesPart* trees = _world ? _world->part<TreesPart>() : nullptr;
    const double ci = site.i + w / 2.0, cj = site.j + d / 2.0;
    // Of the cells drawn, the one that costs the least walk on the way home:
    // the bot carries the sapling in from the tree it felled and goes on to
    // the house, and the first cell drawn lay anywhere round it, often on
    // its far side, a walk there and back of up to forty metres a sapling.
    const glm::dvec3 home = _builder->home_center();
    const glm::dvec3 me = _p ? _p->position_d() : home;
    GridCell best = BotPath::NO_CELL;
    double best_walk = 1e18;
    for (int n = 0; n < HOME_TRIES; ++n) {
        const double a = _rng.randf_range(0.0, 2.0 * M_PI);
        const double r = _rng.randf_range(HOME_R_MIN, HOME_R_MAX) + std::max(w, d) / 2.0;
        const int i = int(std::lround(ci + std::cos(a) * r)), j = int(std::lround(cj + std::sin(a) * r));
        for (int y = site.y + 3; y >= site.y - 3; --y) {
            const GridCell c{site.face, i, j, y};
            if (_ground.block_at(c) != Vox::AIR) continue;
            const int below = _ground.block_at({site.face, i, j, y - 1});
            if (!soil(below)) {
                if (Vox::is_solid(BlockId(below))) break;
                continue;
            }
            bool ok = _sap_ground_ok(c);
            for (int h = 1; h <= FREE_ABOVE && ok; ++h) ok = _ground.block_at({c.face, i, j, y + h}) == Vox::AIR;
            for (int di = -LOG_AROUND; di <= LOG_AROUND && ok; ++di)
                for (int dj = -LOG_AROUND; dj <= LOG_AROUND && ok; ++dj)
                    for (int h = 0; h <= 2 && ok; ++h) ok = !Vox::is_log(BlockId(_ground.block_at({c.face, i + di, j + dj, y + h})));
            if (ok && trees)
                for (const TreesPart::SaplingRecord& s : trees->saplings())
                    if (!s.gone && s.cell.face == c.face && std::abs(s.cell.i - i) <= SAPLING_AROUND &&
                        std::abs(s.cell.j - j) <= SAPLING_AROUND)
                        ok = false;
            if (ok) {
                const glm::dvec3 at = BotGround::cell_centre(c);
                const double walk = glm::distance(me, at) + glm::distance(at, home);
                if (walk < best_walk) best_walk = walk, best = c;
            }
            break;
        }
    }
    return best;
}

bool Bot::_plant_step() {
    if (!_p || _crafter.count(ItemIds::SAPLING) <= 0 || _night()) return false;
    // Planted round the home, the sapling would take the bot there now with
    // the trees of its wood trip still standing: it goes home with the logs.
    if (_builder->wood_trip_on()) return false;
    // With a home the fresh ground round it comes first. A tree grown on a
    // stump out in the wood cost the long walk there and home with the logs
    // each time it was felled, where one round the home is felled and laid
    // without it; and a tree grown again on a stump gives its logs but none
    // of the loot a column gives once, the sapling among it, so a grove of
    // stumps dies out where one of fresh columns keeps itself. Only ground
    // round the home with no room left (sand, the town's guard, other
    // homes) sends the sapling to a stump.
    GridCell target = BotPath::NO_CELL;
    if (_builder->has_site() && (!in_colony() || !_builder->home().blocks.empty())) {
        // Beyond the loaded ground its cells read as air, which is no
        // answer on its grass: the sapling goes home with the bot.
        if (_world && !_world->chunk_ready_at(_builder->home_center())) return false;
        target = _plant_spot();
    }
    if (target == BotPath::NO_CELL) target = _stump_spot();
    if (target == BotPath::NO_CELL) return false;
    const glm::dvec3 tc = BotGround::cell_centre(target);
    const glm::dvec3 me = _p->position_d();
    GridCell best = BotPath::NO_CELL;
    double best_d = 1e18;
    for (int dy : {0, -1, 1})
        for (int di = -3; di <= 3; ++di)
            for (int dj = -3; dj <= 3; ++dj) {
                const GridCell s{target.face, target.i + di, target.j + dj, target.y + dy};
                const double off = glm::distance(BotGround::cell_centre(s), tc);
                if (off < STAND_MIN || off > STAND_MAX || !_walker.free_stand(s) || _builder->home_has(s)) continue;
                const double dm = glm::distance(BotGround::cell_centre(s), me);
                if (dm < best_d) best_d = dm, best = s;
            }
    if (best == BotPath::NO_CELL) {
        _sap_bad.insert(target);
        return false;
    }
    _sap_cell = target;
    _walker.go_to(BotGround::cell_centre(best), "plant", 0.6);
    return true;
}

void Bot::_plant_over(bool mark) {
    if (mark) _sap_bad.insert(_sap_cell);
    _sap_cell = BotPath::NO_CELL;
    _body.release_all();
    next();
}

void Bot::_do_plant(double delta) {
    if (_sap_cell == BotPath::NO_CELL) return next();
    const int have = _crafter.count(ItemIds::SAPLING);
    if (_sap_had < 0) _sap_had = have;
    if (have < _sap_had) {
        log("посадил росток - вырастет дерево");
        // A planted cell is done: a stump takes one sapling.
        return _plant_over(true);
    }
    if (have <= 0) return _plant_over(false);
    if (_state_t > PLANT_LIMIT || _ground.block_at(_sap_cell) != Vox::AIR) return _plant_over(true);
    _body.key(engine::Key::W, false);
    if (!_crafter.hold(ItemIds::SAPLING)) return _plant_over(false);
    const glm::dvec3 aim = BotGround::cell_centre(_sap_cell) - glm::normalize(BotGround::cell_centre(_sap_cell)) * PLANT_AIM_DOWN - _p->camera_position();
    if (!_body.turn_aim(aim, delta)) return;
    _body.snap(aim);
    _p->update_target();
    if (!_p->look().target() || _p->look().target()->prev != _sap_cell) return;
    if (_state_t - _sap_press_t < PLANT_PRESS) return;
    _sap_press_t = _state_t;
    _p->place_block();
}

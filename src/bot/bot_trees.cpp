// Wood the way a player gets it: find a tree, stand where the lowest log
// can be struck, hold the button until it breaks (the tree falls and drops
// its logs), and walk over the drops. A lane is cut through leaves when they
// bar the way. The drop collector serves every other job that leaves drops.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_scan.h"
#include "engine/core/log.h"
#include "items/drop_item.h"
#include "items/natural_pickups.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"
#include "world/trees_part.h"
#include "world/world.h"

namespace {

constexpr int MISS_STEP = 12;
constexpr double CHOP_LIMIT = 15.0;
constexpr double CLEAR_LIMIT = 6.0;
constexpr double FELLED_R = 9.0;
constexpr double COLLECT_LIMIT = 30.0;
constexpr double NEAR_DROP = 2.5;
constexpr double NEAR_LIMIT = 5.0;
constexpr double DROP_SCAN = 0.3;
constexpr size_t STUMPS = 12;

constexpr ItemId GOOD_DROPS[] = {Vox::LOG,          ItemIds::APPLE,      ItemIds::STICK,      ItemIds::MUSHROOM,
                                 ItemIds::POTATO,   ItemIds::SAPLING,    Vox::COBBLE,         Vox::SAND,
                                 Vox::DIRT,         ItemIds::RAW_CHICKEN, ItemIds::GRASS_TUFT, Vox::IRON_ORE,
                                 Vox::COPPER_ORE,   Vox::GOLD_ORE};

bool good_drop(int item) { return std::find(std::begin(GOOD_DROPS), std::end(GOOD_DROPS), item) != std::end(GOOD_DROPS); }

}  // namespace

bool BotBuilder::_home_has(const GridCell& c) const {
    for (const PlanBlock& e : _home.blocks)
        if (e.cell == c) return true;
    return false;
}

bool BotBuilder::_is_tree(const GridCell& base) const { return BotScan::is_tree(reader(), base); }

void BotBuilder::_tree_begin() {
    _tree_r = _tree_apple ? APPLE_R : std::min(TREE_R + MISS_STEP * _tree_miss, TREE_R_MAX);
    _tree_rows = -_tree_r;
    _tree_found.clear();
    _tree_base = _b._stand_now();
}

void BotBuilder::_do_seek_tree(double delta) {
    _b.body().key(engine::Key::W, false);
    _b.body().pitch_to(0.1, delta);
    if (_tree_base == NO_CELL) {
        _b._enter("walk");
        return;
    }
    if (_tree_rows > _tree_r) {
        _pick_tree();
        return;
    }
    const TreesPart* trees = _b.world() ? _b.world()->part<TreesPart>() : nullptr;
    const auto apples = [this, trees](const GridCell& t) {
        return !_tree_apple || (trees && trees->is_apple_tree && trees->is_apple_tree(t.face, t.i, t.j));
    };
    const auto keep = [this, &apples](const GridCell& t) {
        return apples(t) && !_bad_trees.contains(t) && !_blk.contains(t) && !_home_has(t) && !_protected(t) &&
               _is_tree(t);
    };
    BotScan::tree_rows(reader(), _tree_base, _tree_r, _tree_rows, TREE_ROWS_PER_FRAME, keep, _tree_found);
    _tree_rows += TREE_ROWS_PER_FRAME;
}

void BotBuilder::_pick_tree() {
    Player* p = _b.player();
    World* w = _b.world();
    if (!p || !w) return;
    const glm::dvec3 me = p->position_d();
    std::stable_sort(_tree_found.begin(), _tree_found.end(), [&me](const GridCell& a, const GridCell& b) {
        return glm::distance(Bot::_ctr(a), me) < glm::distance(Bot::_ctr(b), me);
    });
    _b._mark_furniture();
    const auto read = reader();
    for (size_t k = 0; k < _tree_found.size() && k < size_t(PICK_TREES); ++k) {
        const GridCell t = _tree_found[k];
        if (!w->may_touch(Bot::_ctr(t))) {
            _bad_trees.insert(t);
            continue;
        }
        const auto pick = BotScan::pick_tree(read, {t}, me, _b.body().eye_h(), reach(),
                                             [this](const GridCell& c) { return _b._free_stand(c); });
        if (pick) {
            _tree = t;
            _tree_spot = pick->stand;
            _clear.clear();
            _tree_miss = 0;
            _b._goto(Bot::_ctr(pick->stand), "chop", 0.45);
            return;
        }
        if (_plan_clear(t)) {
            _tree_miss = 0;
            return;
        }
        _bad_trees.insert(t);
    }
    if (_tree_apple) {
        _tree_apple = false;
        _no_apple_until = _b.now() + APPLE_PAUSE;
        _b._log_once("noapple", "яблонь рядом нет");
        _b._next();
        return;
    }
    ++_tree_miss;
    // A wider look from where the bot stands costs a second of frames; a
    // walk 30 to 45 m off costs ten and more, and the way back with the logs.
    if (_tree_r < TREE_R_MAX) {
        const GridCell base = _tree_base;
        _tree_begin();
        _tree_base = base;
        return;
    }
    _b._log(engine::strf("деревьев рядом нет (смотрел на %d м) - иду искать дальше", _tree_r));
    const glm::dvec3 u = _b.body().up();
    const glm::dvec3 dir = glm::angleAxis(_b.rng().randf_range(-1.5, 1.5), u) * p->look().forward();
    _b._goto(me + dir * _b.rng().randf_range(30.0, 45.0), "seek_tree", 4.0);
}

bool BotBuilder::_plan_clear(const GridCell& t) {
    const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : dirs) {
        const GridCell near{t.face, t.i + d[0], t.j + d[1], t.y};
        const GridCell mid{t.face, t.i + 2 * d[0], t.j + 2 * d[1], t.y};
        std::vector<GridCell> leaves;
        bool ok = true;
        for (const GridCell& c : {mid, near}) {
            if (!_b._solid({c.face, c.i, c.j, c.y - 1})) ok = false;
            for (int dy = 0; dy <= 1 && ok; ++dy) {
                const GridCell x{c.face, c.i, c.j, c.y + dy};
                const int id = _b._block(x);
                if (id == Vox::LEAVES) leaves.push_back(x);
                else if (Vox::is_solid(BlockId(id))) ok = false;
            }
            if (!ok) break;
        }
        if (!ok) continue;
        GridCell start = NO_CELL;
        for (int dy : {0, -1, 1}) {
            const GridCell s{t.face, t.i + 3 * d[0], t.j + 3 * d[1], t.y + dy};
            if (_b._free_stand(s)) {
                start = s;
                break;
            }
        }
        if (start == NO_CELL) continue;
        _tree = t;
        _tree_spot = near;
        _clear = leaves;
        _b._goto(Bot::_ctr(start), "clear", 0.45);
        return true;
    }
    return false;
}

void BotBuilder::_do_clear(double delta) {
    Player* p = _b.player();
    if (!p) return;
    _b.body().key(engine::Key::W, false);
    while (!_clear.empty() && _b._block(_clear.front()) != Vox::LEAVES) {
        _clear.erase(_clear.begin());
        _b._state_t = 0.0;
        _b.body().mouse(false);
    }
    if (_clear.empty()) {
        _b.body().mouse(false);
        _b._goto(Bot::_ctr(_tree_spot), "chop", 0.45);
        return;
    }
    const auto aim = BotHouse::aim_hit(reader(), p->camera_position(), _clear.front(), reach());
    if (!aim || _b._state_t > CLEAR_LIMIT) {
        _b.body().mouse(false);
        _bad_trees.insert(_tree);
        _tree = NO_CELL;
        _clear.clear();
        _b._next();
        return;
    }
    if (_b.body().mouse_held()) {
        _b.body().snap(*aim);
        return;
    }
    if (_b.body().turn_aim(*aim, delta)) {
        _b.body().snap(*aim);
        _b.body().mouse(true);
    }
}

void BotBuilder::_do_chop(double delta) {
    Player* p = _b.player();
    if (!p) return;
    _b.body().key(engine::Key::W, false);
    if (_tree == NO_CELL || _b._block(_tree) != Vox::LOG) {
        _b.body().mouse(false);
        if (_tree != NO_CELL) {
            ++_b.stats["trees"];
            _tree_at = Bot::_ctr(_tree);
            _stumps.push_back(_tree);
            if (_stumps.size() > STUMPS) _stumps.erase(_stumps.begin());
            _tree = NO_CELL;
        }
        if (_tree_apple) {
            // Apples keep falling a while after the tree: wait for them.
            _tree_apple = false;
            _b._log("срубил яблоню - собираю яблоки");
            _start_collect(_tree_at, FELLED_R, false, APPLE_COLLECT);
            return;
        }
        _start_collect(_tree_at, FELLED_R, false);
        return;
    }
    if (_b._state_t > CHOP_LIMIT) {
        _b.body().mouse(false);
        _b._log("не срубил дерево за 15 с - бросаю его");
        ++_b.stats["fails"];
        _bad_trees.insert(_tree);
        _tree = NO_CELL;
        _b._next();
        return;
    }
    const ItemId tool = _b._tool_for(Vox::LOG);
    if (tool < 0 || !_b._hold(tool, 7)) {
        _b.body().mouse(false);
        _b._next();
        return;
    }
    const auto aim = BotHouse::aim_hit(reader(), p->camera_position(), _tree, reach());
    if (!aim) {
        _b.body().mouse(false);
        if (_b._state_t > 2.0) {
            _bad_trees.insert(_tree);
            _tree = NO_CELL;
            _b._next();
        }
        return;
    }
    if (_b.body().mouse_held()) {
        _b.body().snap(*aim);
        return;
    }
    if (_b.body().turn_aim(*aim, delta)) {
        _b.body().snap(*aim);
        p->update_target();
        if (p->look().target() && p->look().target()->block == _tree) _b.body().mouse(true);
    }
}

void BotBuilder::_start_collect(const glm::dvec3& centre, double r, bool any, double min_t) {
    _tree_at = centre;
    _collect_min = min_t;
    _collect_r = r;
    _collect_any = any;
    _collect_t = 0.0;
    _drop = nullptr;
    _drop_scan_t = 0.0;
    _b._enter("collect");
}

engine::Node* BotBuilder::_nearest_drop(const glm::dvec3& centre, double r, bool any) const {
    World* w = _b.world();
    Player* p = _b.player();
    if (!w || !p) return nullptr;
    engine::Node* best = nullptr;
    double best_d = r;
    for (engine::Node* n : w->children()) {
        auto* pick = dynamic_cast<Pickup*>(n);
        if (!pick || pick->picked() || _ignored_drops.contains(n)) continue;
        int item = -1;
        if (auto* d = dynamic_cast<DropItem*>(n)) {
            if (!d->visible || (!any && !good_drop(d->item))) continue;
            item = d->item;
        } else if (dynamic_cast<Apple*>(n)) {
            const GridCell s = _b.path_finder().stand_cell(pick->place);
            if (s == NO_CELL || glm::dot(pick->place - BotHouse::floor_point(s), glm::normalize(pick->place)) > 1.0)
                continue;
            item = ItemIds::APPLE;
        } else {
            continue;
        }
        if (p->bag_room(ItemId(item)) <= 0) continue;
        const double d = glm::distance(pick->place, centre);
        if (d < best_d) {
            best_d = d;
            best = n;
        }
    }
    return best;
}

void BotBuilder::_do_collect(double delta) {
    Player* p = _b.player();
    if (!p) return;
    _collect_t += delta;
    if (_b._state_t < 0.8) return;
    if (_collect_t > COLLECT_LIMIT) {
        if (_drop) _ignored_drops.insert(_drop);
        _drop = nullptr;
        _b._next();
        return;
    }
    _drop_scan_t -= delta;
    auto alive = [this](engine::Node* n) {
        if (!n || !_b.world()) return false;
        for (engine::Node* c : _b.world()->children())
            if (c == n) return !static_cast<Pickup*>(n)->picked() && static_cast<Pickup*>(n)->visible;
        return false;
    };
    if (!alive(_drop)) {
        _drop = nullptr;
        if (_drop_scan_t > 0.0) return;
        _drop_scan_t = DROP_SCAN;
        _drop = _nearest_drop(_tree_at, _collect_r, _collect_any);
        _drop_near_t = 0.0;
        if (!_drop) {
            _b.body().release_all();
            if (_collect_t < _collect_min) return;
            _b._next();
            return;
        }
    }
    const glm::dvec3 at = static_cast<Pickup*>(_drop)->place;
    const glm::dvec3 u = _b.body().up();
    const glm::dvec3 off = at - p->position_d();
    const glm::dvec3 flat = off - u * glm::dot(off, u);
    if (glm::length(flat) > NEAR_DROP) {
        _b._goto(at, "collect", 1.2);
        return;
    }
    _drop_near_t += delta;
    if (_drop_near_t > NEAR_LIMIT) {
        _ignored_drops.insert(_drop);
        _drop = nullptr;
        _b.body().release_all();
        return;
    }
    _b.body().turn_to(flat, delta, 6.0);
    _b.body().key(engine::Key::W, glm::length(flat) > 0.2);
    _jump_check_t += delta;
    if (_jump_check_t >= 0.5) {
        _jump_check_t = 0.0;
        if (glm::distance(p->position_d(), _jump_check_pos) < 0.15 && _b.body().jump()) ++_b.stats["jumps"];
        _jump_check_pos = p->position_d();
    }
}

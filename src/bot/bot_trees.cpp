// Wood the way a player gets it: find a tree, stand where the lowest log
// can be struck, hold the button until it breaks (the tree falls and drops
// its logs), and walk over the drops. A lane is cut through leaves when they
// bar the way. The drop collector serves every other job that leaves drops.
#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_scan.h"
#include "engine/core/log.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"
#include "world/trees_part.h"
#include "world/world.h"

namespace {

constexpr double CHOP_LIMIT = 15.0;
constexpr double CLEAR_LIMIT = 6.0;
constexpr double FELLED_R = 9.0;
constexpr size_t STUMPS = 12;
// The hop of a look that found nothing, and how far short of a tree seen
// before it ends: the next look from there reaches the tree.
constexpr double HOP_MIN = 30.0, HOP_MAX = 45.0;
constexpr int HOP_DRAWS = 8;
constexpr double SEEN_LEFT = 40.0;
constexpr double HOP_NOWHERE = 8.0;
// The farthest remembered trunk walked to straight away: one a hop and the
// look after it would reach anyway.
constexpr double SEEN_DIRECT = SEEN_LEFT + HOP_MAX;
// A tree passed over for barred ground is looked at again after this long.
constexpr double BARRED_RECHECK = 60.0;
// Planks sawn from one log.
constexpr int PLANKS_PER_LOG = 4;


}  // namespace

bool BotBuilder::_home_has(const GridCell& c) const {
    for (const PlanBlock& e : _home.blocks)
        if (e.cell == c) return true;
    return false;
}

bool BotBuilder::_is_tree(const GridCell& base) const { return BotScan::is_tree(_reader(), base); }

bool BotBuilder::want_apple_tree() {
    if (_b.now() < _no_apple_until) return false;
    _tree_apple = true;
    return true;
}

void BotBuilder::_tree_begin() {
    _trip_look = false;
    _trees.begin(_b.ground().stand_now(), _tree_apple);
}

void BotBuilder::_do_seek_tree(double delta) {
    _b.body().key(engine::Key::W, false);
    _b.body().pitch_to(0.1, delta);
    if (_trees.base() == NO_CELL) {
        _b.enter("walk");
        return;
    }
    if (_trees.scanned()) {
        // A wood trip's look takes only a tree its trip would; with none the
        // logs go home.
        if (std::exchange(_trip_look, false)) {
            if (!_wood_trip_next()) _b.next();
            return;
        }
        _pick_tree();
        return;
    }
    _trees.scan(_reader(), _tree_keep(_tree_apple));
}

std::function<bool(const GridCell&)> BotBuilder::_tree_keep(bool apple) const {
    const World* w = _b.world();
    const TreesPart* trees = w ? w->part<TreesPart>() : nullptr;
    // A trunk the hero may not touch (the spawn town, a claim) is not found
    // at all: given up only once picked, a dozen of them nearer than the
    // first it may fell would end the look with none, and the trees behind
    // them were never looked at.
    return [this, w, trees, apple](const GridCell& t) {
        if (apple && !(trees && trees->is_apple_tree(t.face, t.i, t.j))) return false;
        return !_bad_trees.contains(t) && !_blk.contains(t) && !_home_has(t) && !_protected(t) && _is_tree(t) &&
               (!w || w->may_touch(BotGround::cell_centre(t))) && _tree_open(t);
    };
}

void BotBuilder::_pick_tree() {
    Player* p = _b.player();
    World* w = _b.world();
    if (!p || !w) return;
    const glm::dvec3 me = p->position_d();
    const std::vector<GridCell>& found = _trees.nearest_first(me);
    _b.walker().mark_furniture();
    for (size_t k = 0; k < found.size() && k < size_t(PICK_TREES); ++k) {
        const GridCell t = found[k];
        if (!w->may_touch(BotGround::cell_centre(t))) {
            _bad_trees.insert(t);
            continue;
        }
        if (_go_fell(t, me)) return;
        if (_plan_clear(t)) {
            _trees.hit();
            _seen_hop = false;
            return;
        }
        // Every way to fell it lies in a guard's ground (or flames): passed
        // over while that lasts, not given up, so it is felled once the wreck
        // burns down.
        if (_fell_barred(t, me)) {
            _trees_barred[t] = _b.now() + BARRED_RECHECK;
            continue;
        }
        _bad_trees.insert(t);
    }
    if (_tree_apple) {
        // The apple look keeps to its own radius and remembers nothing, so it
        // said there was no apple tree while one that a wider wood look had
        // seen stood a little farther off; that one is walked to and felled.
        const TreesPart* trees = w->part<TreesPart>();
        const auto apple_seen = [this, trees](const GridCell& t) {
            return trees && trees->is_apple_tree(t.face, t.i, t.j) && _seen_tree(t);
        };
        if (const std::optional<GridCell> seen = _trees.nearest_seen(me, apple_seen)) {
            const glm::dvec3 at = BotGround::cell_centre(*seen);
            if (glm::distance(at, me) <= SEEN_DIRECT && w->chunk_ready_at(at) && w->may_touch(at) && _go_fell(*seen, me))
                return;
        }
        _tree_apple = false;
        _no_apple_until = _b.now() + APPLE_PAUSE;
        _b.log_once("noapple", "яблонь рядом нет");
        _b.next();
        return;
    }
    _trees.miss();
    // A wider look from where the bot stands costs a second of frames; a
    // walk 30 to 45 m off costs ten and more, and the way back with the logs.
    if (_trees.radius() < TreeSearch::R_MAX) {
        _trees.widen(_tree_apple);
        return;
    }
    _b.log(engine::strf("деревьев рядом нет (смотрел на %d м) - иду искать дальше", _trees.radius()));
    const glm::dvec3 u = _b.body().up();
    // A tree seen from elsewhere (the wood of the last felling, most often)
    // is the way to go; only a bot that has seen none draws a heading.
    const bool went_nowhere = _seen_hop && glm::distance(me, _seen_hop_from) < HOP_NOWHERE;
    _seen_hop = false;
    const std::optional<GridCell> seen =
        went_nowhere ? std::nullopt : _trees.nearest_seen(me, [this](const GridCell& t) { return _seen_tree(t); });
    if (seen) {
        // A trunk whose ground is loaded and near enough is walked to itself:
        // a hop would stop short of it only to look again and take whichever
        // tree stands nearest the hop's end, farther from home with the logs.
        const glm::dvec3 at = BotGround::cell_centre(*seen);
        if (glm::distance(at, me) <= SEEN_DIRECT && w->chunk_ready_at(at) && w->may_touch(at) && _go_fell(*seen, me))
            return;
        const glm::dvec3 off = at - me;
        const glm::dvec3 flat = off - u * glm::dot(off, u);
        if (glm::length(flat) > 1e-6) {
            const double hop = std::clamp(glm::length(flat) - SEEN_LEFT, HOP_MIN, HOP_MAX);
            const glm::dvec3 end = me + glm::normalize(flat) * hop;
            if (_b.walk_barred(end, "seek_tree").empty()) {
                _seen_hop = true;
                _seen_hop_from = me;
                _b.walker().go_to(end, "seek_tree", 4.0);
                return;
            }
        }
    }
    // A hop that would end in a guard's ground (or flames) is drawn again:
    // its walk was refused and the bot rested where it stood.
    // The first draws keep ahead; the later ones may turn the bot about.
    glm::dvec3 end = me;
    for (int k = 0; k < HOP_DRAWS; ++k) {
        const double turn = k < HOP_DRAWS / 2 ? 1.5 : 3.14;
        const glm::dvec3 dir = glm::angleAxis(_b.rng().randf_range(-turn, turn), u) * p->look().forward();
        end = me + dir * _b.rng().randf_range(HOP_MIN, HOP_MAX);
        if (_b.walk_barred(end, "seek_tree").empty()) break;
    }
    _b.walker().go_to(end, "seek_tree", 4.0);
}

bool BotBuilder::_go_fell(const GridCell& trunk, const glm::dvec3& me) {
    const auto pick = BotScan::pick_tree(_reader(), {trunk}, me, _b.body().eye_h(), _reach(),
                                         [this](const GridCell& c) {
                                             return _b.walker().free_stand(c) &&
                                                    _b.walk_barred(BotGround::cell_centre(c), "chop").empty();
                                         });
    if (!pick) return false;
    _tree = trunk;
    _tree_spot = pick->stand;
    _clear.clear();
    _trees.hit();
    _seen_hop = false;
    _b.walker().go_to(BotGround::cell_centre(pick->stand), "chop", 0.45);
    return true;
}

std::optional<double> BotBuilder::_wood_trip_reach() const {
    const Player* p = _b.player();
    if (!p || _site == NO_CELL || _tree_apple || _b.now() - _felled_at > WOOD_TRIP_GAP) return std::nullopt;
    const double out = glm::distance(p->position_d(), _home_center());
    if (out <= FAR_HOME) return std::nullopt;
    const std::map<int, int> need = _need_counts(_missing());
    const auto of = [&need](int block) { return need.contains(block) ? need.at(block) : 0; };
    const int lacking = of(Vox::LOG) + (of(Vox::PLANKS) + PLANKS_PER_LOG - 1) / PLANKS_PER_LOG;
    const int carried = _b.crafter().count(Vox::LOG) + _b.crafter().count(Vox::PLANKS) / PLANKS_PER_LOG;
    if (!SiteWood::trip_wants_more(lacking, carried, out) || p->inv.bag_room(Vox::LOG) <= 0) return std::nullopt;
    // Farther out only by half a step: a row of trees leading away would
    // take the bot on from one to the next with the house behind it.
    return SiteWood::trip_next(out);
}

std::optional<GridCell> BotBuilder::_wood_trip_tree() const {
    const Player* p = _b.player();
    const World* w = _b.world();
    const std::optional<double> reach = _wood_trip_reach();
    if (!p || !w || !reach) return std::nullopt;
    const glm::dvec3 me = p->position_d();
    const glm::dvec3 home = _home_center();
    const double out = glm::distance(me, home);
    return _trees.nearest_seen(me, [&](const GridCell& t) {
        const glm::dvec3 at = BotGround::cell_centre(t);
        return glm::distance(at, me) <= *reach &&
               glm::distance(at, home) <= out + SiteWood::TRIP_NEXT / 2.0 && w->chunk_ready_at(at) &&
               w->may_touch(at) && _seen_tree(t);
    });
}

bool BotBuilder::_wood_trip_next() {
    const std::optional<GridCell> next = _wood_trip_tree();
    const Player* p = _b.player();
    if (!next || !p || !_go_fell(*next, p->position_d())) return false;
    _b.log_once("woodtrip", "рядом ещё дерево - срублю и его, потом домой", 60.0);
    return true;
}

bool BotBuilder::_trip_look_due() const {
    return _trip_look_at < _felled_at && _wood_trip_reach().has_value();
}

bool BotBuilder::_trip_look_begin() {
    if (!_trip_look_due()) return false;
    const std::optional<double> reach = _wood_trip_reach();
    _trip_look_at = _b.now();
    _b.enter("seek_tree");
    _trees.look(_b.ground().stand_now(), int(std::ceil(*reach)) + 1);
    _trip_look = true;
    return true;
}

std::optional<glm::dvec3> BotBuilder::wood_seen(const glm::dvec3& me, double beyond, double within,
                                                const std::function<bool(const glm::dvec3&)>& skip) const {
    const std::optional<GridCell> t = _trees.nearest_seen(me, [&](const GridCell& c) {
        const glm::dvec3 at = BotGround::cell_centre(c);
        const double d = glm::distance(at, me);
        return d > beyond && d <= within && !skip(at) && _seen_tree(c);
    });
    if (!t) return std::nullopt;
    return BotGround::cell_centre(*t);
}

bool BotBuilder::_tree_open(const GridCell& t) const {
    // A trunk in ground a walk keeps out of (a crashed shuttle's guard, its
    // flames) is passed over while that lasts, not given up: picked, its
    // walk was refused, the bot rested and the next look picked it again,
    // for the ten minutes the wreck lay there. So is a trunk outside it
    // whose every stand lies within, until it is looked at again.
    if (const auto it = _trees_barred.find(t); it != _trees_barred.end() && _b.now() < it->second) return false;
    return _b.walk_barred(BotGround::cell_centre(t), "chop").empty();
}

bool BotBuilder::_fell_barred(const GridCell& trunk, const glm::dvec3& me) const {
    const auto pick = BotScan::pick_tree(_reader(), {trunk}, me, _b.body().eye_h(), _reach(),
                                         [this](const GridCell& c) { return _b.walker().free_stand(c); });
    return pick.has_value() || _clear_lane(trunk, false).has_value();
}

bool BotBuilder::_seen_tree(const GridCell& t) const {
    if (_bad_trees.contains(t) || _protected(t) || !_tree_open(t)) return false;
    // Out of the loaded ground it is taken on trust; in it, it must still stand.
    const World* w = _b.world();
    if (!w || !w->chunk_ready_at(BotGround::cell_centre(t))) return true;
    return _b.ground().block_at(t) == Vox::LOG && _is_tree(t);
}

std::optional<BotBuilder::ClearLane> BotBuilder::_clear_lane(const GridCell& t, bool open) const {
    const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const auto barred = [this, open](const GridCell& c) {
        return open && !_b.walk_barred(BotGround::cell_centre(c), "chop").empty();
    };
    for (const auto& d : dirs) {
        const GridCell near{t.face, t.i + d[0], t.j + d[1], t.y};
        const GridCell mid{t.face, t.i + 2 * d[0], t.j + 2 * d[1], t.y};
        if (barred(near)) continue;
        std::vector<GridCell> leaves;
        bool ok = true;
        for (const GridCell& c : {mid, near}) {
            if (!_b.ground().solid_at({c.face, c.i, c.j, c.y - 1})) ok = false;
            for (int dy = 0; dy <= 1 && ok; ++dy) {
                const GridCell x{c.face, c.i, c.j, c.y + dy};
                const int id = _b.ground().block_at(x);
                if (id == Vox::LEAVES) leaves.push_back(x);
                else if (Vox::is_solid(BlockId(id))) ok = false;
            }
            if (!ok) break;
        }
        if (!ok) continue;
        for (int dy : {0, -1, 1}) {
            const GridCell s{t.face, t.i + 3 * d[0], t.j + 3 * d[1], t.y + dy};
            if (_b.walker().free_stand(s) && !barred(s)) return ClearLane{near, s, std::move(leaves)};
        }
    }
    return std::nullopt;
}

bool BotBuilder::_plan_clear(const GridCell& t) {
    std::optional<ClearLane> lane = _clear_lane(t, true);
    if (!lane) return false;
    _tree = t;
    _tree_spot = lane->near;
    _clear = std::move(lane->leaves);
    _b.walker().go_to(BotGround::cell_centre(lane->start), "clear", 0.45);
    return true;
}

void BotBuilder::_do_clear(double delta) {
    Player* p = _b.player();
    if (!p) return;
    _b.body().key(engine::Key::W, false);
    while (!_clear.empty() && _b.ground().block_at(_clear.front()) != Vox::LEAVES) {
        _clear.erase(_clear.begin());
        _b.reset_state_time();
        _b.body().mouse(false);
    }
    if (_clear.empty()) {
        _b.body().mouse(false);
        _b.walker().go_to(BotGround::cell_centre(_tree_spot), "chop", 0.45);
        return;
    }
    const auto aim = BotHouse::aim_hit(_reader(), p->camera_position(), _clear.front(), _reach());
    if (!aim || _b.state_time() > CLEAR_LIMIT) {
        _b.body().mouse(false);
        _clear.clear();
        _give_tree_up();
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

void BotBuilder::_give_tree_up() {
    _bad_trees.insert(_tree);
    _tree = NO_CELL;
    // Out in the wood the next tree is sought from where the bot stands: the
    // ladder would walk it home first without a log, only to send it back.
    const Player* p = _b.player();
    if (!_tree_apple && p && _site != NO_CELL && glm::distance(p->position_d(), _home_center()) > FAR_HOME) {
        _b.enter("seek_tree");
        return;
    }
    _b.next();
}

void BotBuilder::_do_chop(double delta) {
    Player* p = _b.player();
    if (!p) return;
    _b.body().key(engine::Key::W, false);
    if (_tree == NO_CELL || _b.ground().block_at(_tree) != Vox::LOG) {
        _b.body().mouse(false);
        if (_tree != NO_CELL) {
            ++_b.stats["trees"];
            _felled_at = _b.now();
            _tree_at = BotGround::cell_centre(_tree);
            _stumps.push_back(_tree);
            if (_stumps.size() > STUMPS) _stumps.erase(_stumps.begin());
            _trees.forget(_tree);
            _tree = NO_CELL;
        }
        if (_tree_apple) {
            // Apples keep falling a while after the tree: wait for them.
            _tree_apple = false;
            _b.log("срубил яблоню - собираю яблоки");
            _start_collect(_tree_at, FELLED_R, false, APPLE_COLLECT);
            return;
        }
        _start_collect(_tree_at, FELLED_R, false);
        return;
    }
    if (_b.state_time() > CHOP_LIMIT) {
        _b.body().mouse(false);
        _b.log("не срубил дерево за 15 с - бросаю его");
        ++_b.stats["fails"];
        _give_tree_up();
        return;
    }
    const ItemId tool = _b.crafter().tool_for(Vox::LOG);
    if (tool < 0 || !_b.crafter().hold(tool, 7)) {
        _b.body().mouse(false);
        _b.next();
        return;
    }
    const auto aim = BotHouse::aim_hit(_reader(), p->camera_position(), _tree, _reach());
    if (!aim) {
        _b.body().mouse(false);
        if (_b.state_time() > 2.0) {
            _give_tree_up();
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
    _drops.start(centre, r, any, min_t);
    _b.enter("collect");
}


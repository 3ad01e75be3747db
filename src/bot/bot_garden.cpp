// The garden of the house plan's beds and the potato plants about: which
// plants the bot may dig (wild ones, its own, anyone's when starving, never
// behind a claim closed to it), the state "harvest" that digs one up with
// the hero's own blow, and the planting and tilling of the beds.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "items/potato_plant.h"
#include "net/net.h"
#include "planet/vox.h"
#include "items/hand_prop.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "player/world_reach.h"
#include "world/world.h"

namespace {

// Measured from the centre of the cell above the soil, where a plant's place is expected, not from
// the soil block itself.
constexpr double PLANT_NEAR = 0.8;
constexpr double HARVEST_MAX_T = 10.0;
constexpr double FOREIGN_IGNORE_R = 10.0;
constexpr double HARVEST_REACH = 2.6;
constexpr double DROPS_R = 4.0;
constexpr double STARVING = 10.0;

// A plant queued for deletion can still be listed among the world's children, so it is treated as
// already gone.
PotatoPlant* plant_of(engine::Node* n) {
    auto* p = dynamic_cast<PotatoPlant*>(n);
    return p && !p->is_queued_for_deletion() ? p : nullptr;
}

}  // namespace

bool Bot::_food_ignored(const engine::Node* n) const {
    for (const engine::NodeRef& r : _ignored_food)
        if (r.get() == n) return true;
    return false;
}

// Takes the cell the plant stands in, not the bed under it: callers holding a bed pass the cell at
// y + 1.
engine::Node* Bot::plant_at(const GridCell& cell) const {
    if (!_world) return nullptr;
    const glm::dvec3 c = BotGround::cell_centre(cell);
    for (engine::Node* n : _world->children())
        if (PotatoPlant* p = plant_of(n); p && glm::distance(p->place, c) <= PLANT_NEAR) return p;
    return nullptr;
}

bool Bot::_my_plant(const engine::Node& node) const {
    const auto* plant = dynamic_cast<const PotatoPlant*>(&node);
    if (!plant || !_builder->has_site()) return false;
    for (const GridCell& t : _builder->home().till)
        if (glm::distance(plant->place, BotGround::cell_centre({t.face, t.i, t.j, t.y + 1})) <= PLANT_NEAR) return true;
    return false;
}

// Own plants are exempt before the claim is looked up, and offline nothing is locked. Owner 0
// means that no claim covers the place.
bool Bot::_plant_locked(const engine::Node& node) const {
    const auto* plant = dynamic_cast<const PotatoPlant*>(&node);
    if (!plant || !online() || !_world || _my_plant(node)) return false;
    const int64_t owner = _world->claim_owner_at(plant->place);
    return owner != 0 && !_links.net->may_use_of(owner);
}

// Picks the nearest ripe plant strictly closer than r. best_d starts at r and shrinks with each
// find: with r = 60 and plants at 40, 50 and 25, the 40 is taken, the 50 skipped and the 25
// returned.
engine::Node* Bot::_ripe_potato(const glm::dvec3& at, double r) const {
    if (!_world || !_p) return nullptr;
    // Both conditions are needed: a hungry bot with food still in hand leaves other people's
    // plants alone.
    const bool starving = _p->hunger() < STARVING && _food_points() <= 0;
    PotatoPlant* best = nullptr;
    double best_d = r;
    for (engine::Node* n : _world->children()) {
        PotatoPlant* p = plant_of(n);
        if (!p || !p->ripe() || _food_ignored(p)) continue;
        if (!p->wild && !starving && !_my_plant(*p)) continue;
        const double d = glm::distance(p->place, at);
        // The distance is compared first, so the claim is looked up only for a plant that would
        // become the new best.
        if (d >= best_d || _plant_locked(*p)) continue;
        best_d = d;
        best = p;
    }
    return best;
}

void Bot::_ignore_plants_near(const glm::dvec3& at, double r) {
    if (!_world) return;
    for (engine::Node* n : _world->children())
        if (PotatoPlant* p = plant_of(n);
            p && !_my_plant(*p) && !_food_ignored(p) && glm::distance(p->place, at) <= r)
            _ignored_food.emplace_back(p);
}

// Runs repeatedly while the state lasts: give up on timeout, walk into reach, then aim and strike.
// Success is noticed on a later call, when the plant no longer exists.
void Bot::_do_harvest(double delta) {
    BotBuilder& b = *_builder;
    PotatoPlant* plant = plant_of(_food_node.get());
    if (!plant) {
        _body.mouse(false);
        _food_node = engine::NodeRef();
        // The plant can no longer be asked where it stood, so the drops are collected around the
        // position that an earlier call stored in tree_at().
        b.start_collect(b.tree_at(), DROPS_R, false);
        return;
    }
    if (_state_t > HARVEST_MAX_T) {
        // The plant that timed out is ignored even if it is the bot's own. Its neighbours are
        // ignored only when it is foreign, otherwise the bot would try the next plant of the same
        // patch for another ten seconds.
        _ignored_food.emplace_back(plant);
        if (!_my_plant(*plant)) _ignore_plants_near(plant->place, FOREIGN_IGNORE_R);
        _body.mouse(false);
        _food_node = engine::NodeRef();
        next();
        return;
    }
    b.tree_at() = plant->place;
    const glm::dvec3 up = _body.up();
    const glm::dvec3 to = plant->place + up * 0.35 - _p->camera_position();
    // Removing the part along up leaves the horizontal offset, so the height of the camera above
    // the plant does not count against the reach.
    const glm::dvec3 flat = to - up * glm::dot(to, up);
    if (glm::length(flat) > HARVEST_REACH) {
        _body.mouse(false);
        _body.turn_to(flat, delta, 6.0);
        _body.key(engine::Key::W, true);
        return;
    }
    _body.key(engine::Key::W, false);
    // A shovel digs three potatoes out of a ripe plant, a hand two.
    if (_crafter.count(Items::SHOVEL_IRON) <= 0 || !_crafter.hold(Items::SHOVEL_IRON)) _crafter.hold_hand();
    const bool aimed = _body.turn_aim(to, delta);
    const HandProp* target = _p->hands() ? _p->hands()->reach().pod_in_reach() : nullptr;
    // The button is held only while the reach reports this very plant, so that nothing standing in
    // front of it gets struck.
    _body.mouse(aimed && target == static_cast<const HandProp*>(plant));
}

// ---------------------------------------------------------------- the beds

std::vector<GridCell> Bot::_garden_beds() const {
    if (!_builder->has_site()) return {};
    return _builder->home().till;
}

// Ignored plants are left out, but hunger and claims are not considered here, unlike in
// _ripe_potato.
engine::Node* Bot::_ripe_potato_at(const GridCell& cell) const {
    auto* p = dynamic_cast<PotatoPlant*>(plant_at(cell));
    return p && p->ripe() && !_food_ignored(p) ? p : nullptr;
}

// Starts at most one job per call and returns true if something was started. Planting goes before
// tilling, and a later call takes the next bed.
bool Bot::_garden_plant_step(const std::vector<GridCell>& beds, bool farmer) {
    BotBuilder& b = *_builder;
    std::vector<GridCell> empty, to_till;
    for (const GridCell& bed : beds) {
        if (b.held_back(bed)) continue;
        const GridCell above{bed.face, bed.i, bed.j, bed.y + 1};
        // Plants are nodes rather than blocks, so a planted bed still has air above it and needs
        // the second test.
        if (_ground.block_at(above) != Vox::AIR || plant_at(above)) continue;
        const int blk = _ground.block_at(bed);
        if (blk == Vox::FARMLAND) empty.push_back(bed);
        else if (blk == Vox::GRASS || blk == Vox::DIRT) to_till.push_back(bed);
    }
    if (empty.empty() && to_till.empty()) return false;
    // This comes before tilling as well: without a potato to plant, no new soil is prepared.
    if (_crafter.count(Items::POTATO) <= 0) {
        // Seed from a ripe plant about: the farmer looks farther.
        engine::Node* wild = _ripe_potato(_p->position_d(), farmer ? 150.0 : 60.0);
        if (!wild) return false;
        // _do_harvest reads its target from _food_node, so it is set before the walk that leads to
        // that state.
        _food_node = wild;
        _walker.go_to(static_cast<PotatoPlant*>(wild)->place, "harvest", 1.8);
        return true;
    }
    // A hungry bot eats its last potatoes rather than planting them.
    if (!farmer && _p->hunger() < 12.0 && _food_points() < 4) return false;
    auto start = [&](const std::string& kind, ItemId item, const GridCell& cell) {
        UseJob job;
        job.kind = kind;
        job.item = item;
        job.cell = cell;
        b.start_use(job);
    };
    if (!empty.empty()) {
        start("plant", Items::POTATO, empty.front());
        return true;
    }
    if (_crafter.count(Items::HOE) <= 0) {
        // Remembered so that the shortage branch can tell whether lack_material() really changed
        // anything: its true counts only if _serial moved too.
        const int serial = _serial;
        const int res = _crafter.craft_item(Items::HOE);
        if (res == 1) return true;
        if (res == 2) return b.lack_material() && _serial != serial;
        if (res == 3) return false;
        // Reached when the result is none of 1, 2 or 3: the hoe is ready and tilling starts in the
        // same call.
        log("сделал тяпку");
    }
    // to_till cannot be empty here: both lists empty returned early, and a non-empty list of
    // tilled beds returned after planting.
    start("till", Items::HOE, to_till.front());
    return true;
}

// Loading the furnace: standing by a furnace, the bot queues smelting jobs
// with the hero's own craft operation, up to eight at a time: glass from
// sand while the house (or the rocket's pad) wants glass, bricks from dirt,
// ingots from the ore it dug, and for a rocket under way iron from the
// metal fragments beyond those kept for the pad.
#include <algorithm>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/furnace_guard.h"
#include "bot/furnace_wait.h"
#include "bot/ore_rules.h"
#include "bot/pane_share.h"
#include "bot/pick_rules.h"
#include "bot/rocket_rules.h"
#include "engine/core/log.h"
#include "items/craft_rules.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "world/world.h"

namespace {

constexpr int LOADS_MAX = 8;
constexpr double FURNACE_NEAR = 18.0;
constexpr double WAIT_WINDOW = 400.0;
constexpr double WAIT_MAX = 180.0;

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

void BotBuilder::_do_smelt(double) {
    Player* p = _b.player();
    if (!p) return;
    _b.body().key(engine::Key::W, false);
    if (!p->inv.stations_near().furnace) {
        auto* f = static_cast<PlacedProp*>(_b.crafter().station_node("furnace"));
        const double d = f ? glm::distance(f->position, p->position_d()) : -1.0;
        _b.log_once("nofurnace", engine::strf("ОТЧЁТ: не подойти к печи (%.1f м)", d));
        ++_smelt_fail;
        _smelt_fail_at = _b.now();
        _b.next();
        return;
    }
    _smelt_fail = 0;
    // The output of the furnace the bot stands at.
    auto* at = static_cast<PlacedProp*>(_b.crafter().station_near("furnace", p->position_d()));
    if (at) p->inv.take_station_output(at);
    // The yard's furnace smelts bricks, and panes once the bricks are all
    // made or smelting; the ingots are the house furnace's alone.
    const bool yard = at && at == _yard_furnace();
    // The wants are read once, with the furnace's own jobs counted off;
    // each job queued here is counted off them below.
    const OreRules::Work work = _ore_work();
    const Bot::PadNeeds needs = work.rocket_busy ? _b.pad_needs() : Bot::PadNeeds{};
    const int bricks = _b.fitout().brick_wanted();
    const bool held = bricks > 0 && (yard || _bricks_hold(at));
    const int glass = held ? (_panes_while_idle(at) ? std::min(_glass_wanted(), IDLE_PANES) : 0)
                           : _glass_here(at, _glass_wanted());
    const int iron = yard ? 0 : needs.iron_short;
    const int keep = needs.frag_keep;
    const auto carried = [this](ItemId item) { return _b.crafter().count(item); };
    // The jackhammer's ingots, read with the output just taken.
    const PickRules::Stock pick = _pick_stock();
    const bool long_dig = _long_dig();
    const std::vector<GridCell>& missing = _missing();
    const bool windows = _windows_left(missing), late = _panes_late(missing);
    const int pick_iron = long_dig && !yard ? PickRules::iron_to_smelt(pick) : 0;
    const int pick_copper = long_dig && !yard ? PickRules::copper_to_smelt(pick) : 0;
    int queued = 0, glass_queued = 0, brick_queued = 0, iron_queued = 0, ore_iron = 0, ore_copper = 0;
    for (int n = 0; n < LOADS_MAX; ++n) {
        const OreRules::Wants wants{glass - glass_queued, bricks - brick_queued, keep,       iron - iron_queued,
                                    pick_iron - ore_iron,  pick_copper - ore_copper, windows, late};
        const std::optional<OreRules::Job> job = OreRules::smelt_choice(work, carried, wants);
        if (!job || (yard && job->out != Vox::BRICK && job->out != Vox::GLASS)) break;
        // A job burns whole fuel items: a log (five points) burned for a
        // pane's one point smelts one pane, the same log cut into planks
        // smelts four. Planks are cut before a log would burn.
        if (_b.crafter().count(ItemIds::STICK) + _b.crafter().count(Vox::PLANKS) <= 0 &&
            _b.crafter().count(Vox::LOG) > 0) {
            const int k = _b.crafter().recipe(Vox::PLANKS, Vox::LOG);
            if (k >= 0) p->inv.try_craft(k);
        }
        if (CraftRules::fuel_available(p->inv.inventory) < 1) break;
        const int k = _b.crafter().recipe(job->out, job->in);
        if (k < 0) break;
        const std::string name(Items::name_of(job->out));
        if (!Items::recipe_unlocked(k, p->inv.craft_state())) {
            const int serial = _b.serial();
            const int res = _b.crafter().unlock_for(job->out);
            if (res == 0) {
                _b.log(engine::strf("сделал печь у верстака - открылась плавка «%s»", name.c_str()));
                if (!Items::recipe_unlocked(k, p->inv.craft_state())) break;
            } else {
                if (_b.serial() != serial) return;
                if (res == 2 && _lack_material() && _b.serial() != serial) return;
                _b.log_once("smeltlocked" + std::to_string(job->out),
                             engine::strf("ОТЧЁТ: плавка «%s» закрыта: %s", name.c_str(),
                                          joined(Items::recipe_missing(k, p->inv.craft_state())).c_str()),
                             600.0);
                break;
            }
        }
        // A refused job ends the loading: the same request would be refused again.
        if (!p->inv.try_craft(k)) break;
        ++queued;
        const int made = Items::recipe(k)->count;
        if (job->out == Vox::GLASS) glass_queued += made;
        if (job->out == Vox::BRICK) brick_queued += made;
        // Ore carried was counted as iron already; fragments become iron only here.
        if (job->in == ItemIds::METAL_FRAGMENT) iron_queued += made;
        if (job->in == Vox::IRON_ORE) ore_iron += made;
        if (job->in == Vox::COPPER_ORE) ore_copper += made;
    }
    if (glass_queued > 0) _ahead_starts = 0;
    if (queued > 0) _b.log(engine::strf("заложил в печь: %d", queued));
    _b.next();
}

bool BotBuilder::_smelt_held() const {
    return _smelt_fail > SMELT_FAILS && _b.now() < _smelt_fail_at + SMELT_RETRY;
}

int BotBuilder::_glass_wanted() const {
    const std::map<int, int> need = _need_counts(_missing());
    const int plan = need.contains(Vox::GLASS) ? need.at(Vox::GLASS) : 0;
    const OreRules::Work work = _ore_work();
    int pad = 0;
    if (work.rocket_busy && work.role_job) {
        const PlacedProp* node = _b.pad_needs().pad;
        const Inventory short_of = RocketRules::pad_short(node ? node->bio : Inventory{});
        if (const auto it = short_of.find(Vox::GLASS); it != short_of.end()) pad = it->second;
    }
    const PaneStock in = _panes_in_furnaces();
    return OreRules::glass_wanted(work, plan, _b.crafter().count(Vox::GLASS), pad, in.queued, in.done);
}

// ---------------------------------------------------------------- glass

PlacedProp* BotBuilder::_furnace() const {
    // The house's own furnace, else the nearest one standing near the house
    // (near the bot while it has none).
    if (auto* f = static_cast<PlacedProp*>(_prop_node("furnace"))) return f;
    if (!_b.world()) return nullptr;
    const glm::dvec3 c = _home_center();
    PlacedProp* found = nullptr;
    double best = FURNACE_NEAR;
    for (engine::Node* node : _b.world()->children())
        if (auto* p = dynamic_cast<PlacedProp*>(node); p && p->item == Vox::FURNACE && !p->is_queued_for_deletion())
            if (const double d = glm::distance(p->position, c); d <= best) {
                best = d;
                found = p;
            }
    return found;
}

bool BotBuilder::_get_glass(int n) {
    if (_smelt_held()) return false;
    PlacedProp* furnace = _furnace();
    if (!furnace) {
        const PlanProp* place = _prop_by_tag("furnace");
        // Only at the house's end will any stand near the place do: before
        // that the plan's own stand is waited for, as for the early furnace.
        return place && !FurnaceGuard::held(*this, _b) && _furnace_down(*place, !_panes_late(_missing()));
    }
    // Every stand by it lies in a guard's ground: the glass waits.
    if (FurnaceGuard::held(*this, _b)) return false;
    for (PlacedProp* f : brick_furnaces())
        if (!f->bio.empty()) {
            _b.walker().approach(f->position, "smelt");
            return true;
        }
    // The bricks' furnace takes no panes: walked to, it would load none.
    if (_bricks_hold(furnace)) return false;
    const int want = n - _panes_in_furnaces().queued - _b.crafter().count(Vox::GLASS);
    // A full queue takes no job: loading it would be refused, and the next
    // decision would choose the same load again, frame after frame. Of two
    // furnaces the one whose queue ends first is loaded: the next pane's
    // share (_glass_here) is that one's.
    furnace = _pane_load_furnace(furnace);
    const int room = PlacedProp::SMELT_QUEUE_MAX - int(furnace->smelt_jobs.size());
    const int sand = _b.crafter().count(Vox::SAND);
    // The sand of the next load comes before a wait for room in a full furnace.
    if (want > 0 && sand <= 0) return _get_sand(want);
    if (_pane_furnace_down(want, room)) return true;
    if (want <= 0 || room <= 0) return _wait_furnace(_pane_furnace(), Vox::GLASS);
    // With the windows alone left, the sand for every pane still wanted is
    // fetched before a few grains go in: loaded a grain or two at a time,
    // each load sent the bot back for sand while the furnace stood idle.
    // A bag that holds a queue's room is loaded first, the rest fetched
    // while it smelts; sand not to be had leaves the bag's grains to load.
    // A furnace standing idle while another smelts panes takes the bag's
    // sand at once: the wait for a trip's sand is the idle furnace's only.
    const bool windows = _windows_left(_missing());
    const bool idle_beside = furnace->smelt_jobs.empty() && _panes_in_furnaces().queued > 0;
    if (windows && sand < want && sand < room && !idle_beside && _get_sand(want - sand)) return true;
    // The fuel likewise: enough for the load, else wood first; two points,
    // the least a load takes, when no wood is to be had.
    if (Player* p = _b.player()) {
        const int fuel = CraftRules::fuel_available(p->inv.inventory);
        if (fuel < (windows ? std::max(2, std::min(sand, room)) : 2))
            if (const bool fetching = _get_wood(); fetching || fuel < 2) return fetching;
    }
    _b.walker().approach(furnace->position, "smelt");
    return true;
}

PlacedProp* BotBuilder::_pane_load_furnace(PlacedProp* fallback) const {
    PlacedProp* best = nullptr;
    double ends = 0.0;
    for (PlacedProp* f : _glass_furnaces()) {
        if (int(f->smelt_jobs.size()) >= PlacedProp::SMELT_QUEUE_MAX) continue;
        double t = 0.0;
        for (const PlacedProp::SmeltJob& j : f->smelt_jobs) t += std::max(j.left, 0.0);
        if (!best || t < ends) {
            best = f;
            ends = t;
        }
    }
    return best ? best : fallback;
}

int BotBuilder::_glass_here(const PlacedProp* at, int glass) const {
    // Loaded all at the furnace the bot stands at, a house's last eight
    // panes took six minutes there while the other furnace took one; each
    // pane goes where the queues end first, and the bot walks on to the
    // other furnace with the rest of the sand.
    const std::vector<PlacedProp*> furnaces = _glass_furnaces();
    if (glass <= 0 || !at || furnaces.size() < 2 || std::find(furnaces.begin(), furnaces.end(), at) == furnaces.end())
        return glass;
    const int k = _b.crafter().recipe(Vox::GLASS, Vox::SAND);
    if (k < 0) return glass;
    const int sand = _b.crafter().count(Vox::SAND);
    return std::min(glass, PaneShare::here(furnaces, at, std::min(glass, sand), CraftRules::smelt_time(k)));
}

bool BotBuilder::_wait_furnace(engine::Node* node, int out) {
    auto* f = static_cast<PlacedProp*>(node);
    Player* p = _b.player();
    if (!f || !p) return false;
    if (_b.now() - _furn_wait_from > WAIT_WINDOW) _furn_wait_from = _b.now();
    if (_b.now() - _furn_wait_from > WAIT_MAX) return false;
    return _wait_by_furnace(f, out);
}

bool BotBuilder::_panes_on_the_way(const std::vector<GridCell>& missing) const {
    // A pane in the bag that the house does not take is no reason to wait,
    // nor a window given up, nor a furnace the bot could not get to.
    if (!_furnace() || missing.empty() || _b.crafter().count(Vox::GLASS) > 0 || _smelt_held()) return false;
    for (const GridCell& c : missing) {
        const auto it = _skip.find(c);
        if (_planned(c) != Vox::GLASS || (it != _skip.end() && it->second >= FAILS_SKIP)) return false;
    }
    // A pane done is fetched by the glass errand, not waited for.
    const PaneStock in = _panes_in_furnaces();
    if (in.done > 0) return false;
    // A furnace too full to take the rest smelts it as its slots come free:
    // left for later meanwhile, the bot came back minutes after the slots
    // had freed, and the furnace stood cold between.
    bool full = true;
    for (const PlacedProp* f : _glass_furnaces())
        full = full && int(f->smelt_jobs.size()) >= PlacedProp::SMELT_QUEUE_MAX;
    if (in.queued >= int(missing.size())) return true;
    // Nor is a full one, while a second furnace is due for the rest.
    return full && in.queued > 0 && !_pane_furnace_due(int(missing.size()) - in.queued, 0);
}

bool BotBuilder::_windows_left(const std::vector<GridCell>& missing) const {
    if (missing.empty()) return false;
    for (const GridCell& c : missing)
        if (_planned(c) != Vox::GLASS) return false;
    return true;
}

bool BotBuilder::_panes_late(const std::vector<GridCell>& missing) const {
    // Counted in stone walls: a log or plank wall takes half a stone one's
    // time, as a felled tree brings four to six logs and a log saws into
    // four planks, where the quarry gives a block a stroke. Counted as
    // stone, a log house sent the bot for its sand with 140 walls left,
    // laid them in a few minutes and then waited a quarter of an hour for
    // its panes.
    int panes = 0, stone = 0, wood = 0;
    for (const GridCell& c : missing) {
        const int block = _planned(c);
        if (block == Vox::GLASS) ++panes;
        else (Vox::is_wood(block) ? wood : stone) += 1;
    }
    return panes > 0 && stone + (wood + 1) / WOOD_PER_STONE <= panes * LAY_PER_PANE;
}

bool BotBuilder::_glass_ahead(const std::vector<GridCell>& missing) const {
    // A brick house's furnace is busy with its bricks; a sand search that
    // failed is left for the house's end. Sand another bot found is walked
    // to after one empty search of the bot's own: the end's errand walks
    // there anyway, and left for the end it kept the furnace cold for five
    // to nine minutes while the walls went up. A search at that spot that
    // finds nothing leaves the rest for the end too.
    const bool sand_known = _no_sand == 0 || (_no_sand == 1 && _shared_sand());
    if (_smelt_held() || !sand_known || _ahead_starts >= AHEAD_STARTS_MAX) return false;
    for (const GridCell& c : _cells)
        if (_planned(c) == Vox::BRICK) return false;
    int panes = 0, other = 0;
    for (const GridCell& c : missing) (_planned(c) == Vox::GLASS ? panes : other) += 1;
    // Windows alone left are the end's errand, which also waits.
    if (panes == 0 || other == 0) return false;
    // Late, the glass may send the bot for sand, stone or wood. Before
    // that, only a load the bag holds goes in: the furnace takes a pane per
    // 45 s and eight jobs at a time, so a house's windows keep it busy for
    // a quarter of an hour, longer than its last walls take. A furnace that
    // stands by sand in the bag has its fuel fetched, as the late load has:
    // left cold for want of it, the furnace stood idle for minutes beside
    // the panes' sand, and the panes came after the walls.
    const bool late = _panes_late(missing);
    const PlacedProp* f = _furnace();
    const bool sand_by = f && _b.crafter().count(Vox::SAND) > 0;
    if (!late && !sand_by && !_glass_from_bag(f)) return false;
    const PaneStock in = _panes_in_furnaces();
    const int left = panes - _b.crafter().count(Vox::GLASS) - in.done - in.queued;
    if (left <= 0) return false;
    if (!f) return true;
    // Topped up once a few jobs' room is free: a walk to the furnace for
    // each pane done would take the bot from the walls every 45 s, and a
    // full queue would turn the errand into the end's wait.
    const int room = PlacedProp::SMELT_QUEUE_MAX - int(f->smelt_jobs.size());
    return room >= std::min(left, TOP_UP_ROOM);
}

int BotBuilder::_furnace_cobble(const std::vector<GridCell>& missing) const {
    // The cobble comes home from the quarry a load at a time and the walls
    // take all of it at once, while the plank floor under the furnace waits
    // for wood: the furnace came only when a load happened to meet wood in
    // the bag, half an hour late for a quarter of an hour of panes.
    if (!_furnace_wanted(missing) || _b.crafter().count(Vox::FURNACE) > 0) return 0;
    return FURNACE_COBBLE;
}

bool BotBuilder::_furnace_wanted(const std::vector<GridCell>& missing) const {
    if (_site == NO_CELL || _smelt_held() || _furnace()) return false;
    const PlanProp* place = _prop_by_tag("furnace");
    if (!place || _props_bad.contains(place->tag) || FurnaceGuard::held(*this, _b)) return false;
    const bool panes = _b.crafter().count(Vox::SAND) > 0 &&
                       std::any_of(missing.begin(), missing.end(),
                                   [this](const GridCell& c) { return _planned(c) == Vox::GLASS; });
    // A brick house's furnace goes down with the dirt for its first load:
    // set down only when the first brick course lacked its bricks, it left
    // the bot resting by it for the first load, minutes after its floor stood.
    const bool bricks = _b.crafter().count(Vox::DIRT) >= OreRules::BRICK_DIRT && _b.fitout().brick_wanted() > 0;
    return panes || bricks || (_long_dig() && PickRules::next(_pick_stock(), true) == PickRules::Step::LOAD);
}

bool BotBuilder::_furnace_ahead(const std::vector<GridCell>& missing) {
    // Set down as soon as there is something to smelt, fuel or none, the
    // furnace takes the load the moment the fuel comes.
    Player* p = _b.player();
    if (!p || glm::distance(p->position_d(), _home_center()) > FAR_HOME || !_furnace_wanted(missing)) return false;
    if (_b.crafter().count(Vox::FURNACE) <= 0 && _b.crafter().count(Vox::COBBLE) < FURNACE_COBBLE) return false;
    const PlanProp* place = _prop_by_tag("furnace");
    // A block in its cell this early is the rough ground, which the cut takes.
    if (_b.ground().solid_at(place->cell)) return false;
    return _furnace_down(*place, true);
}

bool BotBuilder::_panes_ahead(const std::vector<GridCell>& missing) {
    // Glass fetched only once nothing else can be built leaves the bot
    // idle by the furnace for the whole smelt; started while the last
    // walls go up, the panes smelt while it lays them.
    if (_glass_ahead(missing) && _get_glass(_need_counts(missing).at(Vox::GLASS))) {
        ++_ahead_starts;
        return true;
    }
    return false;
}

bool BotBuilder::_get_brick(int n) {
    if (_smelt_held()) return false;
    if (!_furnace()) {
        // The bricks are wanted from the house's first courses on, while the
        // furnace's place may still be rough ground: it is set down from its
        // own stand, as for the glass. One that could not be set down is not
        // tried again here: its failure decides anew, which would come
        // straight back to it.
        const PlanProp* place = _prop_by_tag("furnace");
        return place && !_props_bad.contains(place->tag) && !FurnaceGuard::held(*this, _b) &&
               _furnace_down(*place, !_panes_late(_missing()));
    }
    if (_yard_furnace_down()) return true;
    return _b.fitout().get_brick(n);
}

bool BotBuilder::_furnace_down(const PlanProp& place, bool from_stand) {
    // Pressed into a cell that holds a block, onto a floor not yet laid, or
    // on the rough ground of a house just begun with no stand to press it
    // from, the furnace failed at once: pressed again at every decision it
    // kept the bot at its house placing nothing, and given up it was not set
    // down again for the rest of the house. A missing floor or stand is left
    // to the blocks, which lay it; a block in the cell is dug out.
    const GridCell& c = place.cell;
    const GridCell under = place.mount ? *place.mount : GridCell{c.face, c.i, c.j, c.y - 1};
    if (!_b.ground().solid_at(under)) return false;
    if (from_stand && (place.stand == NO_CELL || !_b.walker().free_stand(place.stand))) return false;
    const int in_cell = _b.ground().block_at(c);
    if (Vox::is_solid(BlockId(in_cell)) && in_cell != Vox::BEDROCK) {
        if (_dig_bad.contains(c)) return false;
        _start_dig({c}, "");
        return true;
    }
    if (_b.crafter().count(Vox::FURNACE) <= 0 && _b.crafter().count(Vox::COBBLE) < FURNACE_COBBLE)
        return _get_stone(FURNACE_COBBLE);
    const int serial = _b.serial();
    _start_prop(&place);
    return _b.serial() != serial;
}

bool BotBuilder::_glass_from_bag(const PlacedProp* furnace) const {
    Player* p = _b.player();
    if (!p || _b.crafter().count(Vox::SAND) <= 0 || CraftRules::fuel_available(p->inv.inventory) < 2) return false;
    if (furnace) return true;
    // The furnace set down from the bag, on its floor: the plan's floor
    // cell under it stands, else it would sit in a hole of the cut.
    const PlanProp* place = _prop_by_tag("furnace");
    if (!place || _props_bad.contains(place->tag)) return false;
    if (_b.crafter().count(Vox::FURNACE) <= 0 && _b.crafter().count(Vox::COBBLE) < FURNACE_COBBLE) return false;
    return _seen_laid({place->cell.face, place->cell.i, place->cell.j, place->cell.y - 1});
}

bool BotBuilder::_wait_by_furnace(engine::Node* node, int out) {
    auto* f = static_cast<PlacedProp*>(node);
    Player* p = _b.player();
    if (!f || !p || FurnaceGuard::held(*this, _b)) return false;
    // Ingots queued ahead of the last panes kept a bot resting by its
    // furnace for minutes: an output not due soon is come back for when it
    // is, and the time between goes to other work.
    const double due = FurnaceWait::due(f->smelt_jobs, out);
    if (!FurnaceWait::worth_waiting(due)) {
        _furn_due_at = _b.now() + due;
        return false;
    }
    _b.log_once("furnwait", "жду, пока в печи доплавится", 90.0);
    if (glm::distance(f->position, p->position_d()) > 5.0) _b.walker().go_to(f->position, "rest", 3.0);
    else _b.enter("rest");
    return true;
}

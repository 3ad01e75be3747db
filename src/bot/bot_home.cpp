// The bot's home: its site on this server and planet, kept in the home file;
// the plan in use and what of it stands; the house step of the ladder and
// the common building step that every plan of the bot goes through.
#include <algorithm>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_fitout.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "net/net.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "world/world.h"

namespace {

constexpr double PROP_AT = 1.05;
constexpr double PROP_NEAR = 1.6;
// About the first prop taken back, the drops of the rest of a house's props.
constexpr double TAKE_BACK_DROPS = 12.0;

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

}  // namespace

BotBuilder::BotBuilder(Bot& bot, std::vector<GridCell>& shelters, std::string& work)
    : _shelters(shelters), _work(work), _kit(bot),
      _take_back(bot, [this](const glm::dvec3& at) { _start_collect(at, TAKE_BACK_DROPS, false); }),
      // The leaves in the way to a drop are dug, and the collect goes on.
      _drops(bot, [this](std::vector<GridCell> cells) { _start_dig(std::move(cells), "collect"); }),
      _b(bot) {}

// ---------------------------------------------------------------- the state table

bool BotBuilder::runs(const std::string& s) {
    static const std::set<std::string> MINE = {"kit", "survey", "build", "aim",     "wait_block", "use",  "seek_tree",
                                               "chop",   "clear", "collect", "dig",        "quarry", "pillar", "sand", "smelt",
                                               "resume", "hop",   "takeback", "dirt"};
    return MINE.contains(s);
}

void BotBuilder::run(const std::string& s, double delta) {
    if (s == "kit") _kit.step(delta);
    else if (s == "survey") _do_survey(delta);
    else if (s == "build") _do_build(delta);
    else if (s == "aim") _do_aim(delta);
    else if (s == "wait_block") _do_wait_block(delta);
    else if (s == "use") _do_use(delta);
    else if (s == "seek_tree") _do_seek_tree(delta);
    else if (s == "chop") _do_chop(delta);
    else if (s == "clear") _do_clear(delta);
    else if (s == "collect") _drops.step(delta);
    else if (s == "dig") _do_dig(delta);
    else if (s == "quarry") _quarry_step();
    else if (s == "pillar") _do_pillar(delta);
    else if (s == "sand") _do_sand(delta);
    else if (s == "dirt") _do_dirt();
    else if (s == "smelt") _do_smelt(delta);
    else if (s == "resume") _do_resume();
    else if (s == "hop") _do_hop(delta);
    else if (s == "takeback") _take_back.step(delta);
}

void BotBuilder::on_enter(const std::string& s) {
    if (s == "survey") {
        _survey_begin();
    } else if (s == "seek_tree") {
        _tree_begin();
    } else if (s == "sand") {
        _sand_begin();
    } else if (s == "aim") {
        _jumps = 0;
        if (_spot != NO_CELL && _b.ground().stand_now() != _spot) _bad_spots.insert(_spot);
    } else if (s == "use") {
        _jumps = 0;
    } else if (s == "dig") {
        _dig_props_for = NO_CELL;
        const GridCell head = _dig_q.empty() ? NO_CELL : _dig_q.front();
        if (_dig_q.empty() || head != _dig_moves_cell) {
            _dig_moves = 0;
            _dig_moves_cell = head;
        }
    }
}

bool BotBuilder::kit_rung() {
    // A hero woken in a town bed finds the starting kit in the chest beside it.
    if (_kit.done()) return false;
    if (_kit.bed() >= 0) {
        _b.enter("kit");
        return true;
    }
    _kit.skip();
    return false;
}

void BotBuilder::back_to_house_rung() {
    // Back to an unfinished house once its pause is over, or as soon as the
    // bag holds a block for one of its cells: the house was left for want
    // of any, and the bricks or panes taken from the furnace meanwhile were
    // carried on a raid and through a night while the pause ran out, five
    // minutes of the last half hour. The ladder goes on.
    if (_b.job != "role" || _pending_until <= 0.0 || !_work.empty()) return;
    // The bag is looked at once a second: the look walks every plan cell.
    const bool look = _b.now() >= _pause_look_at;
    if (look) _pause_look_at = _b.now() + 1.0;
    if (_b.now() >= _pending_until || (look && _have_any_for(_missing()))) {
        _pending_until = 0.0;
        _smelt_fail = 0;
        _b.job = "home";
        _b.log("возвращаюсь достраивать дом");
    }
}

bool BotBuilder::house_rung() {
    // While the house is the job, no rung below this one is tried.
    if (_b.job != "home") return false;
    _house_step();
    return true;
}

// ---------------------------------------------------------------- shared helpers

BotHouse::BlockReader BotBuilder::_reader() const {
    World* w = _b.world();
    return [w](int f, int i, int j, int y) { return w ? w->get_block_ijy(f, i, j, y) : 0; };
}

glm::dvec3 BotBuilder::_eye_at(const GridCell& stand) const {
    const glm::dvec3 fp = BotHouse::floor_point(stand);
    return fp + glm::normalize(fp) * _b.body().eye_h();
}

double BotBuilder::_reach() const { return _b.player() ? _b.player()->reach : 6.0; }

std::string BotBuilder::_cell_text(const GridCell& c) const {
    return engine::strf("(%d, %d, %d, %d)", c.face, c.i, c.j, c.y);
}

std::string BotBuilder::_title() const {
    const std::string& role = _bp.role.empty() ? _b.options().role : _bp.role;
    return std::string(BotPlans::title(role));
}

// ---------------------------------------------------------------- setting up a plan

void BotBuilder::_add_earth(HousePlan& plan, const SiteEarth& earth) {
    std::vector<PlanBlock> fill;
    for (const GridCell& c : earth.fill) fill.push_back({c, Vox::DIRT, 1});
    plan.blocks.insert(plan.blocks.begin(), fill.begin(), fill.end());
    plan.dig = earth.dig;
}

void BotBuilder::_set_site(const GridCell& site) {
    _site = site;
    _no_dirt = false;
    _dirt_none = false;
    _dirt_far_again = -1000.0;
    _dirt_round = {};
    _home = BotPlans::world_plan(_b.options().role, site);
    _add_earth(_home, _earth);
    _use_plan(_home);
}

void BotBuilder::_use_plan(const HousePlan& plan) {
    _bp = plan;
    _cells.clear();
    _blk.clear();
    _pane_cells.clear();
    _phase.clear();
    for (const PlanBlock& e : plan.blocks) {
        if (_blk.contains(e.cell)) continue;
        _cells.push_back(e.cell);
        _blk[e.cell] = e.block;
        if (e.block == Vox::GLASS) _pane_cells.push_back(e.cell);
        if (e.phase > 1) _phase[e.cell] = e.phase;
    }
    _skip.clear();
    _retried = false;
    _told.clear();
    _prop_held.clear();
    _bed_waited = 0;
    _prop_waited = 0;
    // The scaffold fetches were for cells of the plan that was.
    _pillar_fetched.clear();
    _roof_opened.clear();
    _roof_sight.clear();
    _corner_setup();
}

std::string BotBuilder::_home_key() const { return _b.server_key() + "/" + std::to_string(_b.planet_index()); }

glm::dvec3 BotBuilder::_home_center() const {
    if (_site == NO_CELL) return _b.player() ? _b.player()->position_d() : glm::dvec3(0.0);
    const HouseBlueprint bp = BotPlans::blueprint(_b.options().role);
    return BotGround::cell_centre({_site.face, _site.i + bp.w / 2, _site.j + bp.d / 2, _site.y});
}

// ---------------------------------------------------------------- the home file

void BotBuilder::_save_home() {
    if (_site == NO_CELL) return;
    BotHomeRecord rec;
    rec.key = _home_key();
    rec.role = _b.options().role;
    rec.site = _site;
    rec.done = _b.job == "role" && _pending_until <= 0.0;
    rec.quarry = _quarry;
    rec.shelters = _shelters;
    rec.scaffold = _scaffold;
    rec.dig = _earth.dig;
    rec.fill = _earth.fill;
    // A file that cannot be written is not reported: the house goes on.
    _b.files().write(BotHomeFile::path(_b.links().user_dir, _b.options().bot_name), BotHomeFile::text(rec));
}

bool BotBuilder::_load_home() {
    std::string why;
    const auto rec = BotHomeFile::read(BotHomeFile::path(_b.links().user_dir, _b.options().bot_name), why);
    if (!rec) {
        if (why != "missing" && !_bad_file_said) {
            _bad_file_said = true;
            _b.log(engine::strf("ОТЧЁТ: файл дома испорчен (поле «%s») - выберу новое место", why.c_str()));
        }
        return false;
    }
    if (rec->key != _home_key()) return false;
    if (rec->role != _b.options().role) {
        if (!_bad_file_said) {
            _bad_file_said = true;
            _b.log(engine::strf("дом в файле для профессии «%s», а я %s - выберу новое место", rec->role.c_str(),
                                 std::string(BotPlans::title(_b.options().role)).c_str()));
        }
        return false;
    }
    if (rec->kind != "big") {
        if (!_moved_said) {
            _moved_said = true;
            _b.log("ОТЧЁТ: строю новый большой дом рядом со старым - старый остаётся стоять");
        }
        return false;
    }
    _earth.dig = rec->dig;
    _earth.fill = rec->fill;
    _scaffold = rec->scaffold;
    _set_site(rec->site);
    if (rec->done) _b.job = "role";
    _quarry = rec->quarry;
    _shelters = rec->shelters;
    _b.log("помню свой дом, иду к нему");
    return true;
}

// ---------------------------------------------------------------- progress

int BotBuilder::_planned(const GridCell& c) const {
    auto it = _blk.find(c);
    if (it == _blk.end()) return int(Vox::PLANKS);
    return it->second == Vox::DIRT && _no_dirt ? _fill_stand_in() : it->second;
}

int BotBuilder::_fill_stand_in() const {
    // The fill is ground under the house, and any solid block in it counts
    // as built. On a beach or bare rock no dirt lies near the house, the
    // fill waited for it for ever and the house was never done; sand or
    // cobble from the bag fills it instead.
    if (_b.crafter().count(Vox::DIRT) > 0) return Vox::DIRT;
    // The sand of the windows still to lay goes in last: spent on the fill
    // before the cobble, it left the furnace without its panes' sand until
    // the last walls sent the bot to dig it again.
    const int sand = _b.crafter().count(Vox::SAND);
    const int panes = int(std::count_if(_pane_cells.begin(), _pane_cells.end(),
                                        [this](const GridCell& c) { return !_seen_laid(c); }));
    if (sand > panes - _b.crafter().count(Vox::GLASS)) return Vox::SAND;
    if (_have_block(Vox::COBBLE)) return Vox::COBBLE;
    if (sand > 0) return Vox::SAND;
    return Vox::DIRT;
}

int BotBuilder::_phase_of(const GridCell& c) const {
    auto it = _phase.find(c);
    return it == _phase.end() ? 1 : it->second;
}

bool BotBuilder::_seen_laid(const GridCell& c) const {
    _seen.on_world(_b.world());
    const BlockId id = BlockId(_b.ground().block_at(c));
    return _seen.solid(c, _b.ground().loaded_at(c), Vox::is_solid(id) && !Vox::is_leaves(id));
}

int BotBuilder::_built() const {
    int n = 0;
    for (const GridCell& c : _cells) n += _seen_laid(c);
    return n;
}

bool BotBuilder::_buried(const GridCell& c) const {
    if (_site == NO_CELL || c.y >= _site.y) return false;
    for (int y = c.y + 1; y <= _site.y; ++y)
        if (_seen_laid({c.face, c.i, c.j, y})) return true;
    return false;
}

std::vector<GridCell> BotBuilder::_missing() const { return _missing_in(_cells); }

std::map<int, int> BotBuilder::_need_counts(const std::vector<GridCell>& cells) const {
    std::map<int, int> out;
    for (const GridCell& c : cells) ++out[_planned(c)];
    return out;
}

int BotBuilder::_phase_now() const {
    // A window with no pane in the bag holds nothing back: the glass comes
    // last, a pane at a time from the furnace, and no later block rests on
    // a window. Held back by it, the porch whose wood the bag holds waited
    // for the last pane, and for ever when the glass could not be had.
    const bool panes = _have_block(Vox::GLASS);
    int best = 99;
    for (const GridCell& c : _cells) {
        auto it = _skip.find(c);
        if (it != _skip.end() && it->second >= FAILS_SKIP) continue;
        // Leaves the cut could not clear yet hold no later phase back.
        if (_seen_laid(c) || _buried(c) || _b.ground().solid_at(c)) continue;
        if (!panes && _planned(c) == Vox::GLASS) continue;
        best = std::min(best, _phase_of(c));
    }
    return best;
}

bool BotBuilder::_counts_as(int planned, int id) {
    // Any kind of log or plank stands for the plan's: the bag's first kind
    // is the one laid, and a laid block dug out again as foreign would be
    // laid and dug for ever.
    if (planned == id) return true;
    const BlockId a = BlockId(planned), b = BlockId(id);
    return (Vox::is_log(a) && Vox::is_log(b)) || (Vox::is_planks(a) && Vox::is_planks(b));
}

bool BotBuilder::_supported(const GridCell& c) const {
    for (const GridCell& n : BotHouse::neighbors(c))
        if (_b.ground().solid_at(n)) return true;
    return false;
}

bool BotBuilder::_have_block(int block) const {
    if (block == Vox::COBBLE) return _b.crafter().count(Vox::COBBLE) > 2 + _cobble_keep;
    if (block == Vox::PLANKS) return _spare(Vox::PLANKS) > 0 || _spare(Vox::LOG) > 0;
    if (block == Vox::LOG) return _spare(Vox::LOG) > 0;
    return _b.crafter().count(ItemId(block)) > 0;
}

bool BotBuilder::_have_any_for(const std::vector<GridCell>& cells) const {
    const int phase = _phase_now();
    for (const GridCell& c : cells) {
        auto it = _skip.find(c);
        if (it != _skip.end() && it->second >= FAILS_SKIP) continue;
        if (_phase_of(c) > phase || _guard_kept(c) || _gap_held(c) || _corner_held(c) || _fill_held(c)) continue;
        // Still holding leaves: nothing can be laid there before they are dug.
        if (_b.ground().solid_at(c)) continue;
        // A top corner waiting for its ceiling is no work yet either: with
        // the walls under the ceiling still wanting their blocks, counted as
        // work it held the bot in the build with nothing it may lay.
        if (_have_block(_planned(c)) && _supported(c) && !_roof_held(c, phase)) return true;
    }
    return false;
}

bool BotBuilder::_still_planned(const GridCell& c) const {
    return _blk.contains(c) && std::find(_cells.begin(), _cells.end(), c) != _cells.end();
}

std::vector<std::string> BotBuilder::_left_kinds(const std::vector<GridCell>& cells, bool lacking) const {
    std::vector<std::string> out;
    for (const GridCell& c : cells) {
        if (lacking && _have_block(_planned(c))) continue;
        const std::string name(Items::name_of(ItemId(_planned(c))));
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    return out;
}

void BotBuilder::_prepare_blocks() {
    Player* p = _b.player();
    if (!p) return;
    const std::map<int, int> need = _need_counts(_missing());
    int shortfall = (need.contains(Vox::PLANKS) ? need.at(Vox::PLANKS) : 0) - _spare(Vox::PLANKS);
    const int reserve = (need.contains(Vox::LOG) ? need.at(Vox::LOG) : 0) + _kept_for_house(Vox::LOG);
    const int recipe = _b.crafter().recipe(Vox::PLANKS, Vox::LOG);
    while (shortfall > 0 && _b.crafter().count(Vox::LOG) > reserve && recipe >= 0) {
        if (!p->inv.try_craft(_b.crafter().recipe(Vox::PLANKS, Vox::LOG))) break;
        ++_b.stats["crafted"];
        shortfall -= 4;
    }
}

// ---------------------------------------------------------------- props

namespace {

std::vector<PlacedProp*> placed_props(World* w) {
    std::vector<PlacedProp*> out;
    if (!w) return out;
    for (engine::Node* n : w->children())
        if (auto* p = dynamic_cast<PlacedProp*>(n)) out.push_back(p);
    return out;
}

}  // namespace

engine::Node* BotBuilder::_prop_at(const GridCell& c, int item) const {
    const glm::dvec3 fp = BotHouse::floor_point(c);
    for (PlacedProp* p : placed_props(_b.world())) {
        if (item >= 0 && p->item != item) continue;
        if (p->cell == c || glm::distance(p->position, fp) <= PROP_AT) return p;
    }
    return nullptr;
}

engine::Node* BotBuilder::_prop_near_cell(const GridCell& c, int item) const {
    const glm::dvec3 fp = BotHouse::floor_point(c);
    for (PlacedProp* p : placed_props(_b.world()))
        if (p->item == item && glm::distance(p->position, fp) <= PROP_NEAR) return p;
    return nullptr;
}

const PlanProp* BotBuilder::_prop_by_tag(const std::string& tag) const {
    for (const PlanProp& p : _bp.props)
        if (p.tag == tag) return &p;
    return nullptr;
}

engine::Node* BotBuilder::_prop_node(const std::string& tag) const {
    if (_site == NO_CELL) return nullptr;
    for (const PlanProp& p : _home.props)
        if (p.tag == tag) return _prop_at(p.cell, p.item);
    return nullptr;
}

// ---------------------------------------------------------------- the house step

void BotBuilder::_house_step() {
    Player* p = _b.player();
    if (!p) return;
    if (_site == NO_CELL && !_load_home()) {
        const bool in_town = !_b.options().offline && SpawnGuard::contains(p->position_d());
        // Out of the town first: the goal picker leads away from it while the job is the house.
        _b.enter(in_town ? "walk" : "survey");
        return;
    }
    if (_work.empty() && _bp.site != _home.site) _use_plan(_home);
    const double far = glm::distance(p->position_d(), _home_center());
    if (far > FAR_HOME) {
        // A home inside a guarded wreck's circle (or a place lately fled
        // from) is out of reach for minutes: meanwhile the bot lays in the
        // house's material outside, and rests only when there is none to
        // gather. The searches pass over the barred ground themselves.
        const bool barred = !_b.walk_barred(_home_center(), "").empty();
        if (barred) {
            // The part of the house out of the guard's reach is built first.
            if (_go_round_guard()) return;
            // The bag holding some of each block is no reason to rest: the
            // rest of what the house needs is gathered meanwhile.
            if (const std::vector<GridCell> missing = _missing();
                !missing.empty() && (_gather_for(missing) || _gather_more(missing))) {
                _b.log_once("home_barred", "к дому пока не пройти - запасаю материал", 60.0);
                return;
            }
        }
        // A trip for stone cut short out on the stair (a look for apple
        // trees, a meal, a fight) goes back down it while the bag lacks what
        // it went for and the stair is nearer than the house, as it does
        // nearer home: the stair's foot lies farther than this from the
        // house, and each such break took the bot home with a few blocks
        // and out again.
        if (_work.empty() && _stone_trip_open()) {
            _b.enter("quarry");
            return;
        }
        // Out at a far patch of dirt for bricks, the load is dug full there:
        // each dig ending short of it (its cells used up, a worn shovel, a
        // meal) brought the bot back to this step, which walked it home.
        if (_work.empty() && _b.fitout().brick_wanted() > 0 && dirt_more()) return;
        // Out in the wood, the tree beside the one just felled goes home
        // with it rather than costing a walk of its own.
        if (_work.empty() && (_wood_trip_next() || _trip_look_begin())) return;
        // The walk home would be refused: the bot waits out of the guard's
        // ground, with all it can carry for the house.
        if (barred) {
            _b.log_once("home_guard_wait", "у дома охрана челнока - жду, пока обломки догорят", 60.0);
            _b.enter("rest");
            return;
        }
        ++_far_tries;
        if (_far_tries % 10 == 0) _b.log(engine::strf("ОТЧЁТ: никак не дойду до своего дома (%.0f м)", far));
        const GridCell st = _b.ground().stand_now();
        _far_in_place = st == _far_cell ? _far_in_place + 1 : 0;
        _far_cell = st;
        if (_far_in_place >= FAR_TRIES_IN_PLACE) {
            _far_in_place = 0;
            _b.enter("rest");
            return;
        }
        // Far out, the way home may lead round a wall, a ridge or a guarded
        // circle wider than an ordinary search covers: the search's nearest
        // cell lay on the near side of it, and from there no way led nearer,
        // so the bot went to and fro there for minutes.
        _b.walker().go_wide(_home_center(), "", 6.0);
        return;
    }
    _far_tries = 0;
    _far_in_place = 0;
    _round_from = NO_CELL;
    if (_build_step()) return;
    const std::vector<GridCell> missing = _missing();
    // Every pane the house still lacks is smelting: the wait ends with the
    // last of them, never more than a full queue's smelting. Gone for
    // the five minutes of an unfinished house instead, the bot came back
    // long after the panes were done, to a house that only lacked them.
    if (_panes_on_the_way(missing) && _wait_by_furnace(_pane_furnace(), Vox::GLASS)) return;
    if (!missing.empty()) {
        // What the bag holds is no shortfall: those cells wait for something
        // else (a stand, a cell they rest on), and named as lacking they sent
        // the reader looking for material the bot carried.
        const std::vector<std::string> lacking = _left_kinds(missing, true);
        const std::string why = lacking.empty() ? "не ставятся: " + joined(_left_kinds(missing, false))
                                                : "не хватает: " + joined(lacking);
        _b.log(engine::strf("ОТЧЁТ: дом не достроен (%d из %d), %s - вернусь к нему позже", _built(),
                             int(_cells.size()), why.c_str()));
        double due = _furn_due_at > _b.now() ? _furn_due_at : _b.now() + PENDING_BACK;
        // A furnace left alone after failed walks is tried again when its while is over.
        if (_smelt_held()) due = std::min(due, _smelt_fail_at + SMELT_RETRY);
        // Bricks smelting: their furnaces stand cold two jobs after the bot
        // leaves, as the box holds ten. Gone the whole pause, it came back
        // to furnaces that had stood full for minutes of the brick house's
        // hour.
        if (const double stop = _bricks_stop_in(); stop >= 0.0)
            due = std::min(due, _b.now() + std::max(BRICK_BACK_MIN, stop - BRICK_BACK_LEAD));
        _pending_until = std::min(_b.now() + PENDING_BACK, due);
        _furn_due_at = 0.0;
        _no_sand = 0;
        _b.job = "role";
        _b.enter("idle");
        return;
    }
    // A cell given up for a prop in it is a hole in the house unless the
    // prop shuts it.
    if (_prop_holes()) return;
    // A house without its bed is no home to sleep in: the tool that clears
    // the bed's other half is made or fetched on the way back.
    if (_bed_waits()) {
        if (++_bed_waited < BED_WAITS_MAX) {
            _b.log("ОТЧЁТ: дом не достроен - кровати мешает блок, а убрать его нечем - вернусь к нему позже");
            _pending_until = _b.now() + PENDING_BACK;
            _b.job = "role";
            _b.enter("idle");
            return;
        }
        _props_bad.insert("bed");
        _b.log(engine::strf("ОТЧЁТ: не смог поставить «%s» (второй клетке мешает блок, а убрать его так и нечем)",
                             std::string(Items::name_of(ItemIds::BED)).c_str()));
    }
    _pending_until = 0.0;
    std::string st;
    for (const auto& [k, v] : _b.stats) st += engine::strf("%s%s %d", st.empty() ? "" : ", ", k.c_str(), v);
    _b.log("дом готов! " + st);
    _b.job = "role";
    _save_home();
    _b.publish();
    _b.enter("idle");
}

void BotBuilder::_dig_again(const GridCell& c) {
    _dig_bad.erase(c);
    // Its walks for a stand start afresh: the count that gave it up would
    // give it up again at the first step.
    if (_dig_moves_cell == c) _dig_moves_cell = NO_CELL;
}

std::vector<GridCell> BotBuilder::_cut_due() {
    std::vector<GridCell> out, held;
    const auto consider = [&](const GridCell& c) {
        const int id = _b.ground().block_at(c);
        if (!Vox::is_solid(BlockId(id)) || id == Vox::BEDROCK) return;
        if (_guard_kept(c) || _dig_waits(c)) return;
        if (_blk.contains(c) && _counts_as(_blk.at(c), id)) return;
        if (_dig_bad.contains(c) && !_cut_again.again(c, _b.now())) {
            held.push_back(c);
            return;
        }
        _dig_again(c);
        out.push_back(c);
    };
    for (const GridCell& c : _bp.dig) consider(c);
    // Another solid block in a plan cell stands for the planned one (the
    // ground's own stone in a wall is wall enough); leaves are no wall: a
    // crown hanging over the house from a tree beside it, or one grown from
    // a sapling there, would have the house counted finished with holes of
    // foliage in it.
    for (const GridCell& c : _cells)
        if (Vox::is_leaves(BlockId(_b.ground().block_at(c))) &&
            std::find(_bp.dig.begin(), _bp.dig.end(), c) == _bp.dig.end())
            consider(c);
    // The rest of the house laid, the ground about the given-up cells is
    // what it will stay: they get their next try now, not after the house
    // is counted finished with a log or leaves left in its cells.
    if (out.empty() && !held.empty()) {
        const std::vector<GridCell> missing = _missing();
        const bool rest_laid = std::all_of(missing.begin(), missing.end(), [&held](const GridCell& m) {
            return std::find(held.begin(), held.end(), m) != held.end();
        });
        for (const GridCell& c : held)
            if (rest_laid && _cut_again.again(c, _b.now(), true)) {
                _dig_again(c);
                out.push_back(c);
            }
    }
    return out;
}

bool BotBuilder::_build_step() {
    const int serial = _b.serial();
    auto started = [this, serial] { return _b.serial() != serial; };
    // 1. The yard table, unless a work table already stands near home.
    if (_bp.yard) {
        const PlanProp* table = _prop_by_tag("table");
        if (table && !_prop_at(table->cell, Vox::TABLE) && !_props_bad.contains("table") && !_guard_kept(table->cell) &&
            !_table_waits() &&
            _b.crafter().count(Vox::TABLE) > 0) {
            engine::Node* near = _b.crafter().station_node("table");
            const bool near_home =
                near && glm::distance(static_cast<PlacedProp*>(near)->position, _home_center()) <= 18.0;
            if (!near_home) {
                _start_prop(table);
                if (started()) return true;
            }
        }
    }
    // 2. The earthworks: foreign blocks in the cut, leaves in the plan's cells.
    if (const std::vector<GridCell> cut = _cut_due(); !cut.empty()) {
        _start_dig(cut, "");
        return true;
    }
    // The bed ahead of the walls: until it stands in the house, every
    // night is a walk to the town's bed and back.
    if (_early_bed()) return true;
    // 3. The blocks, or what they lack.
    const std::vector<GridCell> missing = _missing();
    _cobble_keep = _furnace_cobble(missing);
    _b.crafter().keep_cobble(_cobble_keep);
    if (!missing.empty()) {
        _prepare_blocks();
        // A trip for stone cut short (a meal, a forage walk, a fight) goes
        // back down its stair while the bag lacks what it went for and the
        // stair is nearer than the house: the few blocks in the bag would
        // take the bot home and out to the quarry again for each such break.
        if (_stone_trip_open()) {
            _b.enter("quarry");
            return true;
        }
        // The jackhammer's steps come before the load is laid: the furnace
        // for its ore is made of cobble the walls would use up.
        if (_pick_step()) return true;
        if (_furnace_ahead(missing)) return true;
        if (_bricks_ahead()) return true;
        if (_fill_ahead()) return true;
        if (_panes_ahead(missing)) return true;
        if (_bed_corner_bricks()) return true;
        if (_corner_bricks()) return true;
        if (_have_any_for(missing)) {
            _b.enter("build");
            return true;
        }
        // With every pane left smelting the glass errand would only wait by
        // the furnace: the props go in meanwhile, and the wait comes after.
        if (!_panes_on_the_way(missing) && _gather_for(missing, true)) return true;
        // Cells only a guard's ground reaches wait for the burn-down; the
        // material for them is gathered meanwhile.
        if (_guard_holds(missing) && _gather_more(missing)) return true;
        // A dirt search that found none turned the fill to the bag's stand-in.
        if (_have_any_for(missing)) {
            _b.enter("build");
            return true;
        }
    }
    // 4. The scaffolds come down once the blocks stand.
    if (missing.empty() && _scaffold_cleanup()) return true;
    // 5. The props of the bare house.
    bool held = false, table_held = false;
    for (const PlanProp& prop : _bp.props) {
        if (prop.late || _props_bad.contains(prop.tag)) continue;
        if (_prop_at(prop.cell, prop.item)) continue;
        if (_guard_kept(prop.cell)) {
            held = true;
            continue;
        }
        if (prop.tag == "table" && _table_waits()) {
            table_held = true;
            continue;
        }
        // A bed given up or waiting for a tool leaves the step to the next prop:
        // ended here with no state entered, it left the bot with nothing to do.
        if (!_bed_half_free(prop)) {
            if (_bed_half_blocked(prop, false)) return true;
            continue;
        }
        // A prop given up without a walk still ends this step: the next takes the next prop.
        _start_prop(&prop);
        return true;
    }
    // A prop that waits for a guard is no finished house: the bot waits
    // for the wreck to burn down, outside its guard's ground.
    if (held) {
        _b.log_once("home_guard_wait", "у дома охрана челнока - жду, пока обломки догорят", 60.0);
        _b.enter("rest");
        return true;
    }
    if (table_held) {
        _b.enter("rest");
        return true;
    }
    return false;
}

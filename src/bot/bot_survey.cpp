// Choosing where to build: the bot stands still and examines the columns
// around it, nearest first, ten a frame, until the site check accepts one
// for its house (or, during shelter work, for a shelter); and the giving
// way of a site another bot took in the same moment.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_path.h"
#include "bot/bot_radiation.h"
#include "bot/site_fell.h"
#include "bot/survey_ring.h"
#include "bot/wreck_reach.h"
#include "engine/core/log.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "world/world.h"

namespace {

constexpr int SURVEY_LAYERS[] = {0, -1, 1, -2, 2, -3, 3};
constexpr double SHELTER_SPREAD = 16.0;
// A site's centre keeps this far outside a ruin's radiation.
constexpr double RUIN_MARGIN = 12.0;

bool near_ruin(const glm::dvec3& centre, const std::vector<BotRadiation::Zone>& zones) {
    for (const BotRadiation::Zone& z : zones)
        if (glm::distance(centre, z.centre) < z.radius + RUIN_MARGIN) return true;
    return false;
}

// Whether any of the footprint round `centre` (half its diagonal) lies
// within a guarded wreck's reach: a guard risen there shoots whoever works
// on that house, and a lying one rises at the first walk past it.
bool near_guard(const glm::dvec3& centre, double half, const std::vector<BotPath::Zone>& wrecks) {
    for (const BotPath::Zone& z : wrecks)
        if (glm::distance(centre, z.centre) < z.radius + half) return true;
    return false;
}

double half_diagonal(const SiteBlueprint& plan) { return 0.5 * std::hypot(double(plan.w), double(plan.d)); }

}  // namespace

std::string BotBuilder::_survey_role() const { return _work == "shelter" ? "shelter" : _b.options().role; }

void BotBuilder::_survey_begin() {
    _survey.begin(_b.ground().stand_now(), _b.planet_index());
    // A site another bot chose a moment ago must count: read the board afresh.
    _b.board().refresh();
    _wood_begin();
}

BotBuilder::SurveyCheck BotBuilder::_survey_check() const {
    SurveyCheck out;
    out.role = _survey_role();
    out.shelter = out.role == "shelter";
    out.plan = BotPlans::site_blueprint(out.role);
    // Other bots' homes on this server and planet keep their distance.
    for (const engine::Json& r : _b.board().others(_b.options().bot_name, _b.server_key(), _b.planet_index()))
        if (r.contains("home"))
            if (auto v = BotShared::to_v3(r["home"])) out.avoid.push_back(*v);
    out.relax = out.shelter ? 0 : std::min(_survey.fails() / 8, 3);
    out.zones = _b.hot_zones();
    if (World* w = _b.world()) out.wrecks = guarded_wrecks(*w);
    out.read = _reader();
    World* w = _b.world();
    out.touch = [w](const glm::dvec3& pos) { return w && w->may_touch(pos); };
    // In among the trees of a wood every footprint holds a trunk: the pass
    // there found no site and the bot went back to the woodless one it held.
    // The trunks in a site's way are wood its house wants anyway.
    out.fell = !out.shelter && _wood_back.has_value();
    return out;
}

std::optional<std::pair<GridCell, SiteEarth>> BotBuilder::_survey_column(const SurveyCheck& check,
                                                                        const GridCell& base,
                                                                        std::pair<int, int> off) const {
    const int ci = base.i + off.first, cj = base.j + off.second;
    if (ci < 0 || cj < 0 || ci >= Geom::COLS || cj >= Geom::COLS) return std::nullopt;
    // Only the stand layer nearest the base's is tried.
    for (int dy : SURVEY_LAYERS) {
        const GridCell c{base.face, ci, cj, base.y + dy};
        if (!BotHouse::stand(check.read, c)) continue;
        // A home at a ruin's edge is a home every walk to it is refused.
        if (near_ruin(BotGround::cell_centre(c), check.zones)) return std::nullopt;
        if (near_guard(BotGround::cell_centre(c), half_diagonal(check.plan), check.wrecks)) return std::nullopt;
        const GridCell site{c.face, ci - check.plan.w / 2, cj - check.plan.d / 2, c.y};
        const double spread = check.shelter ? SHELTER_SPREAD : SPREAD;
        auto earth = BotHouse::site_plan(check.read, check.touch, check.plan, site, check.avoid, false, spread,
                                         check.relax);
        if (!earth && check.fell)
            earth = SiteFell::plan(check.read, check.touch, check.plan, site, check.avoid, spread, check.relax);
        // An explorer's rocket must be able to lay its ramp on ground a walk reaches.
        if (!earth || (check.role == "explorer" && !_b.pad_site_ok(site))) return std::nullopt;
        return std::pair{site, std::move(*earth)};
    }
    return std::nullopt;
}

GridCell BotBuilder::_walk_end(const SurveyCheck& check, const glm::dvec3& goal) const {
    const BlockCell at = Geom::block_at(goal);
    for (int k = 0; k <= BotPath::STAND_REACH; ++k)
        for (const int dy : {-k, k}) {
            const GridCell c{at.face, at.i, at.j, at.y + dy};
            if (!BotHouse::stand(check.read, c)) continue;
            const BlockId below = BlockId(check.read(c.face, c.i, c.j, c.y - 1));
            if (!Vox::is_log(below) && !Vox::is_leaves(below)) return c;
        }
    return NO_CELL;
}

bool BotBuilder::_site_near(const SurveyCheck& check, const GridCell& base) const {
    if (base == NO_CELL) return false;
    // The ring is nearest first: the columns within the radius come first.
    static const std::vector<std::pair<int, int>> RING = SurveyRing::offsets();
    for (const auto& off : RING) {
        if (off.first * off.first + off.second * off.second > LOOK_RADIUS * LOOK_RADIUS) break;
        if (_survey_column(check, base, off)) return true;
    }
    return false;
}

void BotBuilder::_do_survey(double delta) {
    Player* p = _b.player();
    World* w = _b.world();
    if (!p || !w) return;
    _b.body().key(engine::Key::W, false);
    _b.body().pitch_to(-0.3, delta);
    if (_survey.base() == NO_CELL) {
        _b.enter("walk");
        return;
    }
    SurveyCheck check = _survey_check();
    const bool wood = _wood_rule();
    const bool looked = !wood || _wood_look(check);
    for (int n = 0; n < SURVEY_PER_FRAME; ++n) {
        std::optional<std::pair<int, int>> off;
        if (_survey_held) {
            // A site waits for the look for trees to judge it.
            if (!looked) return;
            off = _survey_held;
            _survey_held.reset();
        } else {
            if (!_survey.left() && _woodless_off) {
                _woodless_end(check);
                return;
            }
            // The look over the loaded ground outlasts the ring, and what
            // a pass with no site does next turns on the woods it saw.
            if (!_survey.left() && !looked) return;
            off = _survey.next();
        }
        if (!off) {
            if (_wood_back_taken(check)) return;
            const std::string title(BotPlans::title(check.role));
            _b.log(engine::strf("рядом негде строить (%s), ищу дальше", title.c_str()));
            if (_survey.fails() % 5 == 0)
                _b.log(engine::strf("ОТЧЁТ: %d раз не нашёл места под %s", _survey.fails(), title.c_str()));
            if (check.shelter) {
                _work.clear();
                if (_site != NO_CELL) _use_plan(_home);
                _b.enter("idle");
                return;
            }
            _b.walker().set_next_goal(_walk_on_goal(check));
            _b.enter("walk");
            return;
        }
        const auto found = _survey_column(check, _survey.base(), *off);
        if (!found) continue;
        // The board was read when the pass began; a bot that chose its site
        // since then must count before this one is taken.
        _b.board().refresh();
        check.avoid = _survey_check().avoid;
        if (!_survey_column(check, _survey.base(), *off)) continue;
        if (wood) {
            if (!looked) {
                _survey_held = off;
                return;
            }
            // Short of the trunks wanted the site is held back, the one
            // with most of them kept: the first of the ring lay as often
            // at the far edge of the wood as in it.
            const std::optional<int> n = _site_trunks(check, found->first);
            if (n && *n < _wood_want) {
                if (!_woodless_off || *n > _woodless_n) {
                    _woodless_off = off;
                    _woodless_n = *n;
                }
                continue;
            }
            if (n) _b.log(engine::strf("у места деревьев %d, нужно %d", *n, _wood_want));
        }
        _site_found(found->first, found->second);
        return;
    }
}

glm::dvec3 BotBuilder::_walk_on_goal(const SurveyCheck& check) const {
    // A stroll of a few metres would bring the next pass back over the
    // columns just refused, or towards the homes that crowded them.
    const GridCell& base = _survey.base();
    const glm::dvec3 here = BotGround::cell_centre(base);
    std::vector<glm::dvec3> crowd;
    for (const glm::dvec3& h : check.avoid)
        if (glm::distance(h, here) < SPREAD + SurveyRing::RADIUS) crowd.push_back(h);
    // A ruin whose margin took columns of this pass pushes as hard as a home
    // standing where that margin comes nearest: walking on along the same
    // line leads deeper into ground that is refused.
    for (const BotRadiation::Zone& z : check.zones) {
        const double d = glm::distance(here, z.centre);
        const double edge = d - (z.radius + RUIN_MARGIN);
        if (edge < SurveyRing::RADIUS && d > 1e-6) crowd.push_back(here + (z.centre - here) / d * std::max(1.0, edge));
    }
    // So does a guarded wreck's reach.
    for (const BotPath::Zone& z : check.wrecks) {
        const double d = glm::distance(here, z.centre);
        const double edge = d - (z.radius + half_diagonal(check.plan));
        if (edge < SurveyRing::RADIUS && d > 1e-6) crowd.push_back(here + (z.centre - here) / d * std::max(1.0, edge));
    }
    // A goal in a ruin's margin would put the whole next pass there, and one
    // whose pass would overlap a pass already refused walks back and forth
    // between the same places.
    std::vector<glm::dvec3> walked;
    for (const GridCell& c : _survey.refused(_b.planet_index()))
        if (c != base) walked.push_back(BotGround::cell_centre(c));
    const auto examined = [&](const glm::dvec3& g) {
        if (near_ruin(g, check.zones) || near_guard(g, half_diagonal(check.plan), check.wrecks)) return true;
        for (const glm::dvec3& c : walked)
            if (glm::distance(g, c) < 2.0 * SurveyRing::RADIUS) return true;
        return false;
    };
    // The loaded ground ahead can be judged from here: of the ways on, one
    // whose pass would take a site near its start saves the passes that the
    // woods, slopes and water of the others would refuse. The radius leaves
    // the walk room to end a few columns off its goal.
    const auto promising = [&](const glm::dvec3& g) { return _site_near(check, _walk_end(check, g)); };
    return _b.survey_goal(crowd, examined, promising);
}

void BotBuilder::_site_found(const GridCell& site, const SiteEarth& earth) {
    if (_work == "shelter") {
        HousePlan plan = BotPlans::world_plan("shelter", site);
        _add_earth(plan, earth);
        _shelters.push_back(site);
        _save_home();
        _use_plan(plan);
        _b.log(engine::strf("ставлю навес у посёлка (%d-й)", int(_shelters.size())));
        _b.next();
        return;
    }
    if (_wood_back)
        if (const int n = SiteFell::felled(_reader(), earth); n > 0)
            _b.log(engine::strf("место в лесу: валю деревьев под дом - %d", n));
    _wood_back.reset();
    _wood_round = false;
    _earth = earth;
    _set_site(site);
    _save_home();
    _claim.taken(_b.now(), _b.stats["placed"]);
    const double away = _b.player() ? glm::distance(_b.player()->position_d(), _home_center()) : 0.0;
    _b.log(engine::strf("выбрал место для дома (%s) в %.0f м от себя, блоков %d, срезать %d, засыпать %d",
                         std::string(BotPlans::title(_b.options().role)).c_str(), away, int(_cells.size()),
                         int(earth.dig.size()), int(earth.fill.size())));
    _b.publish();
    _house_step();
}

bool BotBuilder::yield_site(bool free) {
    if (_site == NO_CELL) return false;
    if (_claim.due(_b.now(), _b.stats["placed"])) {
        // The board's cache may be seconds old, and the other bot's record
        // was written in the same second as this one's.
        _b.board().refresh();
        const SiteClaim::Home me =
            SiteClaim::home_of(_b.options().bot_name, _b.options().role, _site, _home_center());
        _claim.look(me, _b.board().others(_b.options().bot_name, _b.server_key(), _b.planet_index()), SPREAD);
    }
    const bool table = _setting_yard_table();
    if (_claim.yield_to().empty() || !(free || table)) return false;
    if (table) _use.reset();
    // Read before the plan goes with the site.
    const std::vector<PlacedProp*> left = _props_standing();
    _give_way();
    // A prop set down there already (the yard table, once its errand was
    // over) stayed behind on ground no longer the bot's: the next site would
    // lack it, and the bag what makes another.
    if (!_take_back.start(left)) _b.next();
    return true;
}

std::vector<PlacedProp*> BotBuilder::_props_standing() const {
    std::vector<PlacedProp*> out;
    for (const PlanProp& row : _home.props)
        if (engine::Node* n = _prop_at(row.cell, row.item)) out.push_back(static_cast<PlacedProp*>(n));
    return out;
}

// The yard table on its way down is no errand to finish first: set down on
// the site given up, it stays behind there, and at the next site the bot
// has no table to make its shovel at, and no cobble to make another. Once
// the press is out, the table is the server's to set down: that one waits,
// and is taken back once it stands.
bool BotBuilder::_setting_yard_table() const {
    if (!_use || _use->kind != "prop" || _use->item != Vox::TABLE || _use->tag != "table") return false;
    if (_use->pressed > -100.0) return false;
    const std::string& st = _b.state;
    return st == "use" || ((st == "goto" || st == "walk") && _b.walker().after() == "use");
}

void BotBuilder::_give_way() {
    _b.log(engine::strf("место для дома в тот же миг выбрал %s - уступаю, ищу другое", _claim.yield_to().c_str()));
    _claim.close();
    _site = NO_CELL;
    _earth = SiteEarth{};
    _home = HousePlan{};
    _use_plan(_home);
    _dig_q.clear();
    _quarry.reset();
    _pending_until = 0.0;
    _no_dirt = false;
    _dirt_none = false;
    _dirt_far_again = -1000.0;
    _dirt_round = {};
    _table_later = 0.0;
    _table_later_tries = 0;
    // The old site's ground is no longer this bot's to keep others off.
    _zones.expire();
    _b.home_centre.reset();
    _b.pad_at.reset();
    // The choice's own write of the home file may still wait in the writer:
    // once it is down, the file goes, and a restart surveys anew.
    _b.files().flush();
    std::error_code ec;
    std::filesystem::remove(BotHomeFile::path(_b.links().user_dir, _b.options().bot_name), ec);
    _b.publish();
}

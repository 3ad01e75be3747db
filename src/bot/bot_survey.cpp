// Choosing where to build: the bot stands still and examines the columns
// around it, nearest first, ten a frame, until the site check accepts one
// for its house (or, during shelter work, for a shelter).
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_radiation.h"
#include "bot/survey_ring.h"
#include "engine/core/log.h"
#include "planet/geom.h"
#include "player/player.h"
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

}  // namespace

std::string BotBuilder::_survey_role() const { return _work == "shelter" ? "shelter" : _b.options().role; }

void BotBuilder::_survey_begin() {
    _survey.begin(_b.ground().stand_now(), _b.planet_index());
    // A site another bot chose a moment ago must count: read the board afresh.
    _b.board().refresh();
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
    const std::string role = _survey_role();
    const bool shelter = role == "shelter";
    const SiteBlueprint plan = BotPlans::site_blueprint(role);
    // Other bots' homes on this server and planet keep their distance.
    const auto homes = [this] {
        std::vector<glm::dvec3> out;
        for (const engine::Json& r : _b.board().others(_b.options().bot_name, _b.server_key(), _b.planet_index()))
            if (r.contains("home"))
                if (auto v = BotShared::to_v3(r["home"])) out.push_back(*v);
        return out;
    };
    std::vector<glm::dvec3> avoid = homes();
    const auto read = reader();
    const BotHouse::TouchTest touch = [w](const glm::dvec3& pos) { return w->may_touch(pos); };
    const int relax = shelter ? 0 : std::min(_survey.fails() / 8, 3);
    const std::vector<BotRadiation::Zone> zones = _b.hot_zones();
    const GridCell& base = _survey.base();
    for (int n = 0; n < SURVEY_PER_FRAME; ++n) {
        const auto off = _survey.next();
        if (!off) {
            const std::string title(BotPlans::title(role));
            _b.log(engine::strf("рядом негде строить (%s), ищу дальше", title.c_str()));
            if (_survey.fails() % 5 == 0)
                _b.log(engine::strf("ОТЧЁТ: %d раз не нашёл места под %s", _survey.fails(), title.c_str()));
            if (shelter) {
                _work.clear();
                if (_site != NO_CELL) _use_plan(_home);
                _b.enter("idle");
                return;
            }
            _b.walker().set_next_goal(_walk_on_goal(avoid, zones));
            _b.enter("walk");
            return;
        }
        const auto [x, y] = *off;
        const int ci = base.i + x, cj = base.j + y;
        if (ci < 0 || cj < 0 || ci >= Geom::COLS || cj >= Geom::COLS) continue;
        for (int dy : SURVEY_LAYERS) {
            const GridCell c{base.face, ci, cj, base.y + dy};
            if (!BotHouse::stand(read, c)) continue;
            // A home at a ruin's edge is a home every walk to it is refused.
            if (near_ruin(BotGround::cell_centre(c), zones)) break;
            const GridCell site{c.face, ci - plan.w / 2, cj - plan.d / 2, c.y};
            const auto earth = BotHouse::site_plan(read, touch, plan, site, avoid, false,
                                                   shelter ? SHELTER_SPREAD : SPREAD, relax);
            // An explorer's rocket must be able to lay its ramp on ground a walk reaches.
            const bool pad_ok = role != "explorer" || _b.pad_site_ok(site);
            if (earth && pad_ok) {
                // The board was read when the pass began; a bot that chose its
                // site since then must count before this one is taken.
                _b.board().refresh();
                avoid = homes();
                if (!BotHouse::site_plan(read, touch, plan, site, avoid, false, shelter ? SHELTER_SPREAD : SPREAD,
                                         relax))
                    break;
                _site_found(site, *earth);
                return;
            }
            break;
        }
    }
}

glm::dvec3 BotBuilder::_walk_on_goal(const std::vector<glm::dvec3>& homes,
                                     const std::vector<BotRadiation::Zone>& zones) const {
    // A stroll of a few metres would bring the next pass back over the
    // columns just refused, or towards the homes that crowded them.
    const GridCell& base = _survey.base();
    const glm::dvec3 here = BotGround::cell_centre(base);
    std::vector<glm::dvec3> crowd;
    for (const glm::dvec3& h : homes)
        if (glm::distance(h, here) < SPREAD + SurveyRing::RADIUS) crowd.push_back(h);
    // A ruin whose margin took columns of this pass pushes as hard as a home
    // standing where that margin comes nearest: walking on along the same
    // line leads deeper into ground that is refused.
    for (const BotRadiation::Zone& z : zones) {
        const double d = glm::distance(here, z.centre);
        const double edge = d - (z.radius + RUIN_MARGIN);
        if (edge < SurveyRing::RADIUS && d > 1e-6) crowd.push_back(here + (z.centre - here) / d * std::max(1.0, edge));
    }
    // A goal in a ruin's margin would put the whole next pass there, and one
    // whose pass would overlap a pass already refused walks back and forth
    // between the same places.
    std::vector<glm::dvec3> walked;
    for (const GridCell& c : _survey.refused(_b.planet_index()))
        if (c != base) walked.push_back(BotGround::cell_centre(c));
    const auto examined = [&](const glm::dvec3& g) {
        if (near_ruin(g, zones)) return true;
        for (const glm::dvec3& c : walked)
            if (glm::distance(g, c) < 2.0 * SurveyRing::RADIUS) return true;
        return false;
    };
    return _b.survey_goal(crowd, examined);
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
    _earth = earth;
    _set_site(site);
    _save_home();
    const double away = _b.player() ? glm::distance(_b.player()->position_d(), _home_center()) : 0.0;
    _b.log(engine::strf("выбрал место для дома (%s) в %.0f м от себя, блоков %d, срезать %d, засыпать %d",
                         std::string(BotPlans::title(_b.options().role)).c_str(), away, int(_cells.size()),
                         int(earth.dig.size()), int(earth.fill.size())));
    _b.publish();
    _house_step();
}

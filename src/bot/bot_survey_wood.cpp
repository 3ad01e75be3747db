// A home by a wood: the survey's own look for trees over the ground around
// it, and the walk to a wood that the sites of a pass all lie far from. The
// trunks each look sees are remembered as any look's are, so a pass on bare
// ground knows the wood an earlier pass saw, and the first walk for wood
// from the new home goes straight to its trees.
#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/site_wood.h"
#include "bot/survey_ring.h"
#include "engine/core/log.h"
#include "planet/vox.h"
#include "world/world.h"

namespace {

constexpr double WOOD_ARRIVE = 6.0;
// A wood farther off was seen from a pass well away, at the edge of the
// ground then loaded: in the crew's hour passes by such woods more often
// found no site than one, and the walk there and back cost a minute.
constexpr double WOOD_FAR = 90.0;
// A wood with all the trees a log house wants, seen out to this far where
// its pass saw no tree at all.
constexpr double WOOD_FAR_BLIND = TreeSearch::FAR_R;
// The walk ends this far short of the wood's nearest trunk: in among the
// trees every footprint holds a trunk, and the pass there finds no site.
constexpr double WOOD_EDGE = 10.0;
// The walk round a wood tries points this many steps of a full turn about
// its trunk, at its edge and a pass's width out from there.
constexpr int SIDE_STEPS = 8;

}  // namespace

bool BotBuilder::_wood_rule() const {
    // A shelter is a roof for a night, and a colony's ground is judged by its water.
    return _wood_walks < WOOD_WALKS && _survey_role() != "shelter" && _b.planet_index() == Bot::HOME_PLANET;
}

bool BotBuilder::_blind_rule(const SurveyCheck& check) const {
    // The walls of a log house take a tree for every five blocks: a home
    // chosen where no pass saw a tree walked 100 m and more to each of
    // them, while a look from a pass a walk on often finds a wood.
    return _wood_walks < BLIND_WALKS && Vox::is_log(BlockId(BotPlans::style(check.role).wall));
}

glm::dvec3 BotBuilder::_blind_goal(const SurveyCheck& check) const {
    // A trunk an earlier look saw, too far off to walk to for its own
    // sake, still tells which way the woods lie: the walk on heads that
    // way, a pass's width on, and the look from there may reach them.
    const glm::dvec3 here = BotGround::cell_centre(_survey.base());
    const glm::dvec3 up = glm::normalize(here);
    std::optional<glm::dvec3> near;
    for (const GridCell& t : _trees.seen()) {
        if (!_seen_tree(t)) continue;
        const glm::dvec3 at = BotGround::cell_centre(t);
        if (!near || glm::distance(at, here) < glm::distance(*near, here)) near = at;
    }
    if (near) {
        const glm::dvec3 off = *near - here;
        const glm::dvec3 flat = off - up * glm::dot(off, up);
        if (glm::length(flat) > BLIND_HOP) return here + glm::normalize(flat) * BLIND_HOP;
    }
    return _walk_on_goal(check);
}

void BotBuilder::_wood_begin() {
    _wood_looked = false;
    _wood_far = false;
    _wood_goal.reset();
    _wood_at_hand = false;
    _survey_held.reset();
    _woodless_off.reset();
    _woodless_n = -1;
    _rich_goal.reset();
    if (_wood_rule() && _survey.base() != NO_CELL) _trees.look(_survey.base());
}

int BotBuilder::_plan_logs(std::string_view role) {
    int n = 0;
    for (const PlanBlock& b : BotPlans::world_plan(role, GridCell{0, 0, 0, 0}).blocks)
        n += Vox::is_log(BlockId(b.block));
    return n;
}

glm::dvec3 BotBuilder::_wood_edge(const glm::dvec3& trunk) const {
    const glm::dvec3 here = BotGround::cell_centre(_survey.base());
    const double far = glm::distance(trunk, here);
    return far > WOOD_EDGE ? trunk + (here - trunk) * (WOOD_EDGE / far) : here;
}

bool BotBuilder::_wood_look(const SurveyCheck& check) {
    if (_wood_looked) return true;
    if (_trees.base() != _survey.base()) _trees.look(_survey.base());
    _trees.scan(_reader(), _tree_keep(false));
    if (!_trees.scanned()) return false;
    _wood_goals(check);
    // A log house whose pass sees no tree at all walked on blind, away
    // from the woods as often as towards them, and then took a site with
    // none: the trees were fetched from 70 m and more all through its
    // build. The ground loaded about the pass reaches past its look, and
    // a wood there is walked to like one the pass saw.
    if (!_wood_far && !_wood_goal && !_rich_goal && _blind_rule(check)) {
        _wood_far = true;
        _trees.look(_survey.base(), TreeSearch::FAR_R);
        return false;
    }
    _wood_looked = true;
    return true;
}

void BotBuilder::_wood_goals(const SurveyCheck& check) {
    std::vector<glm::dvec3> trunks;
    for (const GridCell& t : _trees.seen())
        if (_seen_tree(t)) trunks.push_back(BotGround::cell_centre(t));
    const glm::dvec3 here = BotGround::cell_centre(_survey.base());
    std::vector<glm::dvec3> refused;
    for (const GridCell& c : _survey.refused(_b.planet_index())) refused.push_back(BotGround::cell_centre(c));
    // A wood whose edge another home spaces out, the town or a claim holds,
    // or a pass has already refused, would only cost the walk there and back.
    const World* w = _b.world();
    const auto usable_within = [&](const glm::dvec3& trunk, double far) {
        if (glm::distance(trunk, here) > far) return false;
        const glm::dvec3 edge = _wood_edge(trunk);
        if (w && !w->may_touch(edge)) return false;
        for (const glm::dvec3& h : check.avoid)
            if (glm::distance(h, edge) < SPREAD) return false;
        for (const glm::dvec3& c : refused)
            if (glm::distance(c, edge) < SurveyRing::RADIUS) return false;
        return true;
    };
    const auto usable = [&](const glm::dvec3& trunk) { return usable_within(trunk, WOOD_FAR); };
    _wood_goal = SiteWood::nearest_wood(trunks, here, usable);
    // A clump is enough for a house of stone; one of logs fells a tree for
    // every few blocks of its walls, and a wood with all of them is worth
    // the walk even past a clump at hand.
    const bool logs = Vox::is_log(BlockId(BotPlans::style(check.role).wall));
    _wood_want = logs ? SiteWood::trees_wanted(_plan_logs(check.role)) : SiteWood::TREES;
    // Where the pass saw no tree at all, one out to the edge of the loaded
    // ground is worth the longer walk: the alternative is a site with none.
    const double rich_far = _wood_far ? WOOD_FAR_BLIND : WOOD_FAR;
    const auto rich_usable = [&](const glm::dvec3& trunk) {
        return glm::distance(trunk, here) > SiteWood::NEAR + SurveyRing::RADIUS && usable_within(trunk, rich_far);
    };
    _rich_goal.reset();
    if (_wood_want > SiteWood::TREES)
        _rich_goal = SiteWood::nearest_wood(trunks, here, rich_usable, _wood_want, SiteWood::NEAR);
    // A wood within reach of some site of this pass needs no walk, but the
    // sites by it still come first: taken as they came, the first site of
    // the ring lay as often on the pass's far side from the wood, and every
    // tree of the build was fetched from twice as far.
    _wood_at_hand = _wood_goal && glm::distance(*_wood_goal, here) <= SiteWood::NEAR + SurveyRing::RADIUS;
}

std::optional<int> BotBuilder::_site_trunks(const SurveyCheck& check, const GridCell& site) const {
    if (!_wood_goal) {
        if (_blind_rule(check)) return 0;
        return std::nullopt;
    }
    std::vector<glm::dvec3> trunks;
    for (const GridCell& t : _trees.seen())
        if (_seen_tree(t)) trunks.push_back(BotGround::cell_centre(t));
    const GridCell centre{site.face, site.i + check.plan.w / 2, site.j + check.plan.d / 2, site.y};
    return SiteWood::trunks_near(trunks, BotGround::cell_centre(centre));
}

void BotBuilder::_woodless_end(const SurveyCheck& check) {
    // A clump at hand keeps a house of logs in wood for a quarter of its
    // build; a wood a walk off that holds all its trees is walked to.
    if (_wood_at_hand && !_rich_goal) {
        const auto held = _survey_column(check, _survey.base(), *_woodless_off);
        _woodless_off.reset();
        if (held) {
            _b.log(engine::strf("у места деревьев %d, нужно %d", _woodless_n, _wood_want));
            _site_found(held->first, held->second);
            return;
        }
        // The board took the held site meanwhile: the pass is over.
        _b.walker().set_next_goal(_walk_on_goal(check));
        _b.enter("walk");
        return;
    }
    // Its ground may be out of the loaded ground by the time the pass by
    // the wood fails: the site is kept with its earthworks as judged now.
    _wood_back = _survey_column(check, _survey.base(), *_woodless_off);
    _wood_round = false;
    _wood_back_blind = !_wood_goal && !_rich_goal;
    _woodless_off.reset();
    ++_wood_walks;
    if (!_wood_goal && !_rich_goal) {
        _b.log("место есть, но леса рядом не видно - ищу место дальше");
        _b.walker().set_next_goal(_blind_goal(check));
        _b.enter("walk");
        return;
    }
    const glm::dvec3 here = BotGround::cell_centre(_survey.base());
    const glm::dvec3 wood = _rich_goal ? *_rich_goal : *_wood_goal;
    _b.log(engine::strf("место есть, но лес в %.0f м - иду строиться к лесу", glm::distance(wood, here)));
    _b.walker().go_to(_wood_edge(wood), "survey", WOOD_ARRIVE);
}

bool BotBuilder::_wood_back_taken(const SurveyCheck& check) {
    if (!_wood_back || check.shelter) return false;
    // Held back for want of any tree, the site was taken by the next pass
    // that had none of its own, though that pass saw no tree either: the
    // house then fetched every log from 50 to 140 m. While a walk on is
    // left the held site waits and the bot looks farther on.
    if (_wood_back_blind && _wood_looked && !_wood_goal && !_rich_goal && _wood_rule() && _blind_rule(check)) {
        ++_wood_walks;
        _b.log("места нет, и леса рядом не видно - ищу место дальше");
        _b.walker().set_next_goal(_blind_goal(check));
        _b.enter("walk");
        return true;
    }
    // A pass with no site of its own that sees a wood off beyond its ring
    // has not looked by that wood: the held site lay 40 to 90 m back with no
    // tree near, and every log of the house was then fetched from 50 m and
    // more. The site stays held for the pass by the wood.
    if (_wood_looked && _wood_rule()) {
        const glm::dvec3 here = BotGround::cell_centre(_survey.base());
        const std::optional<glm::dvec3> wood = _rich_goal ? _rich_goal : _wood_goal;
        if (wood && glm::distance(_wood_edge(*wood), here) > SurveyRing::RADIUS) {
            ++_wood_walks;
            _b.log(engine::strf("места нет, но лес в %.0f м - иду строиться к лесу", glm::distance(*wood, here)));
            _b.walker().go_to(_wood_edge(*wood), "survey", WOOD_ARRIVE);
            return true;
        }
    }
    // The pass's own ground by the wood may be all slope, dips and trunks
    // while another side of the same wood has room: the held site lay 34 to
    // 70 m back with no tree near, and every walk for wood from it went 50 m
    // and more. Once, the bot goes round to a side the look ahead finds a
    // site on.
    if (_wood_looked && !_wood_round) {
        const std::optional<glm::dvec3> wood = _rich_goal ? _rich_goal : _wood_goal;
        if (const std::optional<glm::dvec3> side = wood ? _wood_side(check, *wood) : std::nullopt) {
            _wood_round = true;
            _b.log(engine::strf("у леса здесь места нет - обхожу лес, место есть в %.0f м",
                                glm::distance(*side, BotGround::cell_centre(_survey.base()))));
            _b.walker().go_to(*side, "survey", WOOD_ARRIVE);
            return true;
        }
    }
    const auto [site, earth] = *_wood_back;
    _wood_back.reset();
    // Other bots may have chosen their sites since it was held back.
    _b.board().refresh();
    const GridCell centre{site.face, site.i + check.plan.w / 2, site.j + check.plan.d / 2, site.y};
    const glm::dvec3 at = BotGround::cell_centre(centre);
    for (const glm::dvec3& home : _survey_check().avoid)
        if (glm::distance(home, at) < SPREAD) return false;
    // Held back for want of any tree and with none seen since, the site is
    // taken for want of a wood, not of room by one.
    const bool no_wood = !_wood_looked || (!_wood_goal && !_rich_goal);
    _b.log(no_wood ? "леса рядом не видно - беру место, что нашёл раньше"
                   : "у леса места нет - беру место, что нашёл раньше");
    _site_found(site, earth);
    return true;
}

std::optional<glm::dvec3> BotBuilder::_wood_side(const SurveyCheck& check, const glm::dvec3& trunk) const {
    const glm::dvec3 here = BotGround::cell_centre(_survey.base());
    const glm::dvec3 up = glm::normalize(trunk);
    glm::dvec3 off = here - trunk;
    off -= up * glm::dot(off, up);
    if (glm::length(off) < 1e-6) return std::nullopt;
    off = glm::normalize(off);
    std::vector<glm::dvec3> refused;
    for (const GridCell& c : _survey.refused(_b.planet_index())) refused.push_back(BotGround::cell_centre(c));
    refused.push_back(here);
    const World* w = _b.world();
    // Nearest this pass first, either way round; a point on ground a pass has
    // refused would only cost the walk.
    for (const double r : {WOOD_EDGE, WOOD_EDGE + SurveyRing::RADIUS})
        for (int k = 1; k <= SIDE_STEPS / 2; ++k)
            for (const int turn : {k, -k}) {
                if (k == SIDE_STEPS / 2 && turn < 0) continue;
                const double a = 2.0 * 3.14159265358979 * turn / SIDE_STEPS;
                const glm::dvec3 goal = trunk + (glm::angleAxis(a, up) * off) * r;
                const bool walked = std::any_of(refused.begin(), refused.end(), [&](const glm::dvec3& c) {
                    return glm::distance(c, goal) < SurveyRing::RADIUS;
                });
                if (walked || (w && !w->may_touch(goal)) || !(w && w->chunk_ready_at(goal))) continue;
                if (_site_near(check, _walk_end(check, goal))) return goal;
            }
    return std::nullopt;
}

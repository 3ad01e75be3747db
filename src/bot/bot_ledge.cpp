// Off a ledge: a walk that finds no path from the top of a rock whose every
// side drops deeper than a walking step goes down. There is no wall to cut a
// step into and none to raise a pillar against, and the walk would be tried
// again frame after frame where the bot stands. Its floor is walked for an
// edge whose drop the fall takes little health for and whose landing lies
// nearer the goal with a way on from it; the bot walks to that edge, steps
// off, and takes the walk up again from the ground below. A landing a walk
// gets to is walked to instead, and a floor jumped off once for a goal is not
// jumped off again for it a while after.
#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <unordered_set>
#include <vector>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/fall_rule.h"
#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "planet/geom.h"
#include "player/hero_life.h"
#include "player/player.h"

namespace {

constexpr int SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
// The landing must bring the bot this much nearer the goal than it stands.
constexpr double HOP_GAIN = 0.5;
// The edge is walked to within this, and the landing column's centre steered for.
constexpr double EDGE_NEAR = 0.35;
// A landing tried with a path on from it, nearest the goal first.
constexpr int HOP_TRIES = 3;
// A floor of more cells than this, closed all round, is a room, not a
// top or a shaft the bot is shut in on.
constexpr int SHUT_IN_CELLS = 6;

struct Edge {
    GridCell from, to;
    double gap;
};

}  // namespace

double BotBuilder::_fall_hurt(int layers) const {
    const Player* p = _b.player();
    return FallRule::hurt(double(layers), p ? p->gravity : 24.0);
}

bool BotBuilder::_hop_down(const GridCell& st) {
    Player* p = _b.player();
    if (!p || st == NO_CELL || _in_quarry()) return false;
    const glm::dvec3 goal = _b.walker().goal();
    const double here = glm::distance(BotGround::cell_centre(st), goal);
    const double health = p->life().survival.vitals.health;
    // A hop still pending when the next escape is asked for never got to
    // its edge: its landing is not chosen again.
    if (_hop) {
        _hop_bad.insert(_hop->to);
        _hop.reset();
    }
    // Under its own roof no jump goes down outside the house: the floor
    // walked for one led up the stair, through the hatch onto the roof (or
    // onto a wall still being raised), and the jump left the house over its
    // wall with a hard landing, the door beside it. Up on the roof (laying
    // it) the eaves are the way down.
    const std::optional<int> st_h = _own_house_height(st);
    const bool indoors = st_h && *st_h >= 0 && *st_h <= BotPlans::BIG_H_CEILING;
    // The floor as the hero walks it (a step up of one layer, drops of up to
    // the path finder's), and the edges of it a deeper drop goes over.
    std::vector<Edge> edges;
    std::deque<GridCell> open{st};
    std::unordered_set<GridCell> seen{st};
    while (!open.empty()) {
        const GridCell c = open.front();
        open.pop_front();
        // The floor's steps are the path finder's own: a floor walked by a
        // looser rule (down through a wall into the cave under it) reached
        // edges no walk leads to, and the bot was sent to them frame after
        // frame without moving.
        const BotPath::Steps steps = _b.path_finder().steps(c);
        for (const auto& s : SIDES) {
            const int i = c.i + s[0], j = c.j + s[1];
            if (unsigned(i) >= unsigned(Geom::COLS) || unsigned(j) >= unsigned(Geom::COLS)) continue;
            if (std::abs(i - st.i) > PIT_WALK || std::abs(j - st.j) > PIT_WALK) continue;
            bool step = false;
            for (const BotPath::Step& t : steps) {
                if (t.cell.face != c.face || t.cell.i != i || t.cell.j != j) continue;
                step = true;
                if (_b.walker().free_stand(t.cell) && seen.insert(t.cell).second) open.push_back(t.cell);
            }
            if (step) continue;
            // Feet and head pass into the column at the floor's level, and
            // nothing stops the fall before the ground it lands on.
            if (_b.ground().solid_at({c.face, i, j, c.y}) || _b.ground().solid_at({c.face, i, j, c.y + 1})) continue;
            if (indoors && _own_house_height(c) && !_own_house_height({c.face, i, j, c.y})) continue;
            for (int k = 1; k <= HOP_DEEPEST; ++k) {
                const GridCell n{c.face, i, j, c.y - k};
                if (_b.walker().free_stand(n)) {
                    const double hurt = _fall_hurt(k);
                    const double gap = glm::distance(BotGround::cell_centre(n), goal);
                    if (k > BotPath::DROP && hurt <= HOP_HURT_MAX && health - hurt >= HOP_HEALTH_LEFT &&
                        gap < here - HOP_GAIN && !_hop_bad.contains(n))
                        edges.push_back({c, n, gap});
                    break;
                }
                if (_b.ground().solid_at(n)) break;
            }
        }
    }
    // Back on a floor it jumped off before, for the same goal: the walk on
    // from below led up to it again, and a second jump would only go round
    // the same ring. Nothing more is tried from here; the walk's follow-up
    // judges the goal.
    const double now = _b.now();
    std::erase_if(_hopped, [now](const Hopped& h) { return now - h.t > HOP_AGAIN || h.t > now; });
    for (const Hopped& h : _hopped)
        if (seen.contains(h.from) && glm::distance(h.goal, goal) < HOP_SAME_GOAL) {
            _b.log_once("hopagain", "ОТЧЁТ: снова там, откуда уже спрыгивал - дальше отсюда не иду", 120.0);
            return true;
        }
    // A landing the floor's own steps lead down to is no reason for a fall:
    // the walk gets there without the hurt. Jumped for all the same (from a
    // hillside whose walk had failed for a search cut short or a body held),
    // the walk on from the landing led back up the slope to the same edge,
    // and the bot jumped off it again and again, a few health each time.
    std::erase_if(edges, [&seen](const Edge& e) { return seen.contains(e.to); });
    // The lowest drop first, as it costs the least health; of drops alike,
    // the landing nearest the goal.
    std::stable_sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        const int da = a.from.y - a.to.y, db = b.from.y - b.to.y;
        return da != db ? da < db : a.gap < b.gap;
    });
    const glm::dvec3 from_st = BotGround::cell_centre(st);
    for (int n = 0; n < int(edges.size()) && n < HOP_TRIES; ++n) {
        const Edge& e = edges[size_t(n)];
        // A landing with no way on toward the goal is only a deeper pit.
        if (_b.path_finder().find(BotGround::cell_centre(e.to), goal).empty()) continue;
        // Nor is one worth the fall that a walk reaches, by a longer way
        // than the floor looked over here. That holds for the ground as it
        // stands: once the way is dug through or taken down the landing is
        // worth the jump again, so it is only passed over this time.
        if (const std::vector<glm::dvec3> way = _b.path_finder().find(from_st, BotGround::cell_centre(e.to));
            !way.empty() && glm::distance(way.back(), BotGround::cell_centre(e.to)) < 0.5)
            continue;
        // Nor is an edge the walk cannot get to.
        if (st != e.from && _b.path_finder().find(from_st, BotGround::cell_centre(e.from)).empty()) {
            _hop_bad.insert(e.to);
            continue;
        }
        _hop = Hop{e.from, e.to, Resume{goal, _b.walker().after(), _b.walker().goal_radius()}, 0.0};
        _b.log(engine::strf("отсюда не сойти - спрыгиваю вниз (%d бл.)", e.from.y - e.to.y));
        if (st == e.from) _b.enter("hop");
        else _b.walker().go_to(BotGround::cell_centre(e.from), "hop", EDGE_NEAR);
        return true;
    }
    return false;
}

std::optional<int> BotBuilder::_own_house_height(const GridCell& c) const {
    const HousePlan& h = _home;
    if (!h.big || h.site.face < 0 || c.face != h.site.face) return std::nullopt;
    if (c.i < h.site.i || c.i >= h.site.i + h.w || c.j < h.site.j || c.j >= h.site.j + h.d) return std::nullopt;
    return c.y - h.site.y;
}

bool BotBuilder::_shut_in(const GridCell& st) const {
    if (st == NO_CELL) return false;
    // The floor as the path walks it: a pillar raised against a rock of its
    // height, or beside the one raised before, is two or three columns wide,
    // a step leads across it and none off it, and judged column by column
    // it was no top at all. Nor is there a drop to hop down from the floor
    // of a shaft: the walk cuts a step out of it instead.
    std::vector<GridCell> floor{st};
    std::unordered_set<GridCell> seen{st};
    for (size_t k = 0; k < floor.size(); ++k)
        for (const BotPath::Step& t : _b.path_finder().steps(floor[k])) {
            if (!_b.walker().free_stand(t.cell) || !seen.insert(t.cell).second) continue;
            if (int(floor.size()) >= SHUT_IN_CELLS) return false;
            floor.push_back(t.cell);
        }
    return true;
}

void BotBuilder::_do_hop(double delta) {
    Player* p = _b.player();
    if (!p || !_hop) {
        _b.next();
        return;
    }
    Hop& h = *_hop;
    h.t += delta;
    const GridCell st = _b.ground().stand_now();
    const bool floor = p->body() && p->body()->is_on_floor();
    if (floor && st != NO_CELL && st.y == h.from.y) h.up = true;
    // Down, off the edge it stood on: the walk goes on from where it landed.
    if (floor && h.up && st != NO_CELL && st.y < h.from.y - BotPath::DROP) {
        const Resume walk = h.walk;
        _hopped.push_back({h.from, walk.goal, _b.now()});
        _hop.reset();
        _b.body().release_all();
        _b.walker().go_to(walk.goal, walk.after, walk.r);
        return;
    }
    // Never got to the edge, or never off it: that landing is not tried again.
    const glm::dvec3 off = BotGround::cell_centre(h.to) - p->position_d();
    const glm::dvec3 u = _b.body().up();
    const glm::dvec3 flat = off - u * glm::dot(off, u);
    const bool at_edge = glm::length(flat) < 1.6;
    // Below the edge's level without having stood on it: the walk there
    // ended short of it, and a bot that took that for the landing went back
    // to the walk it had failed, and to the same hop, every frame.
    const bool short_of_it = floor && !h.up && st != NO_CELL && st.y < h.from.y;
    if (h.t > HOP_TIME || (floor && st.y >= h.from.y && !at_edge) || short_of_it) {
        _hop_bad.insert(h.to);
        _hop.reset();
        _b.body().release_all();
        _b.next();
        return;
    }
    _b.body().turn_to(flat, delta, 8.0);
    _b.body().key(engine::Key::W, glm::length(flat) > 0.2);
}

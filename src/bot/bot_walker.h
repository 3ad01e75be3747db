#pragma once
// BotWalker: where the bot's walk goes. A job names a goal, how near is near
// enough and the state to enter there; the walker keeps that target, finds a
// free cell beside a thing to stand at, and marks the furniture and the
// radiation the path finder keeps out of. The bot's frame steps the walk
// itself (bot_walk.cpp) and reads the target from here.
#include <string>

#include <glm/vec3.hpp>

#include "bot/bot_path.h"

class Bot;
class World;

class BotWalker {
public:
    static constexpr int WIDE_REACH = 16000;
    // Layers above the feet from which a goal's standing cell takes more than a step.
    static constexpr int GOAL_RISE = 2;
    // How far from a thing a stand beside it may lie to use it.
    static constexpr double REACH = 2.6;

    explicit BotWalker(Bot& bot) : _b(bot) {}

    // Walks to `pos`, entering `after` within `near` (0: at the path's end).
    void go_to(const glm::dvec3& pos, const std::string& after, double near = 0.0);
    // The same walk planned with a search of WIDE_REACH cells: the way round
    // an obstacle or a kept-out zone wider than an ordinary search covers.
    void go_wide(const glm::dvec3& pos, const std::string& after, double near = 0.0);
    // Walks out of a coming tree to the stand at `pos`: that walk may cross
    // the tree's other cells, which are no bar while it is not grown.
    void leave_coming_tree(const glm::dvec3& pos, double near);
    // Walks to a free cell beside `pos`, entering `after` there.
    void approach(const glm::dvec3& pos, const std::string& after);
    // An approach to `pos` would be refused: the thing lies in ground a walk
    // keeps out of (a guard's, flames), and so does every stand within
    // reach of it, and the bot is not within reach already.
    bool approach_barred(const glm::dvec3& pos, const std::string& after);
    // Blocks the cells of furniture near the bot or the goal, and of the
    // trees its saplings will grow into (not with `saplings` false: the
    // walk out of a coming tree crosses them), and the radiation zones
    // unless the walk is a raid.
    void mark_furniture(bool saplings = true);
    bool free_stand(const GridCell& c) const;
    // A body standing on `st` would have its feet or its head in the tree
    // a sapling beside it will grow into.
    bool in_coming_tree(const GridCell& st) const;
    // The goal's standing cell lies more than a step up from `st`: however
    // near, it is not reached from here (food on the rim of a pit).
    bool goal_above(const GridCell& st) const;

    // The walk's goal, the state after it, and how near is near enough.
    const glm::dvec3& goal() const { return _goal; }
    const std::string& after() const { return _after; }
    double goal_radius() const { return _goto_r; }
    // Cells the walk's path searches may expand.
    int reach() const { return _reach; }
    void set_goal(const glm::dvec3& goal) { _goal = goal; }
    void clear_after() { _after.clear(); }
    // Changes the walk's goal without planning a way to it.
    void set_walk_target(const glm::dvec3& goal, const std::string& after, double near) {
        _goal = goal;
        _after = after;
        _goto_r = near;
    }
    // Where the walk goes once the present errand is done.
    void set_next_goal(const glm::dvec3& goal) { _next_goal = goal; }
    // The queued goal, taken (zero when none was queued).
    glm::dvec3 take_next_goal() {
        const glm::dvec3 g = _next_goal;
        _next_goal = glm::dvec3(0.0);
        return g;
    }

private:
    Bot& _b;
    glm::dvec3 _goal{0.0};
    std::string _after;
    double _goto_r = 0.0;
    int _reach = BotPath::LIMIT;
    glm::dvec3 _next_goal{0.0};
    // The goal of the walk out of a coming tree; zero when none.
    glm::dvec3 _tree_exit{0.0};

    void _walk(const glm::dvec3& pos, const std::string& after, double near, int reach);
    // The cells the trees of the saplings near the bot or the goal will take.
    void _mark_saplings(World& w, const glm::dvec3& me);
    // The free stand within reach of `pos` (whose standing cell is `c`)
    // out of every kept-out ground, nearest the bot; none when there is none.
    GridCell _reach_stand(const GridCell& c, const glm::dvec3& pos, const std::string& after) const;
};

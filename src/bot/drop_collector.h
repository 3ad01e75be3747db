#pragma once
// DropCollector: the bot's "collect" state, which walks over the drops
// around a place until none is left that the bag takes, for every job that
// leaves drops (a felled tree, a kill, a harvest, a wreck's cargo).
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "planet/block_cell.h"

class Bot;
namespace engine {
class Node;
}

class DropCollector {
public:
    // `cut`: digs the given blocks, then comes back to "collect".
    using CutBlocks = std::function<void(std::vector<BlockCell>)>;
    DropCollector(Bot& bot, CutBlocks cut) : _b(bot), _cut(std::move(cut)) {}

    // A new collect around `centre` within `r`: every pickup when `any`, else
    // only the useful drops. `min_t`: the drops may still be on their way (a
    // wreck's cargo online); look that long before giving up.
    void start(const glm::dvec3& centre, double r, bool any, double min_t);
    // One frame of "collect"; it ends with the bot's next step.
    void step(double delta);
    // The nearest pickup within r of centre the bag takes and that is not
    // ignored; null without one.
    engine::Node* nearest(const glm::dvec3& centre, double r, bool any) const;
    // A drop the bot gave away or could not reach: it is left lying.
    void ignore(engine::Node* drop) { _ignored_drops.insert(drop); }
    // How long this collect looks at least.
    double min_seconds() const { return _collect_min; }

private:
    // A drop given up while leaves of a crown still stand over it: they
    // decay within seconds, and the way to it opens (a felled tree's crown).
    bool _under_leaves(const glm::dvec3& at) const;
    void _give_up(engine::Node* drop, const glm::dvec3& at);
    // Nothing else to take: true while a drop given up under leaves waits
    // for them to go; once they are gone it may be walked to once more.
    bool _wait_for_crown();
    // The leaf blocks the hand cuts to reach a drop it stands by and cannot
    // touch: those under the feet down to the drop's layer (the bot stands
    // on a crown over it), and those of a crown on its way down in the line
    // to it at its layer and one up. Empty when another block bars the way.
    std::vector<BlockCell> _leaves_in_way(const glm::dvec3& at) const;

    Bot& _b;
    CutBlocks _cut;
    glm::dvec3 _centre{0.0};
    double _collect_r = 0.0;
    bool _collect_any = false;
    double _collect_t = 0.0;
    double _collect_start = 0.0;
    double _collect_min = 0.0;
    engine::Node* _drop = nullptr;
    // How far along the ground the target lay when the last walk toward it
    // began; below 0 before the first walk.
    double _walk_gap = -1.0;
    double _drop_scan_t = 0.0;
    double _drop_near_t = 0.0;
    // Walks to the current target that ended short of it.
    int _drop_walks = 0;
    // The drop whose leaves were cut already: cut once, then left as before.
    engine::Node* _leaves_cut_for = nullptr;
    double _jump_check_t = 0.0;
    glm::dvec3 _jump_check_pos{0.0};
    std::unordered_set<engine::Node*> _ignored_drops;
    // This collect's drops given up under leaves, with where they lay.
    std::vector<std::pair<engine::Node*, glm::dvec3>> _under_crown;
};

#pragma once
// The bot's path finder: A* over standable cells of the planet (feet and
// head free, something solid below or water at the feet), stepping to the
// four side neighbours level, one layer up, or down as far as three layers.
// One search expands at most 3500 cells unless the caller allows more; a
// search that misses the goal returns the way to the reached cell nearest to it. Each bot owns one, with
// the furniture cells it must not enter and the zones it keeps out of.
#include <array>
#include <functional>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "planet/block_cell.h"

class BotPath {
public:
    static constexpr int LIMIT = 3500;
    static constexpr int DROP = 3;
    static constexpr int MIN_LAYER = 1;
    static constexpr int MAX_LAYER = 125;
    static constexpr int STAND_REACH = 11;  // layers searched up and down for a standing cell
    static constexpr double NEAR_GOAL = 0.9;
    static constexpr GridCell NO_CELL{-1, -1, -1, -1};

    using BlockReader = std::function<int(int face, int i, int j, int y)>;

    struct Zone {
        glm::dvec3 centre{0.0};
        double radius = 0.0;
        // A guard robot's circle: the robot strikes nobody on the safe
        // ground of the spawn, so the part of its circle that lies there is
        // walked like any other ground.
        bool spares_safe = false;
    };
    struct Step {
        GridCell cell;
        double cost = 0.0;
    };
    // At most one step a side.
    struct Steps {
        std::array<Step, 4> list;
        int count = 0;
        const Step* begin() const { return list.data(); }
        const Step* end() const { return list.data() + count; }
        size_t size() const { return size_t(count); }
        bool empty() const { return count == 0; }
    };

    // The open list: a binary min-heap on f in two parallel lists. An equal
    // parent stays above a new entry and an equal child stays below, so
    // ties leave in one fixed order on every machine.
    class Heap {
    public:
        bool empty() const { return _f.empty(); }
        size_t size() const { return _f.size(); }
        void push(double f, const GridCell& c);
        GridCell pop();

    private:
        std::vector<double> _f;
        std::vector<GridCell> _c;
    };

    explicit BotPath(BlockReader read) : _read(std::move(read)) {}

    // The side between two side-by-side cells that no step crosses, at the
    // layers `layer` and the one above and below it: an open door's leaf
    // stands across it.
    struct Side {
        GridCell a, b;
        int layer = 0;
    };
    // Cells no step may enter, sides no step crosses; zones a path keeps
    // out of. All are replaced before every search.
    std::unordered_set<GridCell> blocked;
    std::vector<Side> shut;
    std::vector<Zone> hot;
    // Zones a walk keeps out of one by one: a zone the start lies in is
    // walked out of, and the others are still kept out of.
    std::vector<Zone> guarded;
    // The safe ground of the spawn (none without it): a zone that spares it
    // keeps no path out of it.
    std::function<bool(const glm::dvec3&)> safe_ground;
    // Whether `p` lies in `z` as a walk keeps out of it.
    bool holds(const Zone& z, const glm::dvec3& p) const;

    bool solid(const GridCell& c) const;
    bool is_water(const GridCell& c) const;
    bool standable(const GridCell& c) const;
    // The standable cell of the column of `pos` nearest its layer: y0, y0-1,
    // y0+1, ... up to 11 layers away; NO_CELL without one.
    GridCell stand_cell(const glm::dvec3& pos) const;
    // The cell a body resting on a floor stands in, its centre at `pos`: the
    // stand cell of its column, unless its feet hang out over a hole deeper
    // than a walking drop while its round foot still rests on the edge of a
    // floor beside (within `radius` of that column): then that floor. Read
    // by its column alone, a body on the rim of a hole stands at the hole's
    // bottom.
    GridCell body_cell(const glm::dvec3& pos, double radius) const;
    // The steps out of a standable cell, in the order +i, -i, +j, -j.
    Steps steps(const GridCell& c) const;
    // Whether a step from `from` to the side neighbour `to` crosses a shut side.
    bool crosses_shut(const GridCell& from, const GridCell& to) const;
    bool in_hot(const glm::dvec3& pos) const;
    // The centres of the cells from the one after the start to the goal or
    // the reached cell nearest it; empty when there is no way nearer. At
    // most `limit` cells are expanded.
    std::vector<glm::dvec3> find(const glm::dvec3& from, const glm::dvec3& to, int limit = LIMIT) const;
    // The stand nearest `from` by the walk (the steps' own costs) that
    // `wanted` takes, the start itself left out; NO_CELL when none lies
    // within `limit` expanded cells. The furniture and the zones are the
    // caller's to judge in `wanted`.
    GridCell nearest(const glm::dvec3& from, const std::function<bool(const GridCell&)>& wanted, int limit) const;
    // Expanded cells of the last search (benchmarks report it).
    int last_expanded() const { return _expanded; }
    // The last search stopped at its limit with cells still to expand and
    // the goal not reached: its "no way" (or its way to the nearest cell)
    // says nothing of whether the goal can be walked to.
    bool last_cut_off() const { return _cut_off; }

private:
    int _block(const GridCell& c) const { return _read(c.face, c.i, c.j, c.y); }

    BlockReader _read;
    mutable int _expanded = 0;
    mutable bool _cut_off = false;
};

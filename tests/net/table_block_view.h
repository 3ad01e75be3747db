#pragma once
// A small planet of blocks for the judges' tests: stone under one layer,
// air above it, and the cells a test sets by hand on top.
#include <map>

#include <glm/vec3.hpp>

#include "net/block_view.h"
#include "planet/geom.h"
#include "planet/vox.h"

class TableBlockView final : public BlockView {
public:
    explicit TableBlockView(int ground_layer = Geom::GROUND) : _ground(ground_layer) {}

    uint8_t block(int, const GridCell& c) override {
        ++_reads;
        if (auto it = _cells.find(c); it != _cells.end()) return it->second;
        return c.y < _ground ? uint8_t(Vox::STONE) : uint8_t(Vox::AIR);
    }
    void set(const GridCell& c, uint8_t b) { _cells[c] = b; }
    // The cell holding a point.
    void set_at(const glm::dvec3& p, uint8_t b) { set(Geom::block_at(p), b); }
    int reads() const { return _reads; }

private:
    int _ground;
    std::map<GridCell, uint8_t> _cells;
    int _reads = 0;
};

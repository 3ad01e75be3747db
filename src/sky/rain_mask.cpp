/*
 * Builds the height map column by column, spread over frames. A rebuild fixes its placement at the
 * start and fills _img under _work; after the last texel both are copied to the finished pair
 * together, so heights and placement there belong to the same rebuild.
 */
#include "sky/rain_mask.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "sky/storm.h"

bool RainMask::step(const glm::dvec3& player, const glm::dvec3& up, double delta, const SkyBlocks& blocks) {
    _last_reads = 0;
    const size_t count = size_t(_res) * size_t(_res);
    if (_img.size() != count) {
        _img.assign(count, OPEN);
        _finished_img.assign(count, OPEN);
        _running = false;
        _cursor = 0;
    }
    if (!_running) {
        // The timer runs down only between rebuilds; it starts at 0, so the first call begins one
        // at once.
        _timer -= delta;
        if (_timer > 0.0 && glm::length(player - _last_pos) < REBUILD_MOVE) return false;
        _timer = REBUILD_TIME;
        _cursor = 0;
        _running = true;
        _last_pos = player;
        storm::surface_frame(up, _work.east, _work.north);
        const double half = WORLD * 0.5;
        _work.origin = player - half * _work.east - half * _work.north;
        _work.base_layer = Geom::block_at(player).y;
        _work.base_radius = Geom::layer_radius(_work.base_layer);
    }
    int budget = LOOKUPS;
    const int hi = std::min(_work.base_layer + ABOVE, Geom::LAYERS - 1);
    const int lo = std::max(_work.base_layer - BELOW, 0);
    // An open column costs up to 47 reads (16 above, 30 below and the player's layer), so a fully
    // open mask gets 32 texels a frame and takes 50 frames.
    while (budget > 0 && _cursor < int(count)) {
        const int x = _cursor % _res, y = _cursor / _res;
        ++_cursor;
        const glm::dvec3 p = _work.origin + _work.east * (x + 0.5) + _work.north * (y + 0.5);
        const BlockCell col = Geom::block_at(p);
        float value = OPEN;
        // A texel once begun is finished in the same frame.
        for (int k = hi; k >= lo; --k) {
            --budget;
            ++_last_reads;
            if (blocks.block(col.face, col.i, col.j, k) != Vox::AIR) {
                // The top face of block k, hence k + 1.
                value = float(Geom::layer_radius(k + 1) - _work.base_radius);
                break;
            }
        }
        _img[size_t(y * _res + x)] = value;
    }
    if (_cursor < int(count)) return false;
    _running = false;
    _cursor = 0;
    _finished_img = _img;
    _finished = _work;
    _ready = true;
    return true;
}

#pragma once
// Points bucketed in cubes of one edge length, so that "which points lie
// within r of here" looks at the few cubes around a point instead of every
// point: the grid pass over hundreds of props stays linear in their number.
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

class NearIndex {
public:
    // `radius`: what most queries ask; cubes twice as wide keep a query to
    // about eight of them.
    explicit NearIndex(double radius) : _edge(radius > 0.0 ? 2.0 * radius : 1.0) {}

    void add(int id, const glm::dvec3& p) {
        if (!std::isfinite(p.x + p.y + p.z)) return;
        _cells[_key(_cell(p.x), _cell(p.y), _cell(p.z))].push_back({id, p});
    }

    // Calls fn(id) for every point within r of p (distance <= r), in no
    // particular order; fn returns false to stop early.
    template <class Fn>
    void near(const glm::dvec3& p, double r, Fn&& fn) const {
        if (!std::isfinite(p.x + p.y + p.z) || !(r >= 0.0)) return;
        const int64_t x0 = _cell(p.x - r), x1 = _cell(p.x + r), y0 = _cell(p.y - r), y1 = _cell(p.y + r),
                      z0 = _cell(p.z - r), z1 = _cell(p.z + r);
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                for (int64_t z = z0; z <= z1; ++z) {
                    auto it = _cells.find(_key(x, y, z));
                    if (it == _cells.end()) continue;
                    for (const Entry& e : it->second)
                        if (glm::length(e.p - p) <= r && !fn(e.id)) return;
                }
    }

    // The smallest id within r of p, or -1.
    int lowest_near(const glm::dvec3& p, double r) const {
        int best = -1;
        near(p, r, [&best](int id) {
            if (best < 0 || id < best) best = id;
            return true;
        });
        return best;
    }

    bool any_near(const glm::dvec3& p, double r) const {
        bool found = false;
        near(p, r, [&found](int) {
            found = true;
            return false;
        });
        return found;
    }

private:
    struct Entry {
        int id;
        glm::dvec3 p;
    };
    int64_t _cell(double v) const { return int64_t(std::floor(v / _edge)); }
    // 21 bits a coordinate: cells of a metre or more span a planet's ±1000 km.
    static int64_t _key(int64_t x, int64_t y, int64_t z) {
        const int64_t m = (int64_t(1) << 21) - 1;
        return ((x & m) << 42) | ((y & m) << 21) | (z & m);
    }
    double _edge;
    std::unordered_map<int64_t, std::vector<Entry>> _cells;
};

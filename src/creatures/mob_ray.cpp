#include "creatures/mob_ray.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/net_mob.h"

NetMob* mob_on_ray(const std::vector<NetMob*>& mobs, const glm::dvec3& origin, const glm::dvec3& dir, double reach,
                   const std::function<bool(const glm::dvec3&, const glm::dvec3&, double)>& blocked) {
    const double dl = glm::length(dir);
    if (dl < 1e-9 || !(reach > 0.0)) return nullptr;
    const glm::dvec3 d = dir / dl;
    NetMob* best = nullptr;
    double best_t = reach;
    for (NetMob* m : mobs) {
        if (!m || m->mob_removed() || m->mob_dead()) continue;
        const glm::dvec3 up = m->mob_up();
        const double r = m->hit_radius();
        const double lo = r, hi = std::max(r, m->hit_height() - r);
        const int n = std::max(1, int(std::ceil((hi - lo) / r)) + 1);
        for (int k = 0; k < n; ++k) {
            const double h = n > 1 ? lo + (hi - lo) * double(k) / double(n - 1) : lo;
            const glm::dvec3 c = m->mob_position() + up * h - origin;
            const double along = glm::dot(c, d);
            if (along < -r || along > best_t + r) continue;
            const glm::dvec3 off = c - d * along;
            const double miss = glm::dot(off, off);
            if (miss > r * r) continue;
            const double t = std::max(0.0, along - std::sqrt(r * r - miss));
            if (t < best_t) {
                best_t = t;
                best = m;
            }
        }
    }
    if (best && blocked && blocked(origin, d, best_t)) return nullptr;
    return best;
}

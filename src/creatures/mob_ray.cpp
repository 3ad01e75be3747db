/*
 * Finds which creature a ray meets and at what point. mob_on_ray makes the coarse choice on
 * stacked spheres and reports a distance; given that mob and distance, mob_shot_point looks for
 * the exact entry into its collision capsule and keeps the coarse distance when there is none.
 * Nothing is stored between calls.
 */
#include "creatures/mob_ray.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/net_mob.h"

NetMob* mob_on_ray(const std::vector<NetMob*>& mobs, const glm::dvec3& origin, const glm::dvec3& dir, double reach,
                   const std::function<bool(const glm::dvec3&, const glm::dvec3&, double)>& blocked, double* at) {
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
        // Neighbouring spheres end up at most one radius apart, so the stack has no gaps: radius
        // 0.4 and height 1.8 give lo 0.4, hi 1.4 and 4 spheres. A mob no taller than two radii
        // gets one sphere, which the next line handles apart to avoid dividing by zero.
        const int n = std::max(1, int(std::ceil((hi - lo) / r)) + 1);
        for (int k = 0; k < n; ++k) {
            const double h = n > 1 ? lo + (hi - lo) * double(k) / double(n - 1) : lo;
            const glm::dvec3 c = m->mob_position() + up * h - origin;
            const double along = glm::dot(c, d);
            if (along < -r || along > best_t + r) continue;
            const glm::dvec3 off = c - d * along;
            const double miss = glm::dot(off, off);
            if (miss > r * r) continue;
            // Half the chord is taken off to get from the closest approach to the entry; an origin
            // already inside the sphere counts as distance 0.
            const double t = std::max(0.0, along - std::sqrt(r * r - miss));
            if (t < best_t) {
                best_t = t;
                best = m;
            }
        }
    }
    // One test for the nearest mob is enough, since a block in front of it also hides those
    // farther along the ray. On a null return the caller's distance stays unwritten.
    if (best && blocked && blocked(origin, d, best_t)) return nullptr;
    if (best && at) *at = best_t;
    return best;
}

namespace {

// The nearer entry of a ray into a sphere, when ahead of the origin.
std::optional<double> ray_enters_sphere(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& c, double r) {
    const glm::dvec3 m = o - c;
    const double b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
    const double disc = b * b - cc;
    if (disc < 0.0) return std::nullopt;
    const double t = -b - std::sqrt(disc);
    // The near root is negative when the sphere lies behind or the origin is inside it, and both
    // count as no entry.
    if (t < 0.0) return std::nullopt;
    return t;
}

}  // namespace

std::optional<double> ray_enters_capsule(const glm::dvec3& o, const glm::dvec3& d, const MobBody::Capsule& c) {
    const double al = glm::length(c.axis);
    if (al < 1e-9 || !(c.radius > 0.0)) return std::nullopt;
    const glm::dvec3 a = c.axis / al;
    const double r = c.radius, hh = std::max(0.0, c.height / 2.0 - r);
    const glm::dvec3 p0 = c.centre - a * hh;
    std::optional<double> best;
    const auto keep = [&best](std::optional<double> t) {
        if (t && (!best || *t < *best)) best = t;
    };
    // The straight side: the ray across the axis, within the two cap centres.
    const glm::dvec3 m = o - p0;
    // With the part along the axis removed, the tube becomes a circle of radius r and the entry a
    // plain quadratic in t.
    const glm::dvec3 dp = d - a * glm::dot(d, a), mp = m - a * glm::dot(m, a);
    const double qa = glm::dot(dp, dp), qb = 2.0 * glm::dot(mp, dp), qc = glm::dot(mp, mp) - r * r;
    // A ray parallel to the axis leaves qa near zero and would divide by it; the end spheres below
    // still catch it.
    if (qa > 1e-12) {
        const double disc = qb * qb - 4.0 * qa * qc;
        if (disc >= 0.0) {
            const double t = (-qb - std::sqrt(disc)) / (2.0 * qa);
            // Height of the hit above the lower cap centre; outside 0 to 2 * hh the endless tube
            // is met beyond the straight part, which the caps decide.
            const double s = glm::dot(m + d * t, a);
            if (t >= 0.0 && s >= 0.0 && s <= 2.0 * hh) keep(t);
        }
    }
    keep(ray_enters_sphere(o, d, p0, r));
    keep(ray_enters_sphere(o, d, c.centre + a * hh, r));
    return best;
}

glm::dvec3 mob_shot_point(const NetMob& m, const glm::dvec3& origin, const glm::dvec3& dir, double at) {
    const double dl = glm::length(dir);
    if (dl < 1e-9) return origin;
    const glm::dvec3 d = dir / dl;
    const MobBody* body = m.mob_body();
    if (const std::optional<MobBody::Capsule> cap = body ? body->capsule() : std::nullopt)
        if (const std::optional<double> t = ray_enters_capsule(origin, d, *cap)) return origin + d * *t;
    return origin + d * at;
}

/*
 * Moves beetles in straight lines between a chunk's shared floor points. A new beetle stands at a
 * random point, and each frame advances it through the first state that fits: hidden, taking
 * fright, moving or standing. Flight and wandering fill the same from, to, t and dur fields, so
 * one block carries out both kinds of move.
 */
#include "houses/cave_bugs.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "houses/cave_rnd.h"

std::vector<CaveBug> CaveBugs::spawn(const ChunkKey& ck, std::shared_ptr<const std::vector<glm::dvec3>> floors,
                                     engine::Rng& rng) {
    std::vector<CaveBug> out;
    if (!floors || floors->empty()) return out;
    const int n = 1 + int(CaveRnd::of(GridCell{ck.face, ck.ci, ck.cj, 0}, 9) * 2.0);
    for (int k = 0; k < n; ++k) {
        CaveBug b;
        b.ck = ck;
        b.path = floors;
        const glm::dvec3 p = pick(b, rng);
        b.from = b.to = p;
        b.wait = rng.randf_range(0.5, 3.0);
        place(b, p);
        out.push_back(std::move(b));
    }
    return out;
}

// The path must hold at least one point, which spawn ensures. The reference points into the shared
// list, so step can keep its address across further picks.
const glm::dvec3& CaveBugs::pick(const CaveBug& bug, engine::Rng& rng) {
    return (*bug.path)[size_t(rng.randi_range(0, int64_t(bug.path->size()) - 1))];
}

void CaveBugs::place(CaveBug& bug, const glm::dvec3& at) { bug.pos = at + glm::normalize(at) * LIFT; }

void CaveBugs::step(CaveBug& bug, double delta, const glm::dvec3& hero, engine::Rng& rng) {
    if (bug.hide > 0.0) {
        bug.hide -= delta;
        if (bug.hide <= 0.0) {
            bug.hide = 0.0;
            const glm::dvec3 p = pick(bug, rng);
            bug.from = bug.to = p;
            place(bug, p);
        }
        return;
    }
    // Only a standing beetle takes fright; one under way finishes its move first. Of six random
    // picks, those over 5 m away are dropped and the one farthest from the hero wins. If even that
    // is within 2.5 m of the hero, the beetle hides.
    if (glm::distance(hero, bug.pos) < FLEE_NEAR && bug.t >= 1.0) {
        const glm::dvec3* best = nullptr;
        double best_d = -1.0;
        for (int k = 0; k < 6; ++k) {
            const glm::dvec3& p = pick(bug, rng);
            if (glm::distance(p, bug.pos) > FLEE_PICK) continue;
            const double d = glm::distance(p, hero);
            if (d > best_d) {
                best_d = d;
                best = &p;
            }
        }
        if (!best || best_d < FLEE_SAFE) {
            bug.hide = rng.randf_range(15.0, 40.0);
            return;
        }
        bug.from = bug.pos;
        bug.to = *best;
        bug.t = 0.0;
        // The lower bound keeps dur above zero, since the move divides by it; a 3.6 m run takes 2
        // s.
        bug.dur = std::max(glm::distance(bug.from, bug.to) / RUN_SPEED, 0.2);
        bug.wait = rng.randf_range(2.0, 5.0);
    }
    if (bug.t < 1.0) {
        bug.t = std::min(bug.t + delta / bug.dur, 1.0);
        const glm::dvec3 p = bug.from + (bug.to - bug.from) * bug.t;
        const glm::dvec3 u = glm::normalize(p);
        bug.pos = p + u * LIFT;
        glm::dvec3 h = bug.to - bug.from;
        // Flattened against the local up, so the beetle stays upright; a heading under 1 cm keeps
        // the old basis.
        h -= glm::dot(h, u) * u;
        if (glm::dot(h, h) > 0.0001) {
            h = glm::normalize(h);
            bug.basis = glm::dmat3(glm::cross(h, u), u, -h);
            bug.turned = true;
        }
        return;
    }
    bug.wait -= delta;
    if (bug.wait > 0.0) return;
    glm::dvec3 target = pick(bug, rng);
    const double d = glm::distance(target, bug.pos);
    // A target 10 m off becomes a point 4 m along the way to it.
    if (d > WANDER_MAX) target = bug.pos + (target - bug.pos) / d * WANDER_MAX;
    bug.from = bug.pos;
    bug.to = target;
    bug.t = 0.0;
    bug.dur = std::max(glm::distance(bug.from, bug.to) / WALK_SPEED, 0.3);
    bug.wait = rng.randf_range(1.0, 4.0);
}

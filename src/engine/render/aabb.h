/*
 * Grows a bounding box from points and derives its centre, enclosing sphere and transformed copy.
 * Until the first expand() the box is empty, and its zero corners mean nothing; merging, growing
 * and transforming respect that, so an empty box does not pull the origin in.
 */
#pragma once
// Axis-aligned box for culling.
#include <algorithm>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool valid = false;

    void expand(const glm::vec3& p) {
        if (!valid) {
            min = max = p;
            valid = true;
            return;
        }
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void merge(const Aabb& o) {
        if (!o.valid) return;
        expand(o.min);
        expand(o.max);
    }
    glm::vec3 centre() const { return (min + max) * 0.5f; }
    // Half the diagonal: a 2x2x2 box gives about 1.73.
    float radius() const { return valid ? glm::length(max - min) * 0.5f : 0.0f; }
    Aabb grown(float margin) const {
        Aabb a = *this;
        if (a.valid) {
            a.min -= glm::vec3(margin);
            a.max += glm::vec3(margin);
        }
        return a;
    }
    Aabb transformed(const glm::mat4& m) const {
        Aabb out;
        if (!valid) return out;
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the corner: 5 takes max.x, min.y, max.z. All eight are needed
            // because a rotation can make any of them the extreme.
            const glm::vec3 c((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
            out.expand(glm::vec3(m * glm::vec4(c, 1.0f)));
        }
        return out;
    }
};

}  // namespace engine

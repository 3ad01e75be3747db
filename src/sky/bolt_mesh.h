#pragma once
// The triangles of one lightning bolt: a jagged main channel and two to four
// branches, each drawn as camera-facing ribbons (a bright core and a faint
// halo). Built once per bolt on the main thread; a bolt lives 0.6 s.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"

struct BoltMesh {
    std::vector<glm::dvec3> positions;  // three per triangle
    std::vector<double> alpha;          // one per vertex: the ribbon's brightness

    static std::vector<glm::dvec3> jagged(const glm::dvec3& a, const glm::dvec3& b, int segments, double jitter,
                                          engine::Rng& rng);
    void ribbon(const std::vector<glm::dvec3>& line, const glm::dvec3& eye, double width, double brightness);
    static BoltMesh build(const glm::dvec3& from, const glm::dvec3& to, const glm::dvec3& eye, engine::Rng& rng);
};

#pragma once
// The beetles of a dressed chunk: they stand, wander over its floor points,
// run from a hero who comes within 2.2 m and hide when there is nowhere to
// run. Straight moves between points, no physics; the node that draws each
// one is CaveLife's, which places it at pose().
#include <memory>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "planet/chunk_key.h"

struct CaveBug {
    ChunkKey ck;
    std::shared_ptr<const std::vector<glm::dvec3>> path;  // the chunk's floor points
    glm::dvec3 from{0.0}, to{0.0};
    double t = 1.0;     // progress of the move; 1: standing
    double dur = 1.0;
    double wait = 1.0;  // seconds to stand before the next wander
    double hide = 0.0;  // seconds left in hiding; 0: visible
    glm::dvec3 pos{0.0};
    glm::dmat3 basis{1.0};  // x right, y up, head toward -z
    bool turned = false;    // the basis has been set by a move
};

class CaveBugs {
public:
    static constexpr double FLEE_NEAR = 2.2, FLEE_PICK = 5.0, FLEE_SAFE = 2.5;
    static constexpr double RUN_SPEED = 1.8, WALK_SPEED = 0.5, WANDER_MAX = 4.0;
    static constexpr double LIFT = 0.02;

    // 1 or 2 beetles (3 only on a hashed 1) at random floor points.
    static std::vector<CaveBug> spawn(const ChunkKey& ck, std::shared_ptr<const std::vector<glm::dvec3>> floors,
                                      engine::Rng& rng);
    // One frame of one beetle; the hero's position.
    static void step(CaveBug& bug, double delta, const glm::dvec3& hero, engine::Rng& rng);
    static bool visible(const CaveBug& bug) { return bug.hide <= 0.0; }

private:
    static void place(CaveBug& bug, const glm::dvec3& at);
    static const glm::dvec3& pick(const CaveBug& bug, engine::Rng& rng);
};

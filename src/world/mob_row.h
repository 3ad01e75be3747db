#pragma once
// One mob's state row as it travels: [position, forward, up, act code], the
// three vectors in planet-centred metres. Both ends read rows through here,
// so a row of the wrong length or kinds, a non-finite number or a point
// beyond 10^5 m is skipped alike by the server and the clients.
#include <glm/vec3.hpp>

#include "engine/net/net_value.h"

struct MobRow {
    static constexpr double FAR = 1.0e5;

    glm::dvec3 pos{0.0};
    glm::dvec3 fwd{0.0, 0.0, -1.0};
    glm::dvec3 up{0.0, 1.0, 0.0};
    int act = 0;

    static bool read(const engine::NetValue& v, MobRow& out);
    engine::NetValue value() const;
};

// A position from the wire that is finite and within MobRow::FAR.
bool mob_point_ok(const glm::dvec3& p);

#pragma once
// The launch pad's finish: offline the acting player makes its ship at a
// point (false: it cannot), online the server is asked to build it. The
// game's ships link implements it (app/); a World without ships holds none,
// and its pads never finish.
#include <cstdint>

#include <glm/vec3.hpp>

struct PropShips {
    virtual ~PropShips() = default;
    virtual bool spawn_ship(const glm::dvec3& at) = 0;
    virtual void ask_ship_build(int planet, int64_t pad_id) = 0;
};

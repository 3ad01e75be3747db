#pragma once
// What the block API needs of the online layer: whether a game is online and
// as what, the spawn guard, the local account, and the one request it sends.
// NetBlockLink speaks for the real Net node; tests give a recording fake.
#include <cstdint>

#include <glm/vec3.hpp>

class BlockNet {
public:
    virtual ~BlockNet() = default;
    virtual bool is_net() const = 0;     // an online game runs (client or server)
    virtual bool is_client() const = 0;  // this program is an online client
    virtual bool in_spawn_guard(const glm::dvec3& pos) const = 0;
    virtual int64_t account() const = 0;
    // ask_block(planet, face, i, j, y, blk) to the server.
    virtual void ask_block(int planet, int face, int i, int j, int y, int blk) = 0;
};

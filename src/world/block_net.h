#pragma once
// What the block API needs of the online layer: whether a game is online and
// as what, the spawn guard, the local account, and the one request it sends.
// The Net node implements it; offline the World uses OfflineBlockNet, and
// tests give a recording fake.
#include <cstdint>

#include <glm/vec3.hpp>

class BlockNet {
public:
    // The side of the spawn guard: a square around the landing point of the
    // spawn, in the tangent plane, where nobody builds or breaks.
    static constexpr double SPAWN_GUARD_SIDE = 110.0;

    virtual ~BlockNet() = default;
    virtual bool net_online() const = 0;  // an online game runs (client or server)
    virtual bool net_client() const = 0;  // this program is an online client
    virtual bool net_spawn_guarded(const glm::dvec3& pos) const = 0;
    virtual int64_t net_account() const = 0;
    // ask_block(planet, face, i, j, y, blk) to the server.
    virtual void ask_block(int planet, int face, int i, int j, int y, int blk) = 0;
};

// No online game: every write is the World's own.
class OfflineBlockNet final : public BlockNet {
public:
    bool net_online() const override { return false; }
    bool net_client() const override { return false; }
    bool net_spawn_guarded(const glm::dvec3& /*pos*/) const override { return false; }
    int64_t net_account() const override { return 0; }
    void ask_block(int, int, int, int, int, int) override {}
};

#pragma once
// BlockNet over the Net node at /root/Net. Without that node (tests, tools)
// the game is offline.
#include "world/block_net.h"

namespace engine {
class Node;
}
class Net;

class NetBlockLink final : public BlockNet {
public:
    // `near`: any node of the tree; the Net node is looked up from its root.
    explicit NetBlockLink(const engine::Node& near) : _near(near) {}

    bool is_net() const override;
    bool is_client() const override;
    bool in_spawn_guard(const glm::dvec3& pos) const override;
    int64_t account() const override;
    void ask_block(int planet, int face, int i, int j, int y, int blk) override;

private:
    Net* _net() const;
    const engine::Node& _near;
};

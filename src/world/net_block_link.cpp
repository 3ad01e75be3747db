/*
 * Answers the block code's network questions by looking up the Net node on each call. Nothing is
 * cached, so the node may appear or go between calls; without it the answers are false or 0 and
 * requests are dropped.
 */
#include "world/net_block_link.h"

#include "engine/scene/scene_tree.h"
#include "net/net.h"

Net* NetBlockLink::_net() const {
    const engine::SceneTree* tree = _near.tree();
    if (!tree || !tree->root()) return nullptr;
    // The cast also gives null when a node of that name is of another type.
    return dynamic_cast<Net*>(tree->root()->find_child("Net"));
}

bool NetBlockLink::is_net() const {
    const Net* n = _net();
    return n && n->is_net();
}

bool NetBlockLink::is_client() const {
    const Net* n = _net();
    return n && n->mode == Net::Mode::CLIENT;
}

bool NetBlockLink::in_spawn_guard(const glm::dvec3& pos) const { return Net::in_spawn_guard(pos); }

int64_t NetBlockLink::account() const {
    const Net* n = _net();
    return n ? n->account : 0;
}

void NetBlockLink::ask_block(int planet, int face, int i, int j, int y, int blk) {
    Net* n = _net();
    if (!n) return;
    n->send(engine::NetTransport::SERVER_ID, "ask_block",
            {engine::NetValue(planet), engine::NetValue(face), engine::NetValue(i), engine::NetValue(j),
             engine::NetValue(y), engine::NetValue(blk)});
}

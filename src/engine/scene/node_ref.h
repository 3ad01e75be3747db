#pragma once
// A pointer to a node that reads as null once the node is gone, for maps that
// outlive the nodes they list (mirrored objects keyed by id).
#include "engine/scene/node.h"

namespace engine {

class NodeRef {
public:
    NodeRef() = default;
    NodeRef(Node* node) : _node(node), _alive(node ? node->alive_token() : AliveToken()) {}  // NOLINT: implicit on purpose

    Node* get() const { return _alive.expired() ? nullptr : _node; }
    explicit operator bool() const { return get() != nullptr; }

private:
    Node* _node = nullptr;
    AliveToken _alive;
};

}  // namespace engine

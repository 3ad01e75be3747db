#pragma once
// The server-side filling of fish traps, a child of Net; not simulated yet.
#include "engine/scene/node.h"

class Net;

class FishNet final : public engine::Node {
public:
    FishNet();
    Net* net = nullptr;  // set before the node is added
};

#pragma once
// The tests' followed body: a node named "Player" that stands where the test
// puts it, 10 m above planet 0's surface until then.
#include "engine/scene/node.h"
#include "world/followed_body.h"

class FakeFollowedBody final : public engine::Node, public FollowedBody {
public:
    FakeFollowedBody() : engine::Node("Player") {}
    glm::dvec3 pos{0.0, 0.0, 3010.0};
    glm::dvec3 followed_position() const override { return pos; }
};

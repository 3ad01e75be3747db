#pragma once
// FarObjectHost: what far-object hiding needs to know of the world and its
// objects; the World implements it, tests give their own.
#include <glm/vec3.hpp>

#include "engine/scene/node.h"

class FarObjectHost {
public:
    virtual ~FarObjectHost() = default;
    virtual bool chunk_ready_at(const glm::dvec3& pos) const = 0;
    virtual glm::dvec3 position_of(const engine::Node& node) const = 0;
    virtual bool is_shown(const engine::Node& node) const = 0;
    virtual void set_shown(engine::Node& node, bool shown) = 0;
};


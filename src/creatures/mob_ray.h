#pragma once
// The aim of hands and weapons at creatures: each living mob is a stack of
// spheres of its hit radius from its feet to its height along its up; the
// nearest one a ray enters within the reach is hit, unless a block stands
// between (the caller's `blocked` test with the distance to the mob).
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

class NetMob;

NetMob* mob_on_ray(const std::vector<NetMob*>& mobs, const glm::dvec3& origin, const glm::dvec3& dir, double reach,
                   const std::function<bool(const glm::dvec3& origin, const glm::dvec3& dir, double dist)>& blocked = {});

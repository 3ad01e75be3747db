#pragma once
// The aim of hands and weapons at creatures: each living mob is a stack of
// spheres of its hit radius from its feet to its height along its up; the
// nearest one a ray enters within the reach is hit, unless a block stands
// between (the caller's `blocked` test with the distance to the mob).
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "creatures/mob_body.h"

class NetMob;

// `at` receives the distance along the ray where the mob is entered.
NetMob* mob_on_ray(const std::vector<NetMob*>& mobs, const glm::dvec3& origin, const glm::dvec3& dir, double reach,
                   const std::function<bool(const glm::dvec3& origin, const glm::dvec3& dir, double dist)>& blocked = {},
                   double* at = nullptr);

// The distance along a ray (unit `dir`) at which it enters the capsule; none
// when it misses or the capsule lies behind the origin.
std::optional<double> ray_enters_capsule(const glm::dvec3& origin, const glm::dvec3& dir, const MobBody::Capsule& c);

// Where a shot that found `m` at distance `at` along the ray strikes it: the
// entry into the body's own capsule when the ray meets it (the head rule
// reads that point), else the aim's point, which is a little wider.
glm::dvec3 mob_shot_point(const NetMob& m, const glm::dvec3& origin, const glm::dvec3& dir, double at);

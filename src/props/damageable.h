#pragma once
// Something a strike or other damage can find (the kerosene lamp, creatures).
#include <glm/vec3.hpp>

class Damageable {
public:
    virtual ~Damageable() = default;
    virtual void take_damage(double amount, const glm::dvec3& from) = 0;
};

#pragma once
// The tests' walking body: it stands on the sphere of radius `floor_r` and
// slides along it; with `wall_into` set, a wall across that way takes all of
// the motion into it, as the collision would. Its capsule stands on the
// sphere's up at the size it was fitted to.
#include <optional>

#include <glm/geometric.hpp>

#include "creatures/mob_body.h"

class FakeMobBody final : public MobBody {
public:
    FakeMobBody(double floor_r, const glm::dvec3& p) : _floor(floor_r), _p(p) {}
    glm::dvec3 position() const override { return _p; }
    void set_position(const glm::dvec3& p) override { _p = p; }
    glm::dvec3 move_and_slide(const glm::dvec3& v, const glm::dvec3& up, double dt) override {
        glm::dvec3 out = v;
        if (const double in = glm::dot(out, wall_into); wall && in > 0.0) out -= wall_into * in;
        _p += out * dt;
        const double r = glm::length(_p);
        _on_floor = r <= _floor + 1e-6;
        if (r < _floor) {
            _p = _p / r * _floor;
            if (const double in = glm::dot(out, up); in < 0.0) out -= up * in;
        }
        return out;
    }
    bool on_floor() const override { return glm::length(_p) <= _floor + 1e-6 || _on_floor; }
    bool on_wall() const override { return wall; }
    void fit_capsule(double r, double h, double c) override { radius = r, height = h, centre = c; }
    void set_collides(bool on) override { _collides = on; }
    bool collides() const override { return _collides; }
    std::optional<Capsule> capsule() const override {
        const glm::dvec3 up = glm::normalize(_p);
        return Capsule{_p + up * centre, up, radius, height};
    }
    // A wall stands across `into` (a unit vector) from now on.
    void put_wall(const glm::dvec3& into) {
        wall = true;
        wall_into = into;
    }
    bool wall = false;
    glm::dvec3 wall_into{0.0};
    double radius = 0, height = 0, centre = 0;

private:
    double _floor;
    glm::dvec3 _p;
    bool _on_floor = true;
    bool _collides = true;
};

/*
 * Turns a pose into the frames of the head and segments. parts() takes the curl from bend(),
 * builds a sampled curve, and lets place() read it at the arc length of each part; jaw_opening()
 * stands apart. Nothing is kept between calls, so equal poses give equal bodies.
 */
#include "creatures/sand_worm_body.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace {
constexpr double LUNGE_TIME = 0.6;
}

double SandWormBody::bend(const Pose& p) {
    if (p.dying) return 1.8;
    double b = 0.75 + 0.18 * std::sin(1.4 * p.time);
    // A half sine over the lunge: it adds nothing at 0.6 s left, 1.2 at 0.3 s and nothing again at
    // 0, so the curl does not jump.
    if (p.lunge > 0.0) b += 1.2 * std::sin((1.0 - p.lunge / LUNGE_TIME) * std::numbers::pi);
    return b;
}

double SandWormBody::jaw_opening(const Pose& p) {
    if (p.dying) return 0.2;
    if (p.lunge > 0.0) return 1.0 - p.lunge / LUNGE_TIME < 0.45 ? -0.7 : 0.55;
    if (p.emerging) return -0.8;
    return -0.25 + 0.12 * std::sin(3.0 * p.time);
}

SandWormBody::SandWormBody(double bend_rad, double sway) {
    const double ds = LENGTH / STEPS;
    glm::dvec3 at(0.0);
    _points[0] = at;
    _tangents[0] = glm::dvec3(0.0, 1.0, 0.0);
    for (int i = 0; i < STEPS; ++i) {
        // Each step is sampled at its middle and is exactly ds long, so point i lies at arc length
        // i * ds, which place() relies on.
        const double s = (i + 0.5) * ds;
        const double th = bend_rad * std::pow(s / LENGTH, 1.6);
        const glm::dvec3 t = glm::normalize(glm::dvec3(std::sin(sway * s / LENGTH) * std::cos(th), std::cos(th), -std::sin(th)));
        at += t * ds;
        _points[size_t(i + 1)] = at;
        _tangents[size_t(i + 1)] = t;
    }
}

SandWormBody::Part SandWormBody::place(double s) const {
    Part part;
    glm::dvec3 up(0.0, 1.0, 0.0);
    if (s <= 0.0) {
        part.at = glm::dvec3(0.0, s, 0.0);
    } else {
        const double f = s / (LENGTH / STEPS);
        // At s = LENGTH f is 28; the cap makes that i = 27 with k = 1, the last point.
        const int i = std::min(int(std::floor(f)), STEPS - 1);
        const double k = std::clamp(f - i, 0.0, 1.0);
        part.at = _points[size_t(i)] * (1.0 - k) + _points[size_t(i + 1)] * k;
        up = glm::normalize(_tangents[size_t(i)] * (1.0 - k) + _tangents[size_t(i + 1)] * k);
    }
    glm::dvec3 x = glm::dvec3(1.0, 0.0, 0.0) - up * up.x;
    x = glm::length(x) > 1e-6 ? glm::normalize(x) : glm::dvec3(0.0, 0.0, -1.0);
    const glm::dvec3 z = glm::normalize(glm::cross(x, up));
    part.basis = glm::dmat3(x, up, z);
    return part;
}

std::array<SandWormBody::Part, SandWormBody::SEGS + 1> SandWormBody::parts(const Pose& p) {
    const SandWormBody body(bend(p), 0.18 * std::sin(0.9 * p.time));
    // At emerge 0.5 2.48 m are out, which puts the head at 1.86 and the first segment at 1.55.
    const double visible = std::clamp(p.emerge, 0.0, 1.0) * LENGTH;
    std::array<Part, SEGS + 1> out{};
    out[0] = body.place(visible - HEAD_LEN);
    for (int k = 0; k < SEGS; ++k) out[size_t(k + 1)] = body.place(visible - HEAD_LEN - SPACING * (k + 0.5));
    return out;
}

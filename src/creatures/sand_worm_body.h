#pragma once
// The sand worm's body as it is drawn: a head and seven segments raised out
// of the ground along a curve that leaves the ground straight up, curls
// forward more toward its tip and sways sideways, and four jaws that open and
// close. Everything is in the worm's own frame (y up, -z forward); the look
// applies the worm's transform.
#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

class SandWormBody {
public:
    static constexpr double SPACING = 0.62;
    static constexpr double HEAD_LEN = 0.62;
    static constexpr int SEGS = 7;
    static constexpr int STEPS = 28;
    static constexpr double LENGTH = HEAD_LEN + SPACING * SEGS;

    struct Pose {
        double emerge = 0.0;   // 0..1, how far out of the ground
        double time = 0.0;     // running time
        double lunge = 0.0;    // time left of a lunge, 0..0.6
        bool dying = false;
        bool emerging = false; // "Emerge" holds its lock
    };
    struct Part {
        glm::dvec3 at{0.0};
        glm::dmat3 basis{1.0};  // columns x, up, z
    };

    // The bend and the jaws' opening (radians) for a pose.
    static double bend(const Pose& p);
    static double jaw_opening(const Pose& p);
    // The head (index 0) and the segments behind it, in order.
    static std::array<Part, SEGS + 1> parts(const Pose& p);
    // A part at arc length s of the curve; s at most 0 lies straight under the ground.
    Part place(double s) const;

    explicit SandWormBody(double bend_rad, double sway);

private:
    std::array<glm::dvec3, STEPS + 1> _points{};
    std::array<glm::dvec3, STEPS + 1> _tangents{};
};

#pragma once
// The ground of a derelict site as terrain generation sees it: which columns it
// covers and how high its floor lies there. Prepared on the main thread before
// generation starts, then only read, from any number of threads.
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class DerelictArea {
public:
    virtual ~DerelictArea() = default;

    // Offset in metres (x east, y north) of a column direction from the site's
    // centre, or nothing outside the site's area (blend margin included).
    virtual std::optional<glm::dvec2> local(const glm::dvec3& dir) const = 0;
    // The ground layer of a column of the area whose natural height is natural.
    virtual int platform(const glm::dvec2& local, int natural) const = 0;
};

#pragma once
// SiteWood: whether a home site has wood at hand, judged from the trunks
// that the bot's looks for trees have seen, and which wood to walk to when
// it has none. Every house needs wood for its tools, planks and props, and
// a home chosen 100 m and more from the nearest wood pays that walk twice
// for each tree felled through the whole build.
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

class SiteWood {
public:
    // A site is by a wood when TREES trunks stand within NEAR metres of its centre.
    static constexpr double NEAR = 40.0;
    static constexpr int TREES = 3;
    // A wood worth walking to: a trunk with TREES trunks (itself counted)
    // within CLUMP metres; a pass standing there takes sites whose centres
    // lie within a survey's radius of it, so the clump stays within NEAR.
    static constexpr double CLUMP = 14.0;

    static bool by_wood(const std::vector<glm::dvec3>& trunks, const glm::dvec3& centre);
    // The trunk of the wood nearest `me` that `usable` takes; none when no
    // such wood is known.
    static std::optional<glm::dvec3> nearest_wood(const std::vector<glm::dvec3>& trunks, const glm::dvec3& me,
                                                  const std::function<bool(const glm::dvec3&)>& usable);

private:
    static int _within(const std::vector<glm::dvec3>& trunks, const glm::dvec3& at, double r);
};

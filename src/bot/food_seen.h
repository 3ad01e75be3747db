#pragma once
// The places a bot saw food it left lying (its bag held a stock, or the food
// lay past the look it takes food from on the way through its work). A
// hungry bot walks to the nearest such place before it tries the woods or
// walks blind: bots whose house stood on bare ground walked 150 to 200 m
// to a wood for food, time after time, past apples they had seen 50 m off.
#include <optional>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

class FoodSeen {
public:
    // Food within this of a place is the same place.
    static constexpr double SAME_PLACE = 10.0;
    static constexpr size_t PLACES = 8;

    // One look about `me`: the places within `r` of it where no food of
    // `seen` lies any more are forgotten, and each food of `seen` is noted
    // (a new place, the oldest one dropped past PLACES).
    void look(const glm::dvec3& me, double r, const std::vector<glm::dvec3>& seen);
    // The nearest place within `r` of `from` that `skip` does not turn down,
    // forgotten as it is taken: food still lying there is found by the look
    // on arrival, and a place the walk cannot get to is not walked for again
    // (the looks pass over food there until a look finds it gone).
    std::optional<glm::dvec3> take_nearest(const glm::dvec3& from, double r,
                                           const std::function<bool(const glm::dvec3&)>& skip);
    size_t size() const { return _places.size(); }

private:
    std::vector<glm::dvec3> _places;  // the oldest first
    std::vector<glm::dvec3> _taken;   // places walked for, the oldest first
};

#pragma once
// What blocks cannot be in the training ground: each zone's named points, the
// props and pickups its lesson needs (ladders, apples, a power station, a
// door and a bed, a pod, a ship), the markers that guide the hero (flags, a
// star, a bobbing arrow), the item hall with its fourteen stands and the
// finish with fireworks and the graduation card.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/node_ref.h"

class PlacedProp;
class Tutorial;
namespace engine {
class Node3D;
}

class TutorialDressing {
public:
    static constexpr double HALL_NEAR = 2.0;
    static const std::array<int, 14> HALL_ITEMS;

    explicit TutorialDressing(Tutorial& course) : _c(course) {}

    std::map<std::string, glm::dvec3, std::less<>> points;

    // The current zone's points and objects; false while the ground under
    // the hero is not loaded (the course tries again next frame).
    bool build_zone();
    void clear_zone();
    // The arrow over a point; the zero vector hides it.
    void show_arrow(const glm::dvec3& at);
    // The drone's waiting place beside the hero: 4 m right, 1 m behind.
    glm::dvec3 side_point() const;
    // Every frame: the stand icons, the hall's line and cards, the finish.
    void update_hall();
    // Every frame: stars turn and are collected, the arrow bobs.
    void update_markers();

    bool hall_said() const { return _hall_said; }
    bool finish_shown() const { return _finish_shown; }
    int hall_item() const { return _hall_item; }
    int fireworks() const { return _fireworks; }
    engine::Node3D* arrow() const { return _arrow; }
    int zone_node_count() const;

private:
    bool _ground_ready(const glm::dvec3& p) const;
    glm::dvec3 zp(double f, double s, double lift = 0.0) const;
    PlacedProp* _spawn_prop(int item, glm::ivec2 col, int a, glm::ivec2 wall);
    void _spawn_pod(int f, int s);
    void _add_flag(const glm::dvec3& at, const glm::vec3& colour);
    void _add_star(const glm::dvec3& at);
    void _add_apple(const glm::dvec3& at);
    void _show_finish();
    engine::Node3D* _upright(const char* name, const glm::dvec3& at);

    struct Star {
        engine::NodeRef node;
        glm::dvec3 at;
    };

    Tutorial& _c;
    std::vector<engine::NodeRef> _nodes;
    std::vector<Star> _stars;
    engine::Node3D* _arrow = nullptr;
    glm::dvec3 _arrow_at{0.0};
    bool _hall_built = false, _hall_said = false, _finish_shown = false;
    int _hall_item = -1;
    int _fireworks = 0;
};

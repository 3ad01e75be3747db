#pragma once
// What a placed prop is to the physics: its kind's size and lift, the
// collision boxes in its own space and the bodies made of them, the layer
// they are on and the radius of its trigger zone. The prop moves it and
// says when a door turns or a fence refits; the boxes keep their bodies.
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"

namespace engine {
class PhysicsWorld;
}

class PropBody {
public:
    static constexpr double ZONE_RADIUS = 0.9;
    static constexpr double LADDER_ZONE_RADIUS = 1.2;
    static constexpr int WALK_LAYER = 1;
    static constexpr int PASS_LAYER = 3;  // ladders and mounted kinds: rays find them, walkers pass

    // A collision box in the prop's own space.
    struct Box {
        std::string name;
        glm::dvec3 centre{0.0};
        glm::dvec3 size{1.0};
        glm::dmat3 turn{1.0};  // its own rotation inside the prop
        engine::BodyId body = engine::NO_BODY;
    };

    // The size, lift, layer, zone and boxes of kind `item`; the bodies come with place.
    void build(int item);
    // Makes the missing bodies and moves the others to the prop's frame;
    // `user` is what a ray that hits them finds.
    void place(engine::PhysicsWorld& physics, const glm::dvec3& position, const glm::dmat3& basis, void* user);
    // Takes the bodies out (physics may be gone: the boxes forget them anyway).
    void free(engine::PhysicsWorld* physics);

    glm::dvec3 size() const { return _size; }
    double lift() const { return _lift; }
    const std::vector<Box>& boxes() const { return _boxes; }
    engine::LayerBits layer() const { return _layer; }
    double zone_radius() const { return _zone_radius; }

    // A door's or gate's box: shut, or turned a quarter about its hinge.
    void turn_door(bool open);
    // A gate fitted to its cell: its box as wide as the cell.
    void set_width(double width);
    // A fence fitted to its cell: a post's box of side `post`.
    void fit_post(double post);
    // A fence post's arm boxes in place of the ones it had, whose bodies go.
    void set_arms(engine::PhysicsWorld* physics, std::vector<Box> arms);

private:
    glm::dvec3 _size{0.8};
    double _lift = 0.4;
    std::vector<Box> _boxes;
    engine::LayerBits _layer = 1;
    double _zone_radius = ZONE_RADIUS;
};

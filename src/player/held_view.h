#pragma once
// The rules of the item shown in the hand, as plain data: the textured cube
// of a block with the atlas inset, the size a model is fitted to, where a
// fitted model sits, and the walk bob with the chewing and pickup shakes.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/render/aabb.h"
#include "engine/render/mesh.h"

class HeldView {
public:
    static constexpr glm::vec3 MODEL_AT{-0.03f, -0.2f, -0.78f};
    static constexpr glm::vec3 SPRITE_AT{-0.03f, -0.2f, -0.8f};
    static constexpr glm::vec3 MESH_DEGREES{-10.0f, 34.0f, 10.0f};
    static constexpr float MESH_SCALE = 0.135f;
    static constexpr glm::vec3 REST{0.6f, -0.1f, -0.2f};
    static constexpr double SPRITE_HEIGHT = 0.2 / 0.62;  // units, whatever the picture's size

    // A unit cube centred on the node, faces +x, -x, +y, -y, +z, -z taking
    // the block's side, side, top, bottom, side and side tiles.
    static engine::SurfaceArrays block_cube(int block);
    // The longest side of a held model in metres.
    static double held_size(int item);
    struct Fit {
        float scale = 1.0f;
        glm::vec3 position{0.0f};
    };
    // None for a box whose longest side is 0.001 or less (the model stays as it is).
    static std::optional<Fit> fit(const engine::Aabb& box, double size);
    static float sprite_pixel_size(int texture_height);
};

// The bob phase and the two shakes, stepped every frame.
class HeldBob {
public:
    static constexpr double EAT_FALL = 2.6;
    static constexpr double GRAB_FALL = 4.0;
    static constexpr double WALK_RATE = 7.0;
    static constexpr double REST_RATE = 1.5;
    static constexpr double WALK_AMP = 0.02;
    static constexpr double REST_AMP = 0.005;

    struct Offsets {
        glm::dvec3 mesh{0.0};  // the held mesh's place
        glm::dvec3 hand{0.0};  // the hand's place (sprite and model move with it)
    };
    Offsets step(double delta_seconds, bool moving);

    double bob = 0.0;
    double eat_shake = 0.0;
    double grab_shake = 0.0;
};

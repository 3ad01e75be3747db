/*
 * Flies a FreeCamera through a scene tree and checks its view, speed and turning. The order is
 * place, then set_input, then a tree frame, since the input takes effect in the frame.
 */
#include "world/free_camera.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"

TEST(FreeCamera, looks_where_it_was_placed_and_flies_along_the_view_faster_on_demand) {
    struct Case {
        const char* what;
        glm::dvec3 pos, look;
    };
    // The up direction differs in each case, and the last view runs along it, where a basis built
    // from view and up could collapse.
    const Case cases[] = {
        {"over face 4", {0, 0, 3010}, {1, 0, -0.2}},
        {"over the pole", {0, 3010, 0}, {0, 0, 1}},
        {"looking straight down", {3010, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneTree tree;
        auto* cam = tree.root()->make_child<FreeCamera>();
        cam->place(c.pos, c.look);
        const glm::dvec3 fwd = cam->forward();
        // -Z of the node is the view, its y axis is never below the horizon.
        EXPECT_GT(glm::dot(glm::dvec3(-cam->basis[2]), glm::normalize(c.look)), 0.99);
        EXPECT_NEAR(glm::length(fwd), 1.0, 1e-9);
        EXPECT_GE(glm::dot(glm::dvec3(cam->basis[1]), glm::normalize(c.pos)), -1e-6);
        cam->set_input({0, 0}, {0, 0, 1}, false);
        tree.frame(0.5);
        EXPECT_NEAR(glm::length(cam->followed_position() - c.pos), FreeCamera::SPEED * 0.5, 1e-6);
        // The length above says nothing of direction; this rules out flying backwards.
        EXPECT_GT(glm::dot(cam->followed_position() - c.pos, fwd), 0.0);
        const glm::dvec3 p1 = cam->followed_position();
        cam->set_input({0, 0}, {0, 0, 1}, true);
        tree.frame(0.5);
        EXPECT_NEAR(glm::length(cam->followed_position() - p1), FreeCamera::FAST_SPEED * 0.5, 1e-3);
    }
}

TEST(FreeCamera, mouse_turns_about_the_local_up_and_pitch_stops_short_of_straight_up) {
    engine::SceneTree tree;
    auto* cam = tree.root()->make_child<FreeCamera>();
    const glm::dvec3 up(0, 0, 1);
    cam->place({0, 0, 3010}, {1, 0, 0});
    cam->set_input({0, -100000}, {0, 0, 0}, false);  // far up
    tree.frame(1.0 / 60.0);
    // The two bounds leave the view between about 0.8 and 8 degrees short of vertical.
    EXPECT_LT(glm::dot(cam->forward(), up), 1.0 - 1e-4);
    EXPECT_GT(glm::dot(cam->forward(), up), 0.99);
    // Placing again levels the view, so the steep pitch does not spoil the turn.
    cam->place({0, 0, 3010}, {1, 0, 0});
    // A quarter turn over 628.3 units is 0.0025 radians per unit.
    cam->set_input({628.3185307, 0}, {0, 0, 0}, false);  // a quarter turn
    tree.frame(1.0 / 60.0);
    EXPECT_NEAR(glm::dot(cam->forward(), up), 0.0, 1e-9);
    EXPECT_NEAR(std::abs(cam->forward().y), 1.0, 1e-6);
}

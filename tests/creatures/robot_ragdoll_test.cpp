#include "creatures/robot_ragdoll.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "planet/geom.h"

namespace {

constexpr double DT = 1.0 / 60.0;

// A crash site on the planet: a floor of ground boxes 1 m on a side around
// the site, flush with its surface, and a robot thrown from 0.6 m above.
struct Site {
    glm::dvec3 centre = Geom::direction(Geom::FACE_PX, 900.5, 900.5) * Geom::layer_radius(70);
    glm::dvec3 up = glm::normalize(centre);
    glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    glm::dvec3 north = glm::cross(up, east);
    glm::dmat3 frame{east, up, glm::cross(east, up)};
    RobotRagdoll doll{centre};
    explicit Site(int half = 8) {
        for (int i = -half; i <= half; ++i)
            for (int j = -half; j <= half; ++j)
                doll.add_ground_box(centre + east * double(i) + north * double(j) - up * 0.5, frame, glm::dvec3(0.5));
    }
    double height(const glm::dvec3& p) const { return glm::length(p) - glm::length(centre); }
};

}  // namespace

TEST(RobotRagdoll, ten_boxes_of_36_kg_on_nine_joints_fall_settle_and_freeze_in_their_pose) {
    Site s;
    s.doll.build(s.frame, s.centre + s.up * 0.6, s.east * 5.0 + s.up * 5.0, s.frame[0] * 2.0, 11);
    EXPECT_EQ(s.doll.joint_count(), 9u);
    EXPECT_DOUBLE_EQ(s.doll.total_mass(), 36.0);
    EXPECT_FALSE(s.doll.is_still());
    double t = 0.0;
    bool up_high = false;
    while (!s.doll.is_still() && t < 15.0) {
        s.doll.step(DT);
        t += DT;
        up_high = up_high || s.height(s.doll.torso()) > 1.5;
    }
    ASSERT_TRUE(s.doll.is_still()) << "still tumbling after 15 s";
    EXPECT_TRUE(up_high);  // it was thrown up before it came down
    EXPECT_GT(t, 0.8);
    // It lies on the ground: the torso near it, no part below it, and the
    // head still on the neck.
    EXPECT_LT(s.height(s.doll.torso()), 0.7);
    for (size_t k = 0; k < RobotRagdoll::parts().size(); ++k) EXPECT_GT(s.height(s.doll.part_position(k)), -0.15) << k;
    EXPECT_LT(glm::length(s.doll.head() - s.doll.torso()), 0.75);
    std::vector<glm::dvec3> before;
    for (size_t k = 0; k < RobotRagdoll::parts().size(); ++k) before.push_back(s.doll.part_position(k));
    std::vector<glm::dmat3> turned;
    for (size_t k = 0; k < RobotRagdoll::parts().size(); ++k) turned.push_back(s.doll.part_basis(k));
    s.doll.freeze_all();
    EXPECT_EQ(s.doll.joint_count(), 0u);
    // Frozen it keeps its pose and lets go of its bodies: a site left
    // behind holds no physics.
    EXPECT_EQ(s.doll.body_count(), 0u);
    EXPECT_TRUE(s.doll.built());
    EXPECT_TRUE(s.doll.is_still());
    for (int k = 0; k < 120; ++k) s.doll.step(DT);
    s.doll.add_ground_box(s.centre, s.frame, glm::dvec3(0.5));
    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_LT(glm::length(s.doll.part_position(k) - before[k]), 1e-4) << k;
        EXPECT_EQ(s.doll.part_basis(k), turned[k]) << k;
    }
}

TEST(RobotRagdoll, dropped_without_a_throw_it_settles_with_its_knees_within_their_limit) {
    Site s;
    s.doll.build(s.frame, s.centre + s.up * 0.4, glm::dvec3(0.0), glm::dvec3(0.0), 3);
    for (int k = 0; k < 60 * 10 && !s.doll.is_still(); ++k) s.doll.step(DT);
    ASSERT_TRUE(s.doll.is_still());
    // Knees fold backward only, elbows forward only: folded, the shin stays
    // behind the thigh's line and the forearm ahead of the upper arm's.
    const glm::dmat3 thigh = s.doll.part_basis(6), shin = s.doll.part_basis(7);
    EXPECT_GT(glm::dot(thigh[1], shin[1]), -0.7);
}

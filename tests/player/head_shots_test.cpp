/*
 * A hit point is tested against a body's shape to tell head shots from body shots. Upright shapes
 * are judged by the point's height along the body, four-legged ones by how far ahead of the centre
 * it lies.
 */
#include "creatures/head_shots.h"

#include <gtest/gtest.h>

TEST(HeadShots, upright_bodies_are_hit_in_the_top_22_percent) {
    struct Case {
        const char* name;
        HeadShape::Kind kind;
        double height, point_above_bottom;
        bool want;
    };
    // The head starts at 78% of the height: 1.404 m for 1.8 m, 0.78 m for the box, 1.56 m for the
    // cylinder. A point at 0.28 of 0.29 m is above that share too, but so short a body has no
    // head.
    const Case cases[] = {
        {"capsule just below 1.404 m", HeadShape::Kind::CAPSULE, 1.8, 1.403, false},
        {"capsule just above 1.404 m", HeadShape::Kind::CAPSULE, 1.8, 1.405, true},
        {"box", HeadShape::Kind::BOX, 1.0, 0.79, true},
        {"cylinder", HeadShape::Kind::CYLINDER, 2.0, 1.5, false},
        {"too small for a head", HeadShape::Kind::CAPSULE, 0.29, 0.28, false},
        {"sphere: no height", HeadShape::Kind::OTHER, 1.8, 1.7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadShape s;
        s.kind = c.kind;
        s.height = c.height;
        s.body_position = {0, 0, 500};
        // This puts the shape's bottom at z = 500, so point_above_bottom is measured from there.
        s.centre = {0, 0, 500 + c.height / 2};
        // The shape's y axis points into the planet: it is turned outwards.
        s.axis_y = {0, 0, -1};
        EXPECT_EQ(HeadShots::head_hit(s, {0.1, 0, 500 + c.point_above_bottom}), c.want);
    }
}

TEST(HeadShots, four_legged_heads_lie_ahead_along_the_facing) {
    HeadShape s;
    s.four_legged = true;
    s.kind = HeadShape::Kind::BOX;
    s.depth = 1.0;  // head reach 0.3 m
    s.body_position = {0, 200, 0};
    s.centre = {0, 200.4, 0};
    s.body_z = {0, 0, 1};  // facing -z
    // Only points more than 0.3 m ahead count: 0.35 m hits, 0.25 m falls short, and 0.35 m behind
    // is the tail.
    EXPECT_TRUE(HeadShots::head_hit(s, {0, 200.4, -0.35}));
    EXPECT_FALSE(HeadShots::head_hit(s, {0, 200.4, -0.25}));
    EXPECT_FALSE(HeadShots::head_hit(s, {0, 200.4, 0.35}));
    // Its own facing wins over its axes.
    s.facing = {1, 0, 0};
    EXPECT_TRUE(HeadShots::head_hit(s, {0.35, 200.4, 0}));
    EXPECT_FALSE(HeadShots::head_hit(s, {0, 200.4, -0.35}));
}

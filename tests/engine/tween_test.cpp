/*
 * Checks the easing curves at fixed points, then drives tweens through a SceneTree, where each
 * frame() call advances them by the seconds passed in. The captured locals show how far each tween
 * has come.
 */
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

using engine::Ease;
using engine::Trans;

TEST(Tween, easing_ends_are_fixed) {
    const Trans all[] = {Trans::Linear, Trans::Sine, Trans::Quad,    Trans::Cubic,  Trans::Quart, Trans::Quint,
                         Trans::Expo,   Trans::Circ, Trans::Back,    Trans::Elastic, Trans::Bounce};
    const Ease eases[] = {Ease::In, Ease::Out, Ease::InOut, Ease::OutIn};
    for (Trans t : all)
        for (Ease e : eases) {
            SCOPED_TRACE(int(t) * 10 + int(e));
            EXPECT_NEAR(engine::ease_value(0.0, t, e), 0.0, 1e-9);
            EXPECT_NEAR(engine::ease_value(1.0, t, e), 1.0, 1e-9);
        }
    // Quad In squares the time, 0.5 * 0.5 = 0.25; Out is its mirror, 1 - 0.25 = 0.75.
    EXPECT_NEAR(engine::ease_value(0.5, Trans::Quad, Ease::In), 0.25, 1e-12);
    EXPECT_NEAR(engine::ease_value(0.5, Trans::Quad, Ease::Out), 0.75, 1e-12);
}

TEST(Tween, sequence_parallel_and_callbacks) {
    engine::SceneTree tree;
    double a = 0.0, b = 0.0;
    int done = 0, finished = 0;
    auto tw = tree.create_tween();
    tw->tween_method([&](double v) { a = v; }, 0.0, 10.0, 1.0);
    // Runs beside the step before it, so after 0.5 s b has finished while a is only halfway.
    tw->parallel().tween_method([&](double v) { b = v; }, 0.0, 1.0, 0.5);
    // Not parallel, so it waits for the full 1.0 s of the longer step.
    tw->tween_callback([&] { ++done; });
    tw->finished.connect([&] { ++finished; });
    tree.frame(0.5);
    EXPECT_NEAR(a, 5.0, 1e-9);  // default transition is linear
    EXPECT_NEAR(b, 1.0, 1e-9);
    EXPECT_EQ(done, 0);
    tree.frame(0.6);  // passes the end: the callback runs once, the value lands
    EXPECT_NEAR(a, 10.0, 1e-9);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tw->is_running());
}

TEST(Tween, bound_node_freed_stops_it) {
    engine::SceneTree tree;
    engine::Node* n = tree.root()->make_child<engine::Node>("N");
    double v = 0.0;
    auto tw = tree.create_tween();
    tw->bind_node(n).tween_method([&](double x) { v = x; }, 0.0, 1.0, 1.0);
    tree.frame(0.25);
    n->queue_free();
    // A frame of zero length carries out the queued free without moving the tween's time on.
    tree.frame(0.0);
    const double at_free = v;
    tree.frame(0.5);
    EXPECT_EQ(v, at_free);
    EXPECT_FALSE(tw->is_running());
}

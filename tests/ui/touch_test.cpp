/*
 * Feeds finger events into the touch layer and reads back what the game would poll: held buttons,
 * look movement, queued taps and the move vector. A finger's starting point decides its role,
 * which is a button, the pad, the stick or a look drag. Time comes from a clock the tests advance
 * themselves, so press lengths are exact.
 */
#include "ui/touch.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/scene_tree.h"
#include "ui/hud_fixture.h"

namespace {

// A game scene with the touch layer active on a 1280 x 720 screen, its clock in the test's hands.
struct TouchScene {
    // The order of members matters: the folder must exist before the settings that use its path,
    // and the tree is destroyed before the settings its touch layer points to.
    TempFolder dir;
    Settings settings{dir.path / "settings.cfg", false};
    engine::SceneTree tree;
    Touch* touch = nullptr;
    double now = 1000.0;

    explicit TouchScene(const std::function<void(Settings&)>& setup = {}) {
        settings.load_all();
        // Changes are made after loading, so the load cannot overwrite them, and before the layer
        // exists, so it starts with them.
        if (setup) setup(settings);
        auto t = std::make_unique<Touch>();
        t->settings = &settings;
        t->touch_screen = true;
        t->viewport_size = {1280, 720};
        // The clock captures this scene by address, so a scene must not be copied or moved.
        t->clock_ms = [this] { return now; };
        // The tree owns the layer; the pointer kept here is just for access.
        touch = static_cast<Touch*>(tree.root()->add_child(std::move(t)));
    }
    void down(int finger, glm::dvec2 at) { touch->touch_event(engine::InputEvent::touch_event(finger, true, at)); }
    void up(int finger, glm::dvec2 at) { touch->touch_event(engine::InputEvent::touch_event(finger, false, at)); }
    void drag(int finger, glm::dvec2 at, glm::dvec2 rel) { touch->touch_event(engine::InputEvent::drag_event(finger, at, rel)); }
    glm::dvec2 centre(std::string_view id) {
        // A button that is not shown has an empty rectangle, so its centre is no valid place to
        // press.
        const engine::Rect2 r = touch->btn_rect(id);
        return glm::dvec2(r.position + r.size * 0.5f);
    }
};

}  // namespace

TEST(TouchButtons, a_slide_past_22_px_turns_a_button_into_a_look_drag) {
    // The limit itself still counts as holding: 22 px keeps the button pressed, 23 px releases it.
    for (const double slide : {22.0, 23.0}) {
        SCOPED_TRACE(slide);
        TouchScene s;
        const glm::dvec2 at = s.centre("build");
        s.down(0, at);
        EXPECT_TRUE(s.touch->is_pressed("build"));
        s.drag(0, at + glm::dvec2(slide, 0), {slide, 0});
        const bool released = slide > 22.0;
        EXPECT_EQ(s.touch->is_pressed("build"), !released);
        EXPECT_EQ(s.touch->take_look(), glm::dvec2(0.0)) << "the cancelling move turns nothing";
        s.drag(0, at + glm::dvec2(slide + 10, 0), {10, 0});
        // The look starts with the move after the release, so this gives 10 px and not the 33 px
        // from the start.
        EXPECT_EQ(s.touch->take_look(), released ? glm::dvec2(10, 0) : glm::dvec2(0.0));
        s.now += 100;
        s.up(0, at);
        EXPECT_FALSE(s.touch->is_pressed("build"));
        EXPECT_EQ(s.touch->queued_taps(), 0u) << "a button touch never taps";
    }
}

TEST(TouchTaps, a_short_still_touch_queues_its_start_point) {
    struct Case {
        double ms;
        double moved_px;
        bool taps;
    };
    // Each limit is tried from both sides: 290 ms taps and 300 ms does not, 22 px taps and 23 px
    // does not.
    const Case cases[] = {{290, 0, true}, {290, 22, true}, {300, 0, false}, {100, 23, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ms << " ms, " << c.moved_px << " px");
        TouchScene s;
        const glm::dvec2 at{900, 300};  // open ground on the look half
        s.down(3, at);
        s.drag(3, at + glm::dvec2(0, c.moved_px), {0, c.moved_px});
        s.now += c.ms;
        s.up(3, at);
        // The tap reports where the finger went down, and (-1, -1) stands for no tap. Taking it
        // removes it, so the second call finds none.
        EXPECT_EQ(s.touch->take_tap(), c.taps ? at : glm::dvec2(-1, -1));
        EXPECT_EQ(s.touch->take_tap(), glm::dvec2(-1, -1));
    }
}

TEST(TouchStick, it_follows_its_newest_finger_and_stops_at_its_radius) {
    TouchScene s;
    s.down(0, {300, 400});
    // The stick reaches full output 110 px from where the finger went down, so 220 px would be 2
    // and is cut to length 1.
    s.drag(0, {300 + 220, 400}, {220, 0});
    EXPECT_NEAR(glm::length(s.touch->move), 1.0, 1e-12);
    EXPECT_EQ(s.touch->move, glm::dvec2(1, 0));
    s.down(1, {200, 300});  // a second finger takes the stick over
    EXPECT_EQ(s.touch->move, glm::dvec2(0.0));
    // The first finger has lost the stick, so neither its moves nor its lift may affect the second
    // one.
    s.drag(0, {100, 400}, {-420, 0});
    EXPECT_EQ(s.touch->move, glm::dvec2(0.0));
    s.up(0, {100, 400});
    s.drag(1, {200, 300 - 55}, {0, -55});
    // Half the radius upwards gives -0.5, since y grows downwards.
    EXPECT_NEAR(s.touch->move.y, -0.5, 1e-12);
    s.up(1, {200, 245});
    EXPECT_EQ(s.touch->move, glm::dvec2(0.0));
}

TEST(TouchDpad, centre_corners_and_sliding_off) {
    TouchScene s;
    const engine::Rect2 pad = s.touch->btn_rect("dpad");
    ASSERT_GT(pad.size.x, 0);
    const glm::dvec2 c(pad.position + pad.size * 0.5f), corner(pad.position + glm::vec2(4, 4));
    s.down(0, c);
    EXPECT_EQ(s.touch->move, glm::dvec2(0.0));
    s.drag(0, corner, corner - c);
    // A corner gives a diagonal of length 1, so walking diagonally is no faster than walking
    // straight.
    EXPECT_NEAR(glm::length(s.touch->move), 1.0, 1e-12);
    EXPECT_LT(s.touch->move.x, 0);
    EXPECT_LT(s.touch->move.y, 0);
    // Off the pad: zero, and the stick cannot move the hero while the pad keeps the finger.
    s.drag(0, {640, 100}, {0, 0});
    EXPECT_EQ(s.touch->move, glm::dvec2(0.0));
    s.down(1, {500, 200});
    s.drag(1, {600, 200}, {100, 0});
    EXPECT_EQ(s.touch->move, glm::dvec2(0.0));
    // The pad goes by the finger's position and not by the relative movement, which is zero here.
    s.drag(0, c + glm::dvec2(pad.size.x * 0.4, 0), {0, 0});  // back on, the right arrow
    EXPECT_EQ(s.touch->move, glm::dvec2(1, 0));
    s.up(0, c);
    // The stick finger went 100 px while the pad had priority. Its output was held back, not lost,
    // and appears as soon as the pad finger lifts.
    EXPECT_NEAR(s.touch->move.x, 100.0 / Touch::STICK_R, 1e-12) << "the stick's output once the pad lets go";
}

TEST(TouchSettings, values_are_clamped_and_hidden_buttons_survive_a_rebuild) {
    struct Case {
        double stored, want_scale;
    };
    // The scale is held between 0.6 and 1.6, and a stored opacity of 0 is raised to 0.1 so the
    // buttons stay visible.
    for (const Case& c : {Case{2.0, 1.6}, Case{0.3, 0.6}, Case{1.2, 1.2}}) {
        SCOPED_TRACE(c.stored);
        TouchScene s([&](Settings& st) { st.set_v("btn_scale", c.stored); st.set_v("btn_alpha", 0.0); });
        EXPECT_DOUBLE_EQ(s.touch->scale(), c.want_scale);
        EXPECT_DOUBLE_EQ(s.touch->btn_alpha(), 0.1);
        EXPECT_NEAR(s.touch->btn_rect("build").size.x, Touch::BTN * c.want_scale, 1e-3);
    }
    TouchScene s;
    s.settings.set_v("btn_scale", std::string("крупно"));
    s.touch->apply_settings();
    EXPECT_DOUBLE_EQ(s.touch->scale(), 1.0) << "text falls back to the default";
    // Hiding a button is kept apart from the settings, so the rebuild caused by the new scale
    // below must not bring it back.
    s.touch->set_btn_visible("talk", false);
    s.settings.set_v("btn_scale", 1.3);
    s.touch->apply_settings();
    EXPECT_EQ(s.touch->btn_rect("talk").size.x, 0);
    EXPECT_GT(s.touch->btn_rect("build").size.x, 100);
    // A change of opacity alone keeps a held button held.
    s.down(0, s.centre("jump"));
    // The scale is left alone here. A rebuild at this point would drop the finger's hold on the
    // button.
    s.settings.set_v("btn_alpha", 0.5);
    s.touch->apply_settings();
    EXPECT_TRUE(s.touch->is_pressed("jump"));
}

TEST(TouchModes, ship_and_foot_buttons_and_the_empty_rectangles) {
    TouchScene s;
    EXPECT_EQ(s.touch->btn_rect("exit").size.x, 0) << "on foot";
    EXPECT_GT(s.touch->btn_rect("dpad_up").size.x, 0);
    s.down(0, s.centre("mine"));
    s.touch->set_in_ship(true);
    EXPECT_FALSE(s.touch->is_pressed("mine")) << "hidden while held: released";
    EXPECT_EQ(s.touch->btn_rect("dpad").size.x, 0);
    // Asking for a button does not override the mode: it also has to belong to the current one,
    // and a width of 0 means it is not shown.
    s.touch->set_btn_visible("talk", true);
    EXPECT_EQ(s.touch->btn_rect("talk").size.x, 0) << "talk is a foot button";
    s.down(1, s.centre("exit"));
    EXPECT_TRUE(s.touch->is_pressed("exit"));
    EXPECT_GT(s.touch->btn_rect("menu").size.x, 0);
    for (const char* id : {"craft", "perf"}) EXPECT_FALSE(s.touch->is_pressed(id));

    TouchScene no_pad([](Settings& st) { st.set_v("move_buttons", false); });
    for (const char* id : {"dpad", "dpad_up", "dpad_down", "dpad_left", "dpad_right"})
        EXPECT_EQ(no_pad.touch->btn_rect(id).size.x, 0) << id;
}

TEST(TouchInactive, without_a_touch_screen_every_query_is_empty) {
    engine::SceneTree tree;
    // The layer gets neither a touch screen nor settings here, so the calls below must work
    // without them. The ship flag is still stored.
    auto* t = static_cast<Touch*>(tree.root()->add_child(std::make_unique<Touch>()));
    EXPECT_FALSE(t->active);
    t->touch_event(engine::InputEvent::touch_event(0, true, {100, 100}));
    EXPECT_EQ(t->move, glm::dvec2(0.0));
    EXPECT_EQ(t->take_tap(), glm::dvec2(-1, -1));
    EXPECT_EQ(t->btn_rect("menu").size.x, 0);
    t->set_in_ship(true);
    EXPECT_TRUE(t->in_ship());
    t->apply_settings();
    // A lift of a finger nobody knows changes nothing.
    TouchScene s;
    s.up(9, {10, 10});
    EXPECT_EQ(s.touch->take_tap(), glm::dvec2(-1, -1));
}

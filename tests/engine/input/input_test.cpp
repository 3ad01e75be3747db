/*
 * Drives an Input by hand, without a window. Each test pushes events in order, reads the state
 * back through the queries, and calls end_frame() where a frame would close. Holds outlive
 * end_frame(), while just-pressed, just-released and the summed mouse motion last only for the
 * frame they were pushed in. That is why many tests close a frame between a press and its release:
 * a press made in the current frame keeps an action reading as pressed even after the key is up.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

using engine::Input;
using engine::InputEvent;
using engine::InputTrigger;
using engine::Key;
using engine::MouseButton;

namespace {

// "run" is bound twice on purpose: a second bind() adds a trigger to the action and leaves the
// first in place. The tests of shared holds need both SHIFT and R to work.
Input bound_input() {
    Input in;
    in.bind("jump", InputTrigger::of(Key::SPACE));
    in.bind("mine", InputTrigger::of(MouseButton::LEFT));
    in.bind("run", InputTrigger::of(Key::SHIFT));
    in.bind("run", InputTrigger::of(Key::R));
    return in;
}

}  // namespace

TEST(Input, press_and_release_within_one_frame_counts_for_that_frame) {
    Input in = bound_input();
    in.push(InputEvent::key_event(Key::SPACE, true));
    in.push(InputEvent::key_event(Key::SPACE, false));
    // The key is already up again when these queries run, yet pressed, just pressed and just
    // released are all true together. A tap shorter than a frame would otherwise be lost to code
    // that polls once per frame.
    EXPECT_TRUE(in.is_action_pressed("jump"));
    EXPECT_TRUE(in.is_action_just_pressed("jump"));
    EXPECT_TRUE(in.is_action_just_released("jump"));
    EXPECT_TRUE(in.is_key_pressed(Key::SPACE));
    in.end_frame();
    EXPECT_FALSE(in.is_action_pressed("jump"));
    EXPECT_FALSE(in.is_action_just_pressed("jump"));
    EXPECT_FALSE(in.is_key_pressed(Key::SPACE));
}

TEST(Input, held_action_stays_pressed_across_frames_but_just_pressed_once) {
    Input in = bound_input();
    in.push(InputEvent::button_event(MouseButton::LEFT, true));
    EXPECT_TRUE(in.is_action_just_pressed("mine"));
    in.end_frame();
    EXPECT_TRUE(in.is_action_pressed("mine"));
    EXPECT_FALSE(in.is_action_just_pressed("mine"));
    // This release comes in a later frame than its press, so the action drops at once. No press in
    // this frame keeps it reading as pressed.
    in.push(InputEvent::button_event(MouseButton::LEFT, false));
    EXPECT_FALSE(in.is_action_pressed("mine"));
    EXPECT_TRUE(in.is_action_just_released("mine"));
}

TEST(Input, repeats_change_nothing_and_reach_no_handler) {
    Input in = bound_input();
    int seen = 0;
    in.event.connect([&](const InputEvent&) { ++seen; });
    in.push(InputEvent::key_event(Key::SPACE, true));
    in.end_frame();
    // The key is still down from the frame before, so this echo must neither start a new press nor
    // reach the handler: seen stays at 1.
    in.push(InputEvent::key_event(Key::SPACE, true, /*echo*/ true));
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(in.is_action_just_pressed("jump"));
    // A release that is (wrongly) marked as a repeat is ignored as well.
    in.push(InputEvent::key_event(Key::SPACE, false, true));
    EXPECT_TRUE(in.is_action_pressed("jump"));
}

TEST(Input, two_keys_of_one_action_release_only_when_both_are_up) {
    Input in = bound_input();
    in.push(InputEvent::key_event(Key::SHIFT, true));
    in.push(InputEvent::key_event(Key::R, true));
    in.end_frame();
    in.push(InputEvent::key_event(Key::SHIFT, false));
    // R alone still holds the action, so letting go of SHIFT is no release of "run". The release
    // is reported once the last held trigger goes up.
    EXPECT_TRUE(in.is_action_pressed("run"));
    EXPECT_FALSE(in.is_action_just_released("run"));
    in.push(InputEvent::key_event(Key::R, false));
    EXPECT_FALSE(in.is_action_pressed("run"));
    EXPECT_TRUE(in.is_action_just_released("run"));
    // A second key-down without its key-up is not a second hold.
    in.push(InputEvent::key_event(Key::SHIFT, true));
    in.push(InputEvent::key_event(Key::SHIFT, true));
    in.push(InputEvent::key_event(Key::SHIFT, false));
    // The frame has to close before the check, since SHIFT went down within it and that alone
    // would read as pressed. A plain count of key-downs would now stand at 2 - 1 = 1 and leave
    // "run" stuck.
    in.end_frame();
    EXPECT_FALSE(in.is_action_pressed("run"));
}

TEST(Input, focus_loss_releases_held_keys_and_motion_sums_per_frame) {
    Input in = bound_input();
    in.push(InputEvent::key_event(Key::SPACE, true));
    in.end_frame();
    // No key-up for SPACE is ever pushed here: losing focus has to end the hold by itself, or the
    // key would stay down for good when its release goes to another window.
    in.push(InputEvent::system_event(engine::SystemEvent::FOCUS_LOST));
    EXPECT_FALSE(in.is_action_pressed("jump"));
    in.push(InputEvent::motion_event({3, -1}));
    in.push(InputEvent::motion_event({2, 4}));
    // Motion adds up per axis until the frame closes: 3 + 2 = 5 and -1 + 4 = 3.
    EXPECT_EQ(in.frame_motion(), glm::dvec2(5, 3));
    in.end_frame();
    EXPECT_EQ(in.frame_motion(), glm::dvec2(0, 0));
}

TEST(Input, a_swallowed_press_counts_for_nothing_until_its_release) {
    Input in = bound_input();
    // Swallowed inside the handler, as the click that captures the mouse is.
    int seen = 0;
    in.event.connect([&](const InputEvent& e) {
        ++seen;
        // The seen == 1 test limits swallowing to the very first event, so the press in the third
        // frame goes through the same handler and counts. The handler runs inside push(), so the
        // swallow has taken effect by the time push() returns.
        if (e.type == InputEvent::Type::MOUSE_BUTTON && e.pressed && seen == 1) in.swallow(e);
    });
    in.push(InputEvent::button_event(MouseButton::LEFT, true));
    EXPECT_FALSE(in.is_action_pressed("mine"));
    EXPECT_FALSE(in.is_action_just_pressed("mine"));
    EXPECT_FALSE(in.is_button_pressed(MouseButton::LEFT));
    in.end_frame();
    EXPECT_FALSE(in.is_action_pressed("mine"));
    in.push(InputEvent::button_event(MouseButton::LEFT, false));
    EXPECT_FALSE(in.is_action_just_released("mine"));  // no hold ended
    EXPECT_EQ(seen, 2);                                 // handlers still see both
    in.end_frame();
    // The next press counts again.
    in.push(InputEvent::button_event(MouseButton::LEFT, true));
    EXPECT_TRUE(in.is_action_just_pressed("mine"));
    in.end_frame();
    EXPECT_TRUE(in.is_action_pressed("mine"));
}

TEST(Input, swallowing_one_press_leaves_other_holds_and_taps_standing) {
    Input in = bound_input();
    // Another trigger of the action still holds it.
    in.push(InputEvent::key_event(Key::SHIFT, true));
    in.end_frame();
    const InputEvent r = InputEvent::key_event(Key::R, true);
    in.push(r);
    // swallow() also works after push() has returned, on an equal event. It takes back R's hold
    // and leaves the one SHIFT began in the earlier frame, so R's own release below changes
    // nothing.
    in.swallow(r);
    EXPECT_TRUE(in.is_action_pressed("run"));
    in.push(InputEvent::key_event(Key::R, false));
    EXPECT_TRUE(in.is_action_pressed("run"));
    in.push(InputEvent::key_event(Key::SHIFT, false));
    EXPECT_FALSE(in.is_action_pressed("run"));
    EXPECT_TRUE(in.is_action_just_released("run"));
    in.end_frame();
    // A tap earlier in the frame still reads for the frame.
    const InputEvent space = InputEvent::key_event(Key::SPACE, true);
    in.push(space);
    in.push(InputEvent::key_event(Key::SPACE, false));
    in.push(space);
    // Down, up, down, and only the second down is taken back. The finished tap before it keeps the
    // action pressed until end_frame(), after which SPACE reads as up although no second key-up
    // has come.
    in.swallow(space);
    EXPECT_TRUE(in.is_action_just_pressed("jump"));
    EXPECT_TRUE(in.is_key_pressed(Key::SPACE));
    in.end_frame();
    EXPECT_FALSE(in.is_action_pressed("jump"));
    // Nothing to swallow: a release, or a key that is not down.
    in.swallow(InputEvent::key_event(Key::SPACE, false));
    in.swallow(InputEvent::key_event(Key::Q, true));
    // This release closes the swallowed press, so the next key-down starts a fresh one. The two
    // swallow() calls above must leave no mark that would eat it.
    in.push(InputEvent::key_event(Key::SPACE, false));
    in.push(InputEvent::key_event(Key::SPACE, true));
    EXPECT_TRUE(in.is_action_just_pressed("jump"));
}

TEST(Input, actions_of_an_event_and_unknown_names) {
    Input in = bound_input();
    // The lookup goes by the bindings alone: R was never pushed, and still names its action.
    EXPECT_EQ(in.actions_of(InputEvent::key_event(Key::R, true)), std::vector<std::string>{"run"});
    EXPECT_TRUE(in.actions_of(InputEvent::key_event(Key::Q, true)).empty());
    EXPECT_FALSE(in.is_action_pressed("no_such_action"));
    in.push(InputEvent::key_event(Key::UNKNOWN, true));
    EXPECT_FALSE(in.is_key_pressed(Key::UNKNOWN));
}

TEST(KeyFromName, names_of_keys) {
    struct Case {
        const char* name;
        Key want;
    };
    // Letter case does not matter, and a lone "f" is the letter while "f" with a number is a
    // function key. A number past the known ones, as in "f13", gives UNKNOWN and does not fall
    // back to F; so do the empty name and a letter outside ASCII.
    const Case cases[] = {{"w", Key::W},   {"W", Key::W},         {"9", Key::NUM_9},      {"f5", Key::F5},
                          {"F12", Key::F12}, {"f13", Key::UNKNOWN}, {"esc", Key::ESCAPE}, {"space", Key::SPACE},
                          {"", Key::UNKNOWN}, {"ф", Key::UNKNOWN}, {"f", Key::F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::key_from_name(c.name), c.want);
    }
}

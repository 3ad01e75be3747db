/*
 * Checks the HUD's respawn menu, wake button, sleep veil and push-to-talk without a real network.
 * The respawn test puts a bare HUD in a scene tree and steps it at 60 frames a second. The talk
 * tests build a full scene with a fake net at the tree root, then drive the button's signals,
 * system events or set_talking directly. The fake's list of calls shows what reached the voice
 * layer, and the HUD's talking flag and button show what the player sees.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "ui/hud.h"
#include "ui/hud_fixture.h"
#include "ui/fake_hud_net.h"
#include "ui/fake_talk_link.h"
#include "ui/talk_switch.h"

namespace {

// The online layer as the HUD finds it at the root: online or not, and a
// talk control that records its calls and may refuse.
class FakeTalkNet final : public FakeHudNet, public FakeTalkLink {
public:
    // Connection and voice are switched together, so an offline net has no voice either.
    explicit FakeTalkNet(bool on) {
        online = voice_on = on;
        ping_ms = 20;
        silence_warn = 2.5;
    }
};

// The order of members matters. The fixture's callback sets net while s is being built, so net
// must be initialised before s or its nullptr would overwrite the pointer. The HUD keeps a pointer
// to input, so input is declared first and destroyed after s. The touch flag is set through the
// second callback, and the frame at the end runs with the input attached.
struct TalkScene {
    FakeTalkNet* net = nullptr;
    engine::Input input;
    HudScene s;
    explicit TalkScene(bool online, bool touch = false)
        : s([&](engine::SceneTree& tree) {
              net = static_cast<FakeTalkNet*>(tree.root()->add_child(std::make_unique<FakeTalkNet>(online)));
          }, [&](HUD& hud) { hud.touch_screen = touch; }) {
        s.hud->input = &input;
        s.frame();
    }
    engine::Button& button() const { return *s.hud->talk_button(); }
};

}  // namespace

TEST(HudSurvival, respawn_buttons_choose_and_the_wake_button_wakes) {
    engine::SceneTree tree;
    HUD* hud = static_cast<HUD*>(tree.set_current_scene(std::make_unique<HUD>()));
    tree.frame(1.0 / 60.0);
    int chosen = -1, woken = 0;
    hud->on_wake = [&] { ++woken; };
    ASSERT_TRUE(hud->open_respawn_menu("Вы погибли. В какой капсуле напечатать новое тело?",
                                       "Вещи остались на месте гибели", {"a", "b"}, [&](int k) {
                                           // The choice closes the menu from inside the press of
                                           // one of its own buttons, so the HUD must cope with
                                           // losing them during that call. The list has to be
                                           // empty as soon as press returns.
                                           chosen = k;
                                           hud->close_respawn_menu();
                                       }));
    ASSERT_EQ(hud->respawn_buttons().size(), 2u);
    EXPECT_EQ(hud->respawn_buttons()[1]->text(), "b");
    EXPECT_GE(hud->respawn_buttons()[0]->min_size.x, 520.0f);
    hud->respawn_buttons()[1]->press();
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(hud->respawn_buttons().empty());
    tree.frame(1.0 / 60.0);

    ASSERT_NE(hud->wake_button(), nullptr);
    EXPECT_FALSE(hud->wake_button()->visible);
    hud->show_wake_button(true);
    EXPECT_TRUE(hud->wake_button()->visible);
    EXPECT_EQ(hud->wake_button()->text(), "Встать");
    hud->wake_button()->press();
    EXPECT_EQ(woken, 1);

    hud->start_sleep(3.0);
    EXPECT_TRUE(hud->sleep_veil().shown());
    // 60 frames are 1 s of the 3 s sleep, so the veil is still up.
    for (int k = 0; k < 60; ++k) tree.frame(1.0 / 60.0);
    EXPECT_EQ(hud->sleep_veil().text(), "Z  z");
    // 190 frames in all are about 3.17 s, just past the end of the sleep.
    for (int k = 0; k < 130; ++k) tree.frame(1.0 / 60.0);
    EXPECT_FALSE(hud->sleep_veil().shown());
}

TEST(HudTalk, the_talk_button_is_held_to_talk_and_shows_that_voice_is_sent) {
    TalkScene t(true);
    ASSERT_NE(t.s.hud->talk_button(), nullptr);
    EXPECT_TRUE(t.button().visible);  // online at the time of building
    EXPECT_EQ(t.button().text(), "🎤 Говорить");
    EXPECT_FALSE(t.button().focusable);
    t.button().button_down.emit();
    EXPECT_TRUE(t.s.hud->talking);
    EXPECT_EQ(t.button().text(), "● Вас слышно");
    EXPECT_NE(t.button().tint, glm::vec4(1.0f));
    t.button().button_up.emit();
    EXPECT_FALSE(t.s.hud->talking);
    EXPECT_EQ(t.button().text(), "🎤 Говорить");
    EXPECT_EQ(t.button().tint, glm::vec4(1.0f));
    EXPECT_EQ(t.net->calls, (std::vector<bool>{true, false}));

    // Losing the focus while talking switches voice off; while not talking it calls nothing.
    t.s.hud->set_talking(true);
    // Losing focus stops the voice and adds the fourth call. The pause that follows finds nobody
    // talking and must add none.
    t.input.push(engine::InputEvent::system_event(engine::SystemEvent::FOCUS_LOST));
    EXPECT_FALSE(t.s.hud->talking);
    t.input.push(engine::InputEvent::system_event(engine::SystemEvent::PAUSED));
    EXPECT_EQ(t.net->calls, (std::vector<bool>{true, false, true, false}));

    // A refused microphone: one notice while the button is held, voice stays off.
    t.net->refuse = "Микрофон не найден";
    // Three presses without a release add one call, from 4 to 5: after a refusal the net is not
    // asked again while the button is held.
    for (int k = 0; k < 3; ++k) t.button().button_down.emit();
    EXPECT_FALSE(t.s.hud->talking);
    EXPECT_EQ(t.s.hud->notice(), "Микрофон не найден");
    EXPECT_EQ(t.net->calls.size(), 5u);

    // Leaving the game scene with the key held switches voice off.
    t.net->refuse.clear();
    // The release has to come first. It ends the refused hold, and only then does the next press
    // try the microphone again.
    t.button().button_up.emit();
    t.button().button_down.emit();
    ASSERT_TRUE(t.s.hud->talking);
    // The node is freed during the next frame. The net hangs from the tree root and not from the
    // game, so its calls can still be read afterwards.
    t.s.game->queue_free();
    t.s.frame();
    EXPECT_EQ(t.net->calls.back(), false);
}

TEST(HudTalk, offline_there_is_no_button_and_a_touch_screen_gets_an_indicator) {
    TalkScene offline(false);
    ASSERT_NE(offline.s.hud->talk_button(), nullptr);
    EXPECT_FALSE(offline.button().visible);
    offline.s.hud->set_talking(true);  // no cat within reach
    EXPECT_FALSE(offline.s.hud->talking);
    // The attempt is stopped in the HUD, before it reaches the net.
    EXPECT_TRUE(offline.net->calls.empty());

    TalkScene touch(true, true);
    EXPECT_FALSE(touch.button().visible);
    // On a touch screen the button only shows the state: it ignores the pointer and is visible
    // only while talking, even when online.
    EXPECT_EQ(touch.button().mouse_filter, engine::MouseFilter::IGNORE);
    touch.s.hud->set_talking(true);
    EXPECT_TRUE(touch.button().visible);
    touch.s.hud->set_talking(false);
    EXPECT_FALSE(touch.button().visible);
}

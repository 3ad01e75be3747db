/*
 * Drives the talk switch through a fake voice link and a fake cat listener. Talking starts if the
 * link accepts the microphone or, offline, if a cat is near enough to hear; a refusal reaches the
 * notify callback.
 */
#include "ui/talk_switch.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/fake_cat_listener.h"
#include "ui/fake_talk_link.h"

TEST(TalkSwitch, a_refused_microphone_shows_one_notice_per_press) {
    FakeTalkLink voice;
    voice.refuse = "Микрофон недоступен";
    std::vector<std::string> shown;
    TalkSwitch t;
    t.voice = &voice;
    t.notify = [&](std::string_view s) { shown.emplace_back(s); };
    for (int k = 0; k < 5; ++k) t.set_talking(true);  // the key held down
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(t.talking);
    // The release ends the refused press, so the next attempt may show its notice again.
    t.set_talking(false);
    t.set_talking(true);
    EXPECT_EQ(shown.size(), 2u);
    voice.refuse.clear();
    t.set_talking(false);
    t.set_talking(true);
    EXPECT_TRUE(t.talking);
    EXPECT_EQ(t.button_text(), "● Вас слышно");
}

TEST(TalkSwitch, off_while_off_calls_nothing_and_offline_needs_a_cat) {
    FakeTalkLink voice;
    voice.voice_on = false;
    TalkSwitch t;
    t.voice = &voice;
    t.set_talking(false);
    EXPECT_TRUE(voice.calls.empty());
    t.set_talking(true);
    EXPECT_FALSE(t.talking);
    auto cat = std::make_unique<FakeCatListener>();
    // The reference is taken before ownership moves. The object stays where it is, so the test can
    // still change its distance through the switch's listener.
    FakeCatListener& heard = *cat;
    heard.near = false;
    t.set_cat_listener(std::move(cat));
    t.set_talking(true);  // the cat is too far to hear
    EXPECT_FALSE(t.talking);
    heard.near = true;
    t.set_talking(true);
    EXPECT_TRUE(t.talking);
    // A switch with neither link nor cat must simply stay off.
    TalkSwitch none;
    none.set_talking(true);
    EXPECT_FALSE(none.talking);
}

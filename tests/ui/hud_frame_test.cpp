// The frame: notices, the mining strip, the network status line and the
// lost-link overlay, the FPS line.
#include <gtest/gtest.h>

#include "engine/net/net_transport.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "net/net.h"
#include "ui/hud_fixture.h"
#include "hud_test_seam.h"

TEST(HudNotice, stays_by_its_length_in_code_points_and_a_new_one_restarts_the_time) {
    struct Case {
        size_t points;
        double seconds;
    };
    // The rows fit 2.5 s plus 0.055 s per code point, held between 4 and 16 s. 27 points would
    // give 3.985 and are raised to 4; 28 give 4.04; 100 give 8; 246 would give 16.03 and are cut
    // to 16.
    const Case cases[] = {{10, 4.0}, {27, 4.0}, {28, 4.04}, {100, 8.0}, {246, 16.0}, {300, 16.0}};
    HudScene s;
    for (const Case& c : cases) {
        std::string text;
        for (size_t i = 0; i < c.points; ++i) text += "ж";  // two bytes each: characters count, not bytes
        SCOPED_TRACE(c.points);
        s.hud->notify(text);
        EXPECT_NEAR(s.hud->notice_left(), c.seconds, 1e-9);
        EXPECT_EQ(s.hud->notice(), text);
    }
    s.hud->notify("Сумка полна");
    s.run(3.0);
    s.hud->notify("Игра сохранена");
    // Both texts are short enough for the 4 s minimum. The first would have run out 1 s into this
    // stretch, so text still showing after 3.5 s proves the time began again; 0.6 s more passes
    // the 4 s mark.
    s.run(3.5);
    EXPECT_EQ(s.hud->notice(), "Игра сохранена");
    s.run(0.6);
    EXPECT_EQ(s.hud->notice(), "");
    EXPECT_FALSE(HudTestSeam::notice(*s.hud)->visible);
}

TEST(HudNotice, before_the_hud_is_built_setters_do_nothing) {
    HUD loose;  // never entered a scene
    loose.notify("рано");
    loose.set_mining(0.5);
    loose.set_scanner_hint("руда");
    loose.set_vitals(3, 4);
    loose.set_toxin(50, true);
    loose.set_burn(1);
    // The early text is dropped rather than kept for later, and the label itself does not exist
    // yet.
    EXPECT_EQ(loose.notice(), "");
    EXPECT_EQ(HudTestSeam::notice(loose), nullptr);
}

TEST(HudNotice, a_long_notice_wraps_inside_the_screen) {
    HudScene s;
    s.hud->notify(std::string(60, 'w') + " " + std::string(300, 'x'));
    // No frame is run here, so the layout has to be brought up to date by hand before sizes and
    // lines are read.
    s.hud->update_layout();
    EXPECT_GT(HudTestSeam::notice(*s.hud)->lines().size(), 1u);
    // The right edge must leave 40 px of the 1280 px screen free, with half a pixel allowed for
    // rounding. The run of 300 letters has no space to break at and must fit as well.
    EXPECT_LE(HudTestSeam::notice(*s.hud)->global_rect().position.x + HudTestSeam::notice(*s.hud)->size().x, 1280 - 40 + 0.5f);
}

TEST(HudMining, the_strip_shows_above_a_thousandth_and_fills_80_px_at_most) {
    struct Case {
        double fraction;
        bool shown;
        float bar_px;
    };
    // The threshold is strict: 0.001 is still hidden, while 0.0011 shows 80 * 0.0011 = 0.088 px. A
    // fraction over 1, such as 1.7, is held at the full 80 px.
    const Case cases[] = {{0.0, false, 0}, {0.001, false, 0}, {0.0011, true, 0.088f}, {0.5, true, 40}, {1.0, true, 80}, {1.7, true, 80}};
    HudScene s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        s.hud->set_mining(c.fraction);
        s.hud->update_layout();
        EXPECT_EQ(HudTestSeam::mine_bar(*s.hud)->visible, c.shown);
        EXPECT_EQ(HudTestSeam::mine_bg(*s.hud)->visible, c.shown);
        if (c.shown) {
            EXPECT_NEAR(HudTestSeam::mine_bar(*s.hud)->size().x, c.bar_px, 1e-3);
            // The screen centre is 640, 360. The full strip is 80 px wide, so it starts 40 px to
            // the left, 26 px below the centre, and that left edge stays put while the bar fills.
            EXPECT_EQ(HudTestSeam::mine_bar(*s.hud)->global_rect().position, glm::vec2(640 - 40, 360 + 26));
        }
    }
}

namespace {

// A link to nowhere that says it is connected, with a round trip the test sets.
class FakeLink final : public engine::NetTransport {
public:
    // The pointer is borrowed and read on every call, so a test changes the ping by writing its
    // own int, which must outlive the link.
    explicit FakeLink(int* rtt) : _rtt(rtt) {}
    bool is_server() const override { return false; }
    int local_id() const override { return 7; }
    bool is_connected() const override { return true; }
    // No events ever arrive, so players and the time of the last packet are set on the Net by
    // hand.
    void poll(std::vector<engine::TransportEvent>&) override {}
    bool send(int, int, engine::TransferMode, std::span<const uint8_t>) override { return true; }
    void flush() override {}
    std::vector<int> peers() const override { return {SERVER_ID}; }
    void disconnect_peer(int) override {}
    void close() override {}
    int round_trip_ms(int) const override { return *_rtt; }
    uint64_t received_bytes() const override { return 0; }
    void set_peer_timeout(int, uint32_t, uint32_t) override {}
    std::string peer_address(int) const override { return "127.0.0.1"; }
    int64_t next_peer_id() const override { return 0; }
    void set_next_peer_id(int64_t) override {}

private:
    int* _rtt;
};

// A HUD scene with a Net under the root, on a clock that stands still unless a test moves t.
// Silence is therefore exactly t minus last_heard, however many frames run. The Net's callbacks
// capture this and the link points to rtt, so the object must not move, and s is declared after
// them so that it is destroyed first.
struct OnlineHud {
    double t = 100.0;
    int rtt = -1;
    TempFolder net_dir;
    std::unique_ptr<HudScene> s;
    Net* net = nullptr;

    explicit OnlineHud(bool join = true, std::string lost_reason = {}) {
        Net::Config c;
        c.clock = [this] { return t; };
        c.unix_clock = [this] { return 1.7e9 + t; };
        c.connect = [this](const std::string&, int) -> std::unique_ptr<engine::NetTransport> {
            return std::make_unique<FakeLink>(&rtt);
        };
        c.user_dir = net_dir.path;
        // The Net lives under the root, as in the game, before the game scene is built.
        s = std::make_unique<HudScene>([&](engine::SceneTree& tree) {
            net = static_cast<Net*>(tree.root()->add_child(std::make_unique<Net>(c)));
            // Set while the scene is being built, so the HUD finds the reason already there when
            // it enters.
            net->lost_reason = lost_reason;
            if (join) net->join("127.0.0.1", Net::PORT, "Тест");
        });
    }
    // One refresh of the line: the countdown runs out.
    void refresh() {
        HudTestSeam::net_left(*s->hud) = 0.0;
        s->frame();
    }
    engine::Label& line() const { return *HudTestSeam::net_label(*s->hud); }
};

}  // namespace

TEST(HudNetStatus, offline_the_line_is_hidden) {
    HudScene s;
    // One second covers more than one refresh of the line, so it stays hidden beyond its initial
    // state.
    s.run(1.0);
    EXPECT_FALSE(HudTestSeam::net_label(*s.hud)->visible);
}

TEST(HudNetStatus, online_it_reads_ping_players_and_silence_in_their_colours) {
    OnlineHud o;
    o.net->last_heard = o.t;
    o.refresh();
    EXPECT_TRUE(o.line().visible);
    // A round trip of -1 reads as an ellipsis, and the count is 1 with no peers because the player
    // is included.
    EXPECT_EQ(o.line().text(), "● В сети · … · игроков: 1");
    const glm::vec4 green = o.line().color;
    // 249 ms is the last green value and 250 the first amber one.
    o.rtt = 249;
    o.net->peers[3] = Net::PeerEntry{};
    o.refresh();
    EXPECT_EQ(o.line().text(), "● В сети · 249 мс · игроков: 2");
    EXPECT_EQ(o.line().color, green);
    o.rtt = 250;
    o.refresh();
    EXPECT_NE(o.line().color, green) << "250 ms is amber";
    const glm::vec4 amber = o.line().color;
    // Exactly 2.5 s of silence still counts as connected; 2.6 s does not. The seconds shown are
    // cut, not rounded, so 2.6 reads as 2.
    o.net->last_heard = o.t - 2.5;
    o.refresh();
    EXPECT_EQ(o.line().text(), "● В сети · 250 мс · игроков: 2");
    o.net->last_heard = o.t - 2.6;
    o.refresh();
    EXPECT_EQ(o.line().text(), "● Связь прерывается… 2 с");
    EXPECT_EQ(o.line().color, amber);
}

TEST(HudNetStatus, the_line_is_rebuilt_twice_a_second_not_every_frame) {
    OnlineHud o;
    o.net->last_heard = o.t;
    o.refresh();
    o.rtt = 40;
    // 0.3 s after a rebuild the old text must still stand; the next 0.3 s crosses the half-second
    // mark and brings the new ping in.
    o.s->run(0.3);
    EXPECT_EQ(o.line().text(), "● В сети · … · игроков: 1");
    o.s->run(0.3);
    EXPECT_EQ(o.line().text(), "● В сети · 40 мс · игроков: 1");
}

TEST(HudLostLink, a_lost_link_shows_the_overlay_with_its_reason_unless_leaving) {
    OnlineHud o;
    o.net->lost_reason = std::string(400, 'z');  // a very long reason wraps
    // The signal is raised by hand; the fake link itself goes on saying it is connected.
    o.net->disconnected.emit();
    o.s->hud->update_layout();
    auto* veil = HudTestSeam::lost_panel(*o.s->hud);
    ASSERT_TRUE(veil->visible);
    EXPECT_EQ(HudTestSeam::root(*o.s->hud)->child(HudTestSeam::root(*o.s->hud)->child_count() - 1), veil) << "moved above everything";
    EXPECT_GT(HudTestSeam::lost_reason(*o.s->hud)->lines().size(), 2u);
    EXPECT_NE(HudTestSeam::lost_reason(*o.s->hud)->text().find("Вещи, собранные за последние полминуты"), std::string::npos);
    EXPECT_TRUE(o.s->hud->ui_at({10, 10})) << "the veil stops the pointer";
    EXPECT_TRUE(o.s->hero->pointer_free()) << "the pointer is freed for the buttons";
    // The menu button leaves without rejoining; the rejoin button asks for it.
    auto* rejoin = dynamic_cast<engine::Button*>(veil->get_node("Column/Buttons/Rejoin"));
    ASSERT_NE(rejoin, nullptr);
    // One press does three things: it asks for a rejoin, opens the main menu and marks the HUD as
    // leaving.
    rejoin->press();
    EXPECT_TRUE(o.net->auto_rejoin);
    EXPECT_EQ(o.s->menus_opened, 1);
    EXPECT_TRUE(HudTestSeam::leaving(*o.s->hud));

    // A fresh rig, because the first HUD is already leaving and its overlay is up.
    OnlineHud leaving;
    HudTestSeam::leaving(*leaving.s->hud) = true;
    leaving.net->disconnected.emit();
    EXPECT_FALSE(HudTestSeam::lost_panel(*leaving.s->hud)->visible);
}

TEST(HudLostLink, a_scene_entered_after_the_link_died_shows_the_overlay_at_once) {
    // No signal is raised in this test: the HUD has to find the stored reason by itself.
    OnlineHud o(/*join=*/false, "Сервер не отвечает");
    HUD* hud = o.s->hud;
    EXPECT_FALSE(HudTestSeam::lost_panel(*hud)->visible) << "deferred to the end of the frame";
    o.s->frame();
    EXPECT_TRUE(HudTestSeam::lost_panel(*hud)->visible);
    // rfind limited to position 0 checks that the text starts with the reason, on a line of its
    // own.
    EXPECT_EQ(HudTestSeam::lost_reason(*hud)->text().rfind("Сервер не отвечает\n", 0), 0u);
    HudTestSeam::net_left(*hud) = 0.0;
    o.s->frame();
    // Without a link but with a lost reason the line is shown, unlike plain offline play, where it
    // is hidden.
    EXPECT_TRUE(HudTestSeam::net_label(*hud)->visible);
    EXPECT_EQ(HudTestSeam::net_label(*hud)->text(), "● Нет связи");
}

TEST(HudFps, the_line_follows_the_setting_and_fills_on_the_next_frame) {
    HudScene s;
    EXPECT_FALSE(HudTestSeam::fps_label(*s.hud)->visible);
    s.hud->settings_panel().apply("show_fps", engine::KeyValue(true));
    EXPECT_TRUE(HudTestSeam::fps_label(*s.hud)->visible);
    // One frame of 0.02 s gives 1 / 0.02 = 50 FPS and a longest frame of 20 ms.
    s.frame(0.02);
    EXPECT_EQ(HudTestSeam::fps_label(*s.hud)->text(), "FPS 50  ·  макс. кадр 20 мс");
    s.frame(0.1);
    // The 30 frames that follow last about 17 ms each, yet the line must still report the slow 100
    // ms one, so it keeps the longest frame and not the latest.
    s.run(0.5);
    EXPECT_NE(HudTestSeam::fps_label(*s.hud)->text().find("макс. кадр 100 мс"), std::string::npos);
}

TEST(HudLeaving, an_online_exit_waits_and_leaves_once_however_often_it_is_pressed) {
    OnlineHud o;
    o.net->last_heard = o.t;
    o.s->hero->toggle_pause_menu(true);
    // Set after the menu opened, so the tree was paused by the line above. The exit wait below
    // thus has to count down in a paused tree.
    o.s->hero->online = true;
    EXPECT_FALSE(HudTestSeam::pause_note(*o.s->hud)->visible) << "no note online";
    EXPECT_FALSE(HudTestSeam::pause_save_btn(*o.s->hud)->visible);
    EXPECT_EQ(HudTestSeam::pause_exit_btn(*o.s->hud)->text(), "Выйти в меню");
    HudTestSeam::pause_exit_btn(*o.s->hud)->press();
    o.s->run(0.1);
    // A second press during the wait. By 0.4 s after the first press the link is left and the menu
    // has opened once, not twice.
    HudTestSeam::pause_exit_btn(*o.s->hud)->press();
    EXPECT_TRUE(o.net->is_net()) << "still waiting";
    EXPECT_EQ(o.s->menus_opened, 0);
    o.s->run(0.3);
    EXPECT_FALSE(o.net->is_net());
    EXPECT_EQ(o.s->menus_opened, 1);
    EXPECT_EQ(o.s->hero->saves, 0) << "online the world lives on the server";
    // A disconnect that arrives after the exit must find the leaving mark still set.
    o.net->disconnected.emit();
    EXPECT_FALSE(HudTestSeam::lost_panel(*o.s->hud)->visible) << "leaving shows no lost link";
}

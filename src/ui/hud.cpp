/*
 * Builds the in-game overlay once, on first entering the tree, and then drives it from two sides:
 * input events and the per-frame step. Events pass through a fixed chain of filters before they
 * reach the controls, while the frame step runs the countdowns for the notice, the network status,
 * the FPS line and the delayed exit. The panels are members with their own code; the toggles here
 * set the open flag first and then pass the call on. The hero and the network node are looked up
 * at each use and may be null.
 */
#include "ui/hud.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "engine/input/input.h"
#include "engine/net/web_requests.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_wrap.h"
#include "frontend/settings.h"
#include "ui/hud_net.h"
#include "ui/hud_player.h"
#include "ui/item_card.h"
#include "ui/touch.h"
#include "ui/hud_tutorial.h"

using engine::Control;
using engine::Label;

namespace {
constexpr glm::vec4 RED{1.0f, 0.36f, 0.32f, 1.0f};
constexpr glm::vec4 AMBER{1.0f, 0.76f, 0.26f, 1.0f};
constexpr glm::vec4 GREEN{0.52f, 1.0f, 0.56f, 1.0f};
constexpr glm::vec4 PALE_GREEN{0.80f, 1.0f, 0.80f, 1.0f};
// Seconds between redraws of the network status and of the FPS line, so that their text stays
// readable.
constexpr double REFRESH = 0.5;
constexpr double FPS_LOG_WINDOW = 10.0;  // seconds of frames behind each logged FPS figure
}  // namespace

HUD::HUD() : engine::UiCanvas("HUD", LAYER) {}
HUD::~HUD() = default;

// Null both when no player is set and when the player is of another type, so every use has to
// check it.
HudPlayer* HUD::hero() const { return dynamic_cast<HudPlayer*>(player); }

// The absolute path is looked up only inside the tree; before entering or after leaving it the
// answer is null, which callers treat as offline.
HudNet* HUD::net() const { return is_inside_tree() ? get_node_as<HudNet>("/root/Net") : nullptr; }

bool HUD::_online() const {
    const HudNet* n = net();
    return n && n->link_online();
}

double HUD::_now_ms() const {
    // A clock set from outside replaces the real one. Otherwise the steady clock is used, which
    // never jumps back when the system time is changed.
    if (clock_ms) return clock_ms();
    using namespace std::chrono;
    return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count()) / 1000.0;
}

HudTutorial* HUD::_tutorial() const {
    const HudPlayer* h = hero();
    return h ? h->running_tutorial() : nullptr;
}

// Reading time by length: 20 characters give 3.6 s and are raised to 4, 100 give 8 s, 300 give 19
// s and are cut to 16. Code points are counted rather than bytes, as a Cyrillic letter takes two
// bytes in UTF-8 and would count double.
double hud_notice_seconds(std::string_view text) {
    return std::clamp(2.5 + 0.055 * double(engine::count_code_points(text)), 4.0, 16.0);
}

// Returns a reference, so the empty answer has to be a member too; a temporary string would be
// gone before the caller read it.
const std::string& HUD::notice() const { return (_notice && _notice->visible) ? _notice->text() : _no_notice; }

// Common look for the HUD's own text. The outline scales with the font: size 20 gets 5 px, size 13
// gets 3.25 px, and size 6 would compute to 1.5 px and is raised to 2.
Label* HUD::make_label(Control* parent, float size) {
    auto* l = parent->make_child<Label>("Label");
    l->font_size = size;
    l->color = glm::vec4(1.0f);
    // 5 px at the notice's size 20; small text (belt counts) gets a thinner
    // one, which keeps its digits open.
    l->outline_px = std::clamp(5.0f * size / 20.0f, 2.0f, 5.0f);
    l->outline_color = glm::vec4(0, 0, 0, 0.85f);
    // Text lies over the view and the panels, so it must not catch the pointer.
    l->mouse_filter = engine::MouseFilter::IGNORE;
    return l;
}

// ---------------------------------------------------------------- building

void HUD::_enter_tree() {
    // The tree can be entered more than once; a second build would double every control.
    if (!_root) _build();
}

void HUD::_ready() { _connect_input(); }

void HUD::_exit_tree() {
    // Leaving the game with the talk key held: its key-up reaches nobody, and
    // the microphone would go on sending into the next game unasked.
    if (talking) set_talking(false);
    // The handler is dropped here and the stored pointer cleared, so that entering again connects
    // afresh through _connect_input().
    if (_connected_input && _input_connection) _connected_input->event.disconnect(_input_connection);
    _connected_input = nullptr;
    _input_connection = 0;
    // An offline exit switches scenes while the tree is paused; the menu must run.
    if (tree() && tree()->is_paused()) tree()->set_paused(false);
}

void HUD::_build() {
    _cells.load();

    _root = make_child<Control>("Root");
    _root->set_full_rect();
    _root->mouse_filter = engine::MouseFilter::IGNORE;

    _add_crosshair({11.0f, 1.5f});
    _add_crosshair({1.5f, 11.0f});
    _mine_bg = _mine_strip({0.05f, 0.05f, 0.06f, 0.75f}, 40.0f);
    // Starts with its right edge at -40, the same as its left, so it has no width until
    // set_mining() moves that edge.
    _mine_bar = _mine_strip({0.95f, 0.95f, 0.9f, 0.95f}, -40.0f);

    _debug = make_label(_root, 13);
    _debug->set_name("Debug");
    _debug->set_text("загрузка мира...");
    _debug->set_around({0, 0}, {14, 10}, {900, 30});
    _debug->visible = false;

    _name_label = make_label(_root, 18);
    _name_label->set_name("ItemName");
    _name_label->h_align = engine::HAlign::CENTER;
    _name_label->set_around({0.5f, 1.0f}, {-250, -134}, {250, -108});

    _scan_label = make_label(_root, 16);
    _scan_label->set_name("ScanHint");
    _scan_label->color = {0.55f, 1.0f, 0.85f, 1.0f};
    _scan_label->h_align = engine::HAlign::CENTER;
    _scan_label->set_around({0.5f, 0.5f}, {-220, 44}, {220, 68});
    _scan_label->visible = false;

    // The belt gets the clock as a callback, so a replaced clock_ms drives it as well.
    _belt.build(_root, SLOT, PAD, [this] { return _now_ms(); });
    _vitals.build(_root, BELT_W);
    _craft.build(_root);
    _personal.build(_root);
    _pod_panel.build(_root);
    _pager.build(_root);
    _build_burn_veil();
    _build_survival();
    _build_pause();
    auto* touch = parent() ? dynamic_cast<Touch*>(parent()->find_child("Touch")) : nullptr;
    // The touch layer enters after the HUD: ask it what it will decide.
    const bool touch_rows = (touch && touch->will_be_active()) || (settings && settings->is_mobile());
    _settings_panel.build(_root, touch_rows);
    _build_net_status();
    _build_fps();

    _notice = make_label(_root, 20);
    _notice->set_name("Notice");
    _notice->color = PALE_GREEN;
    _notice->autowrap = true;
    _notice->h_align = engine::HAlign::CENTER;
    // Both vertical anchors sit at a fifth of the height and the horizontal ones span the screen;
    // the offsets then leave 40 px at either side for the wrapped text.
    _notice->set_anchors(0.0f, 0.2f, 1.0f, 0.2f);
    _notice->set_offsets(40, 0, -40, 120);
    _notice->visible = false;
}

void HUD::_connect_input() {
    // Called every frame, so the usual case must cost nothing. Work is done only when the input
    // object has appeared, changed or gone.
    if (input == _connected_input) return;
    if (_connected_input && _input_connection) _connected_input->event.disconnect(_input_connection);
    _connected_input = input;
    // A connection of 0 stands for none, and the disconnect checks rely on that.
    _input_connection = input ? input->event.connect(alive_token(), [this](const engine::InputEvent& e) { _on_input(e); }) : 0;
}

// The order of the filters matters: Esc under a paused tree, then the captured pointer, then
// system events, then the item card, and the controls last. Each filter that claims an event
// returns, so later ones do not see it.
void HUD::_on_input(const engine::InputEvent& e) {
    using T = engine::InputEvent::Type;
    // Echoes are left out, so holding Esc down cannot close the menu it has just opened.
    if (e.type == T::KEY && e.key == engine::Key::ESCAPE && e.pressed && !e.echo) {
        // Offline the tree is paused under the menu and the hero hears nothing:
        // Esc is ours. Not the Esc that opened the menu (every listener hears
        // each event), and the menu closes at the end of the frame, so that no
        // listener after us hears this Esc with the tree already running again.
        if (pause_open && tree() && tree()->is_paused() && tree()->frame_index() != _pause_opened_frame) {
            // The flag is tested again because something else may close the menu between this
            // event and the end of the frame.
            tree()->call_deferred(this, [this] {
                if (pause_open) _pause_resume();
            });
            return;
        }
    }
    const bool pointer = e.type == T::MOUSE_BUTTON || e.type == T::MOUSE_MOTION;
    if (pointer) {
        const HudPlayer* h = hero();
        if (h && !h->pointer_free()) return;  // a captured mouse looks and mines; it clicks no controls
    }
    if (e.type == T::SYSTEM) {
        // The key-up of a held talk key never comes once the focus is gone.
        const bool away = e.system == engine::SystemEvent::FOCUS_LOST || e.system == engine::SystemEvent::PAUSED;
        if (away && talking) set_talking(false);
        return;
    }
    if (ItemCard* card = ItemCard::current(); card && card->card_event(e)) return;  // the card lies above the panels
    // A key a control took (a letter typed into the pager) is no action and no
    // poll: held, it must not walk the hero; a press a control took is no dig
    // once the control has closed its panel and given the view the pointer.
    const bool held_kind = e.type == T::KEY || e.type == T::MOUSE_BUTTON;
    // gui_event() has to stand first in the condition: it delivers the event to the controls,
    // including releases and mouse moves, which the later tests would otherwise hold back. Only a
    // press that a control took is swallowed.
    if (gui_event(e) && held_kind && e.pressed && input) input->swallow(e);
}

bool HUD::typing() const {
    const engine::Control* f = focus_owner();
    // Focus alone is not enough: a field inside a hidden panel may still own it, and the hero
    // would then stay deaf to keys.
    return f && f->is_visible_in_tree() && dynamic_cast<const engine::LineEdit*>(f);
}

// ---------------------------------------------------------------- notice, strip, hint

void HUD::notify(std::string_view text) {
    // Counting and logging come before the label check, so a notice sent before the HUD is built
    // still leaves a trace.
    ++_count;
    // A string_view need not end in a zero byte, hence the explicit length in the format.
    engine::log_info(engine::strf("[hud] %.*s", int(text.size()), text.data()));
    if (!_notice) return;
    _notice->set_text(std::string(text));
    _notice->visible = true;
    // A new notice replaces the one on screen and starts its time over; nothing is queued.
    _notice_timer = hud_notice_seconds(text);
}

void HUD::set_mining(double fraction) {
    _mining = fraction;
    if (!_mine_bar) return;
    const bool shown = fraction > 0.001;
    _mine_bg->visible = shown;
    _mine_bar->visible = shown;
    // The full strip is 80 px wide, from -40 to 40. A fraction of 0.25 puts the right edge at -20,
    // so 20 px are lit; values above 1 stop at 40.
    if (shown) _mine_bar->offset_right = float(-40.0 + 80.0 * std::clamp(fraction, 0.0, 1.0));
}

void HUD::set_scanner_hint(std::string_view text) {
    if (!_scan_label) return;
    // An empty text is the way to take the hint away.
    _scan_label->visible = !text.empty();
    _scan_label->set_text(std::string(text));
}

// ---------------------------------------------------------------- network status and lost link

void HUD::_build_net_status() {
    _net_label = make_label(_root, 14);
    _net_label->set_name("NetStatus");
    _net_label->set_around({0, 0}, {14, 8}, {600, 28});
    _net_label->visible = false;

    auto* veil = _root->make_child<engine::ColorRect>("LostLink", glm::vec4(0.02f, 0.02f, 0.04f, 0.78f));
    veil->set_full_rect();
    // The veil covers the screen and stops the pointer, so nothing beneath it can be clicked once
    // the link is lost.
    veil->mouse_filter = engine::MouseFilter::STOP;
    veil->visible = false;
    _lost_panel = veil;
    auto* col = veil->make_child<engine::BoxContainer>("Column", true);
    col->set_around({0.5f, 0.5f}, {-300, -120}, {300, 120});
    col->separation = 14;
    col->mouse_filter = engine::MouseFilter::IGNORE;
    auto* title = col->make_child<Label>("Title", "Связь с сервером потеряна");
    title->font_size = 28;
    title->h_align = engine::HAlign::CENTER;
    _lost_reason = col->make_child<Label>("Reason");
    _lost_reason->font_size = 16;
    _lost_reason->autowrap = true;
    _lost_reason->h_align = engine::HAlign::CENTER;
    _lost_reason->color = {0.78f, 0.80f, 0.86f, 0.9f};
    auto* row = col->make_child<engine::BoxContainer>("Buttons", false);
    row->separation = 16;
    row->h_flags = engine::SIZE_SHRINK_CENTER;
    for (const auto& [text, rejoin] : {std::pair{"Переподключиться", true}, std::pair{"В меню", false}}) {
        auto* b = row->make_child<engine::Button>(rejoin ? "Rejoin" : "Menu", text);
        b->min_size = {220, 44};
        b->pressed.connect(alive_token(), [this, rejoin = rejoin] {
            // Set before leaving, because dropping the link may itself report a disconnect, and
            // _on_disconnected() must not raise the veil over a departure the player chose.
            _leaving = true;
            // The choice is stored on the network node before the menu opens, since this HUD may
            // be gone by the time it is read.
            if (HudNet* n = net()) n->link_set_auto_rejoin(rejoin);
            _leave_to_menu();
        });
    }

    HudNet* n = net();
    if (!n) return;
    // Keeps the handler from being connected twice should this run again.
    if (!_lost_connected) {
        _lost_connected = true;
        n->link_disconnected().connect(alive_token(), [this] { _on_disconnected(); });
    }
    // The link died before the game scene was up: say so as soon as the frame ends.
    if (!n->link_online() && !n->link_lost_reason().empty() && tree())
        tree()->call_deferred(this, [this] { _on_disconnected(); });
}

void HUD::_on_disconnected() {
    if (_leaving || !_lost_panel) return;
    const HudNet* n = net();
    _lost_reason->set_text((n ? n->link_lost_reason() : std::string()) +
                           "\nВещи, собранные за последние полминуты, могли не дойти до сервера.");
    _lost_panel->visible = true;
    _lost_panel->move_to_front();
    // The buttons need a free pointer: _on_input() drops mouse events while the hero holds it
    // captured.
    if (HudPlayer* h = hero()) h->capture_pointer(false);
    // Makes the status line redraw on the next frame instead of up to half a second later.
    _net_left = 0.0;
}

void HUD::_update_net(double delta) {
    if (!_net_label) return;
    _net_left -= delta;
    if (_net_left > 0.0) return;
    _net_left = REFRESH;
    const HudNet* n = net();
    // Covers playing without a link and hosting alike. The label then shows only together with the
    // lost-link veil, so an ordinary offline game has no red line in the corner.
    if (!n || !n->link_online() || n->link_is_server()) {
        _net_label->visible = _lost_panel && _lost_panel->visible;
        _net_label->set_text("● Нет связи");
        _net_label->color = RED;
        _net_label->restyle();
        return;
    }
    _net_label->visible = true;
    const double silence = n->link_silence();
    // Silence is judged before ping, because the last measured ping says little once packets have
    // stopped coming.
    if (silence > n->link_silence_warn()) {
        _net_label->set_text(engine::strf("● Связь прерывается… %d с", int(silence)));
        _net_label->color = AMBER;
        _net_label->restyle();
        return;
    }
    const int ping = n->link_ping_ms();
    const std::string ping_text = ping >= 0 ? engine::strf("%d мс", ping) : std::string("…");
    // A negative ping means no figure yet: it prints as "…" and, being below 250, stays green. The
    // count adds the player to the others, so 3 others read as 4.
    _net_label->set_text(engine::strf("● В сети · %s · игроков: %d", ping_text.c_str(), n->link_others() + 1));
    _net_label->color = ping < 250 ? GREEN : AMBER;
    _net_label->restyle();
}

// ---------------------------------------------------------------- FPS line

void HUD::_build_fps() {
    _fps_label = make_label(_root, 16);
    _fps_label->set_name("Fps");
    _fps_label->color = PALE_GREEN;
    _fps_label->h_align = engine::HAlign::CENTER;
    _fps_label->set_around({0.5f, 0.0f}, {-160, 8}, {160, 30});
    // Without settings the line stays hidden, and _process() then skips its counting too.
    _fps_label->visible = settings && settings->get_bool("show_fps", false);
}

// Two sets of counters run side by side: one over a ten-second window for the log, one over half a
// second for the label. Each is cleared only when its own figure is written.
void HUD::_update_fps(double delta) {
    // The F3 line's whole-frame figure where the renderer reports it: the
    // tree's delta is capped at a quarter second and would flatter a slow frame.
    const double frame_s = render_stats && render_stats->process_ms > 0.0 ? render_stats->process_ms / 1000.0 : delta;
    _fps_log_worst = std::max(_fps_log_worst, frame_s);
    ++_fps_log_frames;
    _fps_log_time += frame_s;
    if (_fps_log_time >= FPS_LOG_WINDOW) {
        // The average is frames over total time, so slow frames weigh by their length: 600 frames
        // in 10 s log as 60.0, with the longest given separately.
        engine::log_info(engine::strf("[hud] FPS %.1f over %.0f s, worst frame %d ms", _fps_log_frames / _fps_log_time,
                                      _fps_log_time, int(std::lround(_fps_log_worst * 1000.0))));
        _fps_log_worst = 0.0;
        _fps_log_frames = 0;
        _fps_log_time = 0.0;
    }
    _fps_worst = std::max(_fps_worst, delta);
    ++_fps_frames;
    _fps_time += delta;
    _fps_left -= delta;
    if (_fps_left > 0.0) return;
    _fps_left = REFRESH;
    // Guards against division by zero when the deltas so far sum to nothing. 30 frames in 0.5 s
    // show as 60.
    const int fps = _fps_time > 0.0 ? int(std::lround(_fps_frames / _fps_time)) : 0;
    _fps_label->set_text(engine::strf("FPS %d  ·  макс. кадр %d мс", fps, int(std::lround(_fps_worst * 1000.0))));
    _fps_worst = 0.0;
    _fps_frames = 0;
    _fps_time = 0.0;
}

// ---------------------------------------------------------------- the frame

void HUD::_process(double delta) {
    _clock_s += delta;
    // Repeated each frame, as the input object may be set or swapped after _ready().
    _connect_input();
    if (_fps_label && _fps_label->visible) _update_fps(delta);
    _update_net(delta);
    _update_sleep(delta);
    _craft.frame(delta);
    _pager.frame();
    if (_notice_timer > 0.0) {
        _notice_timer -= delta;
        // Runs once, on the frame where the time crosses zero; the text stays in the label, which
        // is why notice() also checks visibility.
        if (_notice_timer <= 0.0 && _notice) _notice->visible = false;
    }
    // A negative wait means that no exit is pending. Zero or more counts down, and the frame that
    // takes it below zero leaves exactly once.
    if (_exit_wait >= 0.0) {
        _exit_wait -= delta;
        if (_exit_wait < 0.0) {
            // The link is closed before the menu opens, while the network node can still be
            // reached from this tree.
            if (HudNet* n = net()) n->link_leave();
            _leave_to_menu();
        }
    }
    engine::UiCanvas::_process(delta);
}

void HUD::toggle_pod(bool open, engine::Node* p) {
    pod_open = open;
    pod = p;
    _pod_panel.toggle(open, p);
}

void HUD::toggle_crafting(bool open, const Stations& stations, const Inventory& inv, std::string_view station) {
    // The flag and the station are set before the panel is told, because its output box reads both
    // from the HUD to decide whether to show.
    crafting_open = open;
    // No name means the plain table, which is not a job station and so gets no output box.
    active_station = station.empty() ? "table" : std::string(station);
    _craft.toggle(open, stations, inv);
}

void HUD::refresh_crafting(const Stations& stations, const Inventory& inv) { _craft.refresh(stations, inv); }

void HUD::open_item_card(ItemId item) {
    _card_item = item;
    ItemCard::open(this, item);
}

void HUD::toggle_personal(bool open, const Inventory& inv, const std::vector<std::string>& journal) {
    personal_open = open;
    _personal.toggle(open, inv, journal);
}

void HUD::refresh_personal(const Inventory& inv, const std::vector<std::string>& journal) {
    _personal.refresh(inv, journal);
}

void HUD::show_game_settings(bool on) {
    if (!_settings_panel.panel()) return;
    _settings_panel.show(on);
    // The pause menu and the settings never show together; closing the settings brings the menu
    // back only if the pause is still on.
    _pause_menu.set_visible(pause_open && !on);
}

void HUD::show_fps(bool on) {
    if (!_fps_label) return;
    _fps_label->visible = on;
    // Lets the next frame write a figure at once rather than after the rest of the old interval.
    _fps_left = 0.0;
}

void HUD::refresh_pod() { _pod_panel.refresh(); }

void HUD::toggle_pager(bool open) {
    pager_open = open;
    _pager.toggle(open);
}

void HUD::_leave_to_menu() {
    // The way to the menu is a callback set from outside; when none is set, leaving does nothing
    // here.
    if (open_main_menu) open_main_menu();
}

// ---------------------------------------------------------------- panels of later work


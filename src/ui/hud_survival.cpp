// The HUD's share of survival: the sleep veil, the wake button, the respawn
// choice and push-to-talk through the voice link.
#include <memory>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "ui/hud.h"

void HUD::_build_survival() {
    _sleep_rect = _root->make_child<engine::ColorRect>("SleepVeil", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    _sleep_rect->set_full_rect();
    _sleep_rect->mouse_filter = engine::MouseFilter::IGNORE;
    _sleep_rect->visible = false;
    _sleep_label = _sleep_rect->make_child<engine::Label>("Z");
    _sleep_label->font_size = 54.0f;
    _sleep_label->color = {0.72f, 0.78f, 0.86f, 1.0f};
    _sleep_label->h_align = engine::HAlign::CENTER;
    _sleep_label->v_align = engine::VAlign::CENTER;
    _sleep_label->mouse_filter = engine::MouseFilter::IGNORE;
    _sleep_label->set_around({0.5f, 0.5f}, {-240, -60}, {240, 60});

    // Above the belt: 220 px wide, centred, from 166 to 110 px above the bottom.
    _wake_btn = _root->make_child<engine::Button>("WakeButton", "Встать");
    _wake_btn->font_size = 20.0f;
    _wake_btn->set_around({0.5f, 1.0f}, {-110, -166}, {110, -110});
    _wake_btn->visible = false;
    _wake_btn->pressed.connect(alive_token(), [this] {
        if (on_wake) on_wake();
    });
    _build_talk_button();
}

void HUD::_build_talk_button() {
    talk_switch.notify = [this](std::string_view why) { notify(why); };
    // The talk control of the online layer; a test may hand in its own first.
    if (!talk_switch.voice) talk_switch.voice = get_node_as<TalkLink>("/root/Net");
    // Desktop: 154 px wide at the right edge, from 156 to 110 px above the
    // bottom. Shown only in a network game, so an offline desktop game never
    // shows it (the V key still calls the cat).
    _talk_btn = _root->make_child<engine::Button>("TalkButton", talk_switch.button_text());
    _talk_btn->font_size = 16.0f;
    _talk_btn->focusable = false;
    _talk_btn->set_around({1.0f, 1.0f}, {-16 - 154, -156}, {-16, -110});
    _talk_btn->visible = _online();
    _talk_btn->button_down.connect(alive_token(), [this] { set_talking(true); });
    _talk_btn->button_up.connect(alive_token(), [this] { set_talking(false); });
    if (touch_screen) {
        // The touch button "talk" does the talking; this one only shows that
        // voice is being sent, at the top centre, and never takes a touch.
        _talk_touch = true;
        _talk_btn->visible = false;
        _talk_btn->mouse_filter = engine::MouseFilter::IGNORE;
        _talk_btn->set_around({0.5f, 0.0f}, {-80, 16}, {80, 52});
    }
}

void HUD::show_wake_button(bool on) {
    _wake_button = on;
    if (_wake_btn) _wake_btn->visible = on;
}

void HUD::set_talking(bool on) {
    const bool was = talk_switch.talking;
    talk_switch.set_talking(on);
    talking = talk_switch.talking;
    if (!_talk_btn || talking == was) return;
    _talk_btn->set_text(talk_switch.button_text());
    _talk_btn->set_tint(talking ? glm::vec4(1.0f, 0.45f, 0.42f, 1.0f) : glm::vec4(1.0f));
    if (_talk_touch) _talk_btn->visible = talking;
}

void HUD::start_sleep(double seconds) {
    if (!_sleep_rect) return;  // nothing before the veil is built
    _veil.start_sleep(seconds);
    _update_sleep(0.0);
}

void HUD::_update_sleep(double delta) {
    if (!_sleep_rect || (!_veil.shown() && !_sleep_rect->visible)) return;
    if (delta > 0.0) _veil.update_sleep(delta);
    _sleep_rect->visible = _veil.shown();
    _sleep_rect->set_color({0.0f, 0.0f, 0.0f, float(_veil.veil_alpha())});
    if (_sleep_label->text() != _veil.text()) _sleep_label->set_text(_veil.text());
}

bool HUD::open_respawn_menu(const std::string& title, const std::string& line, const std::vector<std::string>& buttons,
                            std::function<void(int)> chosen) {
    if (!_root) return false;
    close_respawn_menu();
    auto* veil = _root->make_child<engine::ColorRect>("PodMenu", glm::vec4(0.0f, 0.0f, 0.0f, 0.72f));
    veil->set_full_rect();
    _menu = veil;
    auto* col = veil->make_child<engine::BoxContainer>("Column", true);
    col->separation = 10;
    col->set_around({0.5f, 0.5f}, {-340, -220}, {340, 220});
    col->mouse_filter = engine::MouseFilter::IGNORE;
    auto* head = col->make_child<engine::Label>("Title", title);
    head->font_size = 26.0f;
    head->h_align = engine::HAlign::CENTER;
    auto* sub = col->make_child<engine::Label>("Line", line);
    sub->font_size = 18.0f;
    sub->color = {1.0f, 1.0f, 1.0f, 0.7f};
    sub->h_align = engine::HAlign::CENTER;
    auto shared = std::make_shared<std::function<void(int)>>(std::move(chosen));
    for (int k = 0; k < int(buttons.size()); ++k) {
        auto* b = col->make_child<engine::Button>("Pod" + std::to_string(k), buttons[size_t(k)]);
        b->font_size = 22.0f;
        b->min_size = {520, 64};
        b->h_flags = engine::SIZE_SHRINK_CENTER;
        // The choice may close the menu: freeing waits for the frame's end.
        b->pressed.connect(alive_token(), [shared, k] { (*shared)(k); });
        _menu_buttons.push_back(b);
    }
    return true;
}

void HUD::close_respawn_menu() {
    if (!_menu) return;
    _menu->queue_free();
    _menu = nullptr;
    _menu_buttons.clear();
}

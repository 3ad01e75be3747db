// The HUD's share of survival: the sleep veil, the wake button, the respawn
// menu with its clicks, and push-to-talk through the voice link.
#include <memory>

#include "engine/render/canvas_item.h"
#include "engine/render/font.h"
#include "ui/hud.h"
#include "ui/respawn_menu.h"
#include "ui/sleep_veil.h"

void HUD::_build_survival() {
    _veil = make_child<SleepVeil>();
    _veil->viewport_size = viewport_size;
    talk_switch.notify = [this](std::string_view why) { notify(why); };
}

void HUD::show_wake_button(bool on) {
    if (_wake_button == on) return;
    _wake_button = on;
    _draw();
}

engine::Rect2 HUD::wake_button_rect() const {
    return {{float(viewport_size.x) * 0.5f - 110.0f, float(viewport_size.y) - 166.0f}, {220.0f, 56.0f}};
}

void HUD::set_talking(bool on) {
    talk_switch.set_talking(on);
    talking = talk_switch.talking;
}

void HUD::start_sleep(double seconds) {
    if (!_veil) return;  // nothing before the veil is built
    _veil->viewport_size = viewport_size;
    _veil->start_sleep(seconds);
}

bool HUD::open_respawn_menu(const std::string& title, const std::string& line, const std::vector<std::string>& buttons,
                            std::function<void(int)> chosen) {
    close_respawn_menu();
    auto menu = std::make_unique<RespawnMenu>(title, line, buttons, std::move(chosen));
    menu->viewport_size = viewport_size;
    _menu = static_cast<RespawnMenu*>(add_child(std::move(menu)));
    return true;
}

void HUD::close_respawn_menu() {
    if (!_menu) return;
    _menu->queue_free();
    _menu = nullptr;
}

bool HUD::click(const glm::dvec2& point) {
    if (_menu && !_menu->is_queued_for_deletion()) return _menu->click(point);
    if (_wake_button) {
        const engine::Rect2 r = wake_button_rect();
        if (point.x >= r.position.x && point.x < r.position.x + r.size.x && point.y >= r.position.y &&
            point.y < r.position.y + r.size.y) {
            if (on_wake) on_wake();
            return true;
        }
    }
    return false;
}

void HUD::_draw_wake_button() {
    if (!_wake_button || !_canvas || !_font || !_font->valid()) return;
    const engine::Rect2 r = wake_button_rect();
    _canvas->draw_rect(r, {0.12f, 0.2f, 0.28f, 0.9f});
    const glm::vec2 size = _font->measure("Встать", 20.0f);
    _canvas->draw_string(_font, r.position + (r.size - size) * 0.5f, "Встать", 20.0f, {1, 1, 1, 1}, 1.0f);
}

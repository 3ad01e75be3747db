#include "ui/hud.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/font.h"
#include "engine/render/utf8.h"
#include "ui/respawn_menu.h"
#include "ui/sleep_veil.h"

namespace {
constexpr float NOTICE_PX = 24.0f;
constexpr float DEBUG_PX = 16.0f;
}  // namespace

HUD::HUD() : engine::Node("HUD") {}
HUD::~HUD() = default;

double HUD::notice_seconds(std::string_view text) {
    return std::clamp(2.5 + 0.055 * double(engine::decode_utf8(text).size()), 4.0, 16.0);
}

void HUD::_enter_tree() {
    if (_layer) return;
    _layer = make_child<engine::CanvasLayer>("Layer", 10);
    _canvas = _layer->make_child<engine::CanvasItem>("Notice");
    _font = engine::Font::load_default();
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

void HUD::notify(std::string_view text) {
    _notice = std::string(text);
    _notice_left = notice_seconds(_notice);
    ++_count;
    engine::log_info(engine::strf("[hud] %s", _notice.c_str()));
    _draw();
}

void HUD::set_vitals(double health, double hunger) {
    _health = health;
    _hunger = hunger;
}

void HUD::set_mining(double fraction) { _mining = fraction; }

void HUD::set_selected(int index, const std::vector<ItemId>& hotbar, const Inventory& /*bag*/) {
    _hotbar = hotbar;
    _selected = hotbar.empty() ? 0 : std::clamp(index, 0, int(hotbar.size()) - 1);
}

void HUD::set_toxin(double value, bool nausea) {
    _toxin = value;
    _nausea = nausea;
}

void HUD::set_debug(std::string_view text) {
    if (_debug == text) return;
    _debug = std::string(text);
    _draw();
}

void HUD::toggle_crafting(bool open, const Stations& stations, const Inventory& inv, std::string_view station) {
    crafting_open = open;
    _station = station.empty() ? "table" : std::string(station);
    if (open) refresh_crafting(stations, inv);
}

void HUD::refresh_crafting(const Stations& /*stations*/, const Inventory& /*inv*/) {
    if (crafting_open) ++_crafting_refreshes;
}

void HUD::toggle_personal(bool open, const Inventory& /*inv*/, const std::vector<std::string>& /*journal*/) {
    personal_open = open;
}

void HUD::toggle_pod(bool open, engine::Node* p) {
    pod_open = open;
    pod = open ? p : nullptr;
}

void HUD::_process(double delta) {
    if (perf_mode != _drawn_perf) _draw();
    if (_notice_left <= 0.0) return;
    _notice_left -= delta;
    if (_notice_left <= 0.0) {
        _notice_left = 0.0;
        _notice.clear();
        _draw();
    }
}

void HUD::_draw() {
    if (!_canvas) return;
    _canvas->clear_commands();
    _drawn_perf = perf_mode;
    if (!_font || !_font->valid()) return;
    if (!_notice.empty()) {
        const glm::vec2 size = _font->measure(_notice, NOTICE_PX);
        const glm::vec2 at(float(viewport_size.x) * 0.5f - size.x * 0.5f, float(viewport_size.y) * 0.3f);
        _canvas->draw_rect({at - glm::vec2(12, 8), size + glm::vec2(24, 16)}, {0.0f, 0.0f, 0.0f, 0.45f});
        _canvas->draw_string(_font, at, _notice, NOTICE_PX, {1, 1, 1, 1}, 1.5f);
    }
    if (_wake_button) {
        const engine::Rect2 r = wake_button_rect();
        _canvas->draw_rect(r, {0.12f, 0.2f, 0.28f, 0.9f});
        const glm::vec2 size = _font->measure("Встать", 20.0f);
        _canvas->draw_string(_font, r.position + (r.size - size) * 0.5f, "Встать", 20.0f, {1, 1, 1, 1}, 1.0f);
    }
    if (perf_mode && !_debug.empty()) _canvas->draw_string(_font, {10, 10}, _debug, DEBUG_PX, {1, 1, 0.8f, 1}, 1.0f);
}

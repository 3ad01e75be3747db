#include "ui/hud.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/font.h"
#include "engine/render/utf8.h"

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
    _build_survival();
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
    _draw_wake_button();
    if (perf_mode && !_debug.empty()) _canvas->draw_string(_font, {10, 10}, _debug, DEBUG_PX, {1, 1, 0.8f, 1}, 1.0f);
}

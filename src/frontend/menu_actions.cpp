/*
 * Turns the player's choices on the offline screens into state for the game scene. Starting and
 * loading a world both write load_on_start and save_slot, with opposite flags, and put the hero or
 * slot into the save object; each method that changes settings ends with save_all. The others only
 * read or format.
 */
#include "frontend/menu_actions.h"

#include <cmath>
#include <ctime>

#include "engine/core/log.h"
#include "frontend/skins.h"

namespace {

std::string trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

std::string MenuActions::slot_label(const SaveMeta& row) {
    const double t = std::isfinite(row.saved_at) ? row.saved_at : 0.0;
    // A time that is not finite has become 0, and the clamp bounds the rest before the cast. For
    // example, 86400.5 floors to 86400 and shows as 02.01 00:00.
    const std::time_t secs = std::time_t(std::floor(std::clamp(t, 0.0, 253402300799.0)));
    std::tm utc{};
    gmtime_r(&secs, &utc);
    return engine::strf("%s\n%02d.%02d %02d:%02d", row.name.c_str(), utc.tm_mday, utc.tm_mon + 1, utc.tm_hour,
                        utc.tm_min);
}

std::string MenuActions::default_world_name() {
    return engine::strf("Терра-%d", int(_save.list_saves().size()) + 1);
}

int MenuActions::hero_code_from_settings() { return Skins::valid(int(_settings.get_int("skin", -1))); }

std::string MenuActions::hero_button_text(int code) {
    return std::string(Skins::title(code)) + (Skins::female(code) ? " ♀" : " ♂");
}

void MenuActions::start_single(std::string_view world_name, int hero_code, std::string_view hero_name) {
    const std::string slot = _save.new_slot(world_name);
    // Validated once, and this value is used for the title, the current hero and the setting, so
    // the three agree.
    const int code = Skins::valid(hero_code);
    std::string name = trim(hero_name);
    if (name.empty()) name = std::string(Skins::title(code));
    _save.current_hero = code;
    _save.current_hero_name = name;
    _settings.set_v("skin", int64_t(code));
    _settings.set_v("hero_name", name);
    if (_crafted) _crafted->clear();
    _settings.set_v("load_on_start", false);
    _settings.set_v("save_slot", slot);
    _settings.save_all();
}

void MenuActions::load_world(const std::string& slot, const std::string& name) {
    _save.current_slot = slot;
    _save.current_name = name;
    _settings.set_v("load_on_start", true);
    _settings.set_v("save_slot", slot);
    _settings.save_all();
}

bool MenuActions::should_offer_tutorial(bool graduated) {
    // A setting that was never written reads as false, so a new player gets the offer.
    return !graduated && !_settings.get_bool("tutorial_offered", false);
}

void MenuActions::decline_tutorial() {
    _settings.set_v("tutorial_offered", true);
    _settings.save_all();
}

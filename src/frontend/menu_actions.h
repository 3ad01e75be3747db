#pragma once
// What the menu's offline screens do, apart from drawing: the saved worlds
// list's row texts, the new world's suggested name and hero, starting a new
// world, loading a listed one and the first-run tutorial offer. The screens
// call these and then switch to the game scene.
#include <string>
#include <string_view>

#include "frontend/save.h"
#include "frontend/settings.h"
#include "items/craft_state.h"

class MenuActions {
public:
    // crafted: the crafting progress a new world starts from (may be null).
    MenuActions(Settings& settings, Save& save, CraftState* crafted = nullptr)
        : _settings(settings), _save(save), _crafted(crafted) {}

    // "Имя\nДД.ММ ЧЧ:ММ", the time in UTC whatever the device's zone.
    static std::string slot_label(const SaveMeta& row);
    // "Терра-%d" with the number of slots plus one.
    std::string default_world_name();
    // The setting "skin" made valid (-1 gives 0).
    int hero_code_from_settings();
    // The profession's title and " ♀" or " ♂".
    static std::string hero_button_text(int code);

    // A new slot (no file yet), the hero's code and name (the title when the
    // typed name is blank) as current and as settings, an empty crafted set,
    // load_on_start false and the slot, settings saved.
    void start_single(std::string_view world_name, int hero_code, std::string_view hero_name);
    // The slot and its name current, load_on_start true and the slot, saved.
    void load_world(const std::string& slot, const std::string& name);

    bool should_offer_tutorial(bool graduated);
    // "Нет, спасибо" or Esc on the offer: never asked again.
    void decline_tutorial();

private:
    Settings& _settings;
    Save& _save;
    CraftState* _crafted;
};

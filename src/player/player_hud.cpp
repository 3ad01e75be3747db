// The hero as the HUD sees it: belt presses, the tutorial and live settings.
#include "player/hero_gear.h"
#include <algorithm>

#include "audio/sfx.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "engine/audio/audio_device.h"
#include "frontend/settings.h"
#include "player/hero_life.h"
#include "player/player.h"

#include "player/hero_hands.h"
#include "props/placed_prop.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_part.h"
#include "ui/touch.h"
#include "world/world.h"

void Player::select_slot(int index) { inv.select(index); }

HudPlayer::PodStatus Player::pod_status() const {
    const Vitals& v = life().survival.vitals;
    return {v.health, v.hunger, v.poison_left, v.toxin, v.well_fed, inv.hazmat_on, inv.hazmat_left};
}

bool Player::eating_now() const { return life().survival.eating.eating(); }

HudContainer* Player::station_container(std::string_view kind) {
    PlacedProp* p = station_prop(kind);
    return p ? &p->hud_container() : nullptr;
}

void Player::take_station_output(HudContainer* station) {
    auto* bin = dynamic_cast<PropBin*>(station);
    inv.take_station_output(bin ? &bin->prop() : nullptr);
}

void Player::drop_item(ItemId item, bool all) {
    // The hands drop it 1.6 m ahead, where a grass tuft calls the chickens.
    if (_hands) {
        _hands->props().drop_item(item, all);
        return;
    }
    const int have = Contents::count(inv.bag_contents(), item);
    const int n = all ? have : std::min(have, 1);
    if (n <= 0) return;
    Contents::take(inv.inventory, item, n);
    // The units leave the bag first: a drop that finds no floor still loses nothing.
    if (!drop_in_front(item, n)) {
        Contents::add(inv.inventory, item, n);
        return;
    }
    inv.refresh_hotbar();
    notify(engine::strf("Выброшено: %s x%d", std::string(Items::name_of(item)).c_str(), n));
}

void Player::toggle_torch() {
    if (_gear) {
        _gear->toggle_torch();
        return;
    }
    if (inv.equip_light < 0) return;
    inv.torch_on = !inv.torch_on;
    inv.push_hud();
}

HudTutorial* Player::running_tutorial() const {
    const TutorialPart* part = tutorial_on() ? world->part<TutorialPart>() : nullptr;
    return part ? part->tutorial : nullptr;
}

void Player::apply_live_setting(std::string_view key) {
    // The World puts the view and chunk settings into effect; the sound
    // buses and the touch controls are reached from here.
    if (world) world->apply_live_setting(key);
    if ((key == "master_volume" || key == "music_volume") && settings && audio) settings->apply_audio(audio->buses());
    if ((key == "move_buttons" || key == "btn_scale" || key == "btn_alpha" || key == "dpad_alpha") && touch)
        touch->apply_settings();
    if (key == "shadows" && _gear) _gear->set_lamp_shadows(_setting_bool("shadows", true));
}

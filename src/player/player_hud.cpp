// The hero as the HUD sees it: belt presses, the tutorial and live settings.
#include "audio/sfx.h"
#include "engine/audio/audio_device.h"
#include "frontend/settings.h"
#include "player/player.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_part.h"
#include "ui/touch.h"
#include "world/world.h"

void Player::select_slot(int index) { inv.select(index); }

HudTutorial* Player::running_tutorial() const {
    const TutorialPart* part = _tutorial_on() ? world->part<TutorialPart>() : nullptr;
    return part ? part->tutorial : nullptr;
}

void Player::apply_live_setting(std::string_view key) {
    // The World puts the view and chunk settings into effect; the sound
    // buses and the touch controls are reached from here.
    if (world) world->apply_live_setting(key);
    if ((key == "master_volume" || key == "music_volume") && settings && audio) settings->apply_audio(audio->buses());
    if ((key == "move_buttons" || key == "btn_scale" || key == "btn_alpha" || key == "dpad_alpha") && touch)
        touch->apply_settings();
}

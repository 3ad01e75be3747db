/*
 * Forwards talk requests to the voice link and turns talking on only once it accepts; a refusal
 * stays latched until set_talking(false).
 */
#include "ui/talk_switch.h"

void TalkSwitch::set_talking(bool on) {
    if (!on) _talk_denied = false;
    if (on == talking || !voice) return;
    if (!voice->voice_online() && on && !(_cat && _cat->cat_listens())) return;
    if (on) {
        if (_talk_denied) return;
        const std::string why = voice->talk(true);
        if (!why.empty()) {
            _talk_denied = true;
            if (notify) notify(why);
            return;
        }
    } else {
        voice->talk(false);
    }
    talking = on;
}

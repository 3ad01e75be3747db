#pragma once
// The hero picker's choice, apart from its stage and controls: the code it
// opens on, stepping through the six professions with the sex kept, and the
// boy and girl toggles.
#include "frontend/skins.h"

class PickerState {
public:
    // start_code when it is 0 or more, else the setting "skin"; -1 gives 0.
    static int opening_code(int start_code, int skin_setting) {
        return Skins::valid(start_code >= 0 ? start_code : skin_setting);
    }

    explicit PickerState(int code) : _code(Skins::valid(code)) {}

    int code() const { return _code; }
    void step(int delta) {
        const int p = ((Skins::prof(_code) + delta) % Skins::PROFESSIONS + Skins::PROFESSIONS) % Skins::PROFESSIONS;
        _code = Skins::make(p, Skins::female(_code));
    }
    void set_female(bool on) { _code = Skins::make(Skins::prof(_code), on); }

private:
    int _code;
};

#pragma once
// The tests' voice control: online unless told, every switch recorded, and a
// switch on refused with `refuse` when the test sets one.
#include <string>
#include <vector>

#include "ui/talk_switch.h"

struct FakeTalkLink : TalkLink {
    bool voice_on = true;
    std::string refuse;
    std::vector<bool> calls;
    bool voice_online() const override { return voice_on; }
    std::string talk(bool on) override {
        calls.push_back(on);
        return on ? refuse : std::string();
    }
};

#pragma once
// The hero's named input actions and the keys and buttons they start bound to.
#include <span>
#include <string_view>

#include "engine/input/input.h"

struct BindingRow {
    std::string_view action;
    engine::InputTrigger trigger;
};

class PlayerBindings {
public:
    static std::span<const BindingRow> defaults();
    // Binds every default row into the input (actions already bound keep theirs too).
    static void install(engine::Input& input);
};

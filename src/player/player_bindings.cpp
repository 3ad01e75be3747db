/*
 * Keeps the hero's default controls in one constant table, which can be read as a span or bound
 * row by row into an engine input.
 */
#include "player/player_bindings.h"

#include <array>

namespace {

using engine::InputTrigger;
using engine::Key;
using engine::MouseButton;

// The size is spelled out: a 37th row without raising it fails to compile, while a row removed
// without lowering it leaves an empty-named entry that install() would still bind. The names are
// matched as plain strings in Player::_key_action, so a rename on one side only leaves that key
// without effect.
const std::array<BindingRow, 36> DEFAULTS = {{
    {"move_forward", InputTrigger::of(Key::W)},
    {"move_back", InputTrigger::of(Key::S)},
    {"move_left", InputTrigger::of(Key::A)},
    {"move_right", InputTrigger::of(Key::D)},
    {"run", InputTrigger::of(Key::SHIFT)},
    {"jump", InputTrigger::of(Key::SPACE)},
    {"descend", InputTrigger::of(Key::CTRL)},
    {"mine", InputTrigger::of(MouseButton::LEFT)},
    {"use_item", InputTrigger::of(MouseButton::RIGHT)},
    {"pick_block", InputTrigger::of(MouseButton::MIDDLE)},
    {"belt_prev", InputTrigger::of(MouseButton::WHEEL_UP)},
    {"belt_next", InputTrigger::of(MouseButton::WHEEL_DOWN)},
    {"talk", InputTrigger::of(Key::V)},
    {"menu", InputTrigger::of(Key::ESCAPE)},
    {"save", InputTrigger::of(Key::F5)},
    {"use", InputTrigger::of(Key::E)},
    {"exit_ship", InputTrigger::of(Key::R)},
    {"next_target", InputTrigger::of(Key::TAB)},
    {"autopilot", InputTrigger::of(Key::Z)},
    {"place_ship", InputTrigger::of(Key::T)},
    {"refuel", InputTrigger::of(Key::G)},
    {"eat", InputTrigger::of(Key::H)},
    {"hazmat", InputTrigger::of(Key::J)},
    {"lamp", InputTrigger::of(Key::L)},
    {"torch", InputTrigger::of(Key::K)},
    {"pager", InputTrigger::of(Key::P)},
    {"perf", InputTrigger::of(Key::F3)},
    {"bag", InputTrigger::of(Key::NUM_9)},
    {"slot_1", InputTrigger::of(Key::NUM_1)},
    {"slot_2", InputTrigger::of(Key::NUM_2)},
    {"slot_3", InputTrigger::of(Key::NUM_3)},
    {"slot_4", InputTrigger::of(Key::NUM_4)},
    {"slot_5", InputTrigger::of(Key::NUM_5)},
    {"slot_6", InputTrigger::of(Key::NUM_6)},
    {"slot_7", InputTrigger::of(Key::NUM_7)},
    {"slot_8", InputTrigger::of(Key::NUM_8)},
}};

}  // namespace

// The span views the static table without copying it, so it stays valid after the call.
std::span<const BindingRow> PlayerBindings::defaults() { return DEFAULTS; }

// Binds in table order.
void PlayerBindings::install(engine::Input& input) {
    for (const BindingRow& r : DEFAULTS) input.bind(r.action, r.trigger);
}

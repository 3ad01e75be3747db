/*
 * Maps generator names to functions that render them, through one constant table. A caller finds a
 * row by name or walks them all, then calls its build with a seed and a kind text. The row's
 * lambda turns the text into a number, a flag or a kind name, reduces the seed to a variant slot
 * where its generator takes one, and renders on the spot. Nothing is kept between calls.
 */
#include "audio/sfx_catalog.h"

#include <algorithm>
#include <charconv>

#include "audio/sfx_actions.h"
#include "audio/sfx_animals.h"
#include "audio/sfx_cave.h"
#include "audio/sfx_key.h"
#include "audio/sfx_machines.h"
#include "audio/sfx_robots.h"
#include "audio/sfx_steps.h"
#include "audio/sfx_tools.h"
#include "audio/sfx_weather.h"
#include "audio/sfx_wildlife.h"

namespace {

using engine::PcmStream;
using std::string_view;

// Text that does not start with a number, is empty or is out of int range leaves v at 0. Trailing
// characters are ignored, so "12x" reads as 12, while a leading space or plus sign gives 0.
int as_int(string_view text) {
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}
// Any nonzero number counts as true, and so does the exact word "true"; "", "0" and "True" are
// false.
bool as_flag(string_view text) { return as_int(text) != 0 || text == "true"; }
int v4(int64_t seed) { return SfxKey::variant(seed); }
// For generators with two variants; passing a v4 slot to one of them would go past its range.
int v2(int64_t seed) { return SfxKey::variant(seed, 2); }

// The lambdas capture nothing, which lets them convert to the plain function pointer in the row.
// They read the kind exactly as passed and do not look at default_kind, so the default must
// replace an empty kind before build is called: "" would reach beep as 0, not 12. An unnamed seed
// parameter marks a sound that does not vary with the seed. Only thunder clamps its number here:
// "7" becomes 2.
constexpr SfxGeneratorRow ROWS[] = {
    {"thunder", "0", [](int64_t s, string_view k) { return SfxWeather::thunder(std::clamp(as_int(k), 0, 2), v2(s)); }},
    {"sizzle", "", [](int64_t s, string_view) { return SfxWeather::sizzle(v4(s)); }},
    {"sonic_boom", "", [](int64_t s, string_view) { return SfxWeather::sonic_boom(s); }},
    {"crash_impact", "0", [](int64_t s, string_view k) { return SfxWeather::crash_impact(s, as_int(k)); }},
    {"entry_roar_v", "0",
     [](int64_t s, string_view k) { return SfxWeather::entry_roar_v(s, SfxCatalog::ROAR_SECONDS, as_int(k)); }},
    {"break_block", "stone", [](int64_t, string_view k) { return SfxWeather::break_block(k); }},
    {"chop_wood", "", [](int64_t s, string_view) { return SfxTools::chop_wood(s); }},
    {"chop_stone", "", [](int64_t s, string_view) { return SfxTools::chop_stone(s); }},
    {"chop_dirt", "", [](int64_t s, string_view) { return SfxTools::chop_dirt(s); }},
    {"twig_snap", "", [](int64_t s, string_view) { return SfxTools::twig_snap(s); }},
    {"pop", "", [](int64_t s, string_view) { return SfxTools::pop(s); }},
    {"chew", "", [](int64_t s, string_view) { return SfxTools::chew(s); }},
    {"hurt", "", [](int64_t s, string_view) { return SfxTools::hurt(s); }},
    {"snore", "", [](int64_t s, string_view) { return SfxTools::snore(s); }},
    {"beep", "12", [](int64_t, string_view k) { return SfxTools::beep(as_int(k)); }},
    {"zap", "1", [](int64_t, string_view k) { return SfxTools::zap(as_flag(k)); }},
    {"reload_click", "", [](int64_t, string_view) { return SfxTools::reload_click(); }},
    {"fire", "", [](int64_t s, string_view) { return SfxMachines::fire(s); }},
    {"boil", "", [](int64_t s, string_view) { return SfxMachines::boil(s); }},
    {"oven", "", [](int64_t, string_view) { return SfxMachines::oven(); }},
    {"saw", "", [](int64_t s, string_view) { return SfxMachines::saw(s); }},
    {"recycler", "", [](int64_t s, string_view) { return SfxMachines::recycler(s); }},
    {"fountain", "", [](int64_t s, string_view) { return SfxMachines::fountain(s); }},
    {"door_slide", "1", [](int64_t, string_view k) { return SfxMachines::door_slide(as_flag(k)); }},
    {"servo", "", [](int64_t s, string_view) { return SfxRobots::servo(s); }},
    {"robot_wake", "", [](int64_t s, string_view) { return SfxRobots::robot_wake(s); }},
    {"blaster", "", [](int64_t s, string_view) { return SfxRobots::blaster(s); }},
    {"whizz", "", [](int64_t s, string_view) { return SfxRobots::whizz(s); }},
    {"saber_ignite", "", [](int64_t s, string_view) { return SfxRobots::saber_ignite(s); }},
    {"saber_hum", "", [](int64_t s, string_view) { return SfxRobots::saber_hum(s); }},
    {"saber_swing", "", [](int64_t s, string_view) { return SfxRobots::saber_swing(s); }},
    {"saber_off", "", [](int64_t, string_view) { return SfxRobots::saber_off(); }},
    {"saber_clash", "", [](int64_t s, string_view) { return SfxRobots::saber_clash(s); }},
    {"chirp", "", [](int64_t s, string_view) { return SfxWildlife::chirp(s); }},
    {"wolf_howl", "", [](int64_t s, string_view) { return SfxWildlife::wolf_howl(s); }},
    {"wolf_growl", "", [](int64_t s, string_view) { return SfxWildlife::wolf_growl(s); }},
    {"cat_meow", "", [](int64_t s, string_view) { return SfxAnimals::cat_meow(v4(s)); }},
    {"cat_purr", "", [](int64_t, string_view) { return SfxAnimals::cat_purr(); }},
    {"cat_hiss", "", [](int64_t s, string_view) { return SfxAnimals::cat_hiss(v2(s)); }},
    {"mouse_squeak", "", [](int64_t s, string_view) { return SfxAnimals::mouse_squeak(v4(s)); }},
    {"hen_cluck", "", [](int64_t s, string_view) { return SfxAnimals::hen_cluck(v4(s)); }},
    {"rooster_crow", "", [](int64_t s, string_view) { return SfxAnimals::rooster_crow(v4(s)); }},
    {"chick_peep", "", [](int64_t s, string_view) { return SfxAnimals::chick_peep(v4(s)); }},
    {"step", "grass", [](int64_t s, string_view k) { return SfxSteps::step(k, v4(s)); }},
    {"cave", "drip", [](int64_t s, string_view k) { return SfxCave::cave(k, v4(s)); }},
    {"flies", "", [](int64_t, string_view) { return SfxCave::flies(); }},
    {"screech", "", [](int64_t s, string_view) { return SfxCave::screech(v2(s)); }},
    {"splash", "1", [](int64_t s, string_view k) { return SfxActions::splash(v4(s), as_flag(k)); }},
    {"grave_crumble", "", [](int64_t s, string_view) { return SfxActions::grave_crumble(v4(s)); }},
    {"gate", "1", [](int64_t s, string_view k) { return SfxActions::gate(as_flag(k), v4(s)); }},
    {"place", "stone", [](int64_t s, string_view k) { return SfxActions::place(k, v4(s)); }},
};
// Checks the count alone, so adding or removing a row means changing this number. A repeated name
// would still compile.
static_assert(std::size(ROWS) == 51, "one row per generator of Sfx");

}  // namespace

// The span views a constant table that lives as long as the program, so it can be kept.
std::span<const SfxGeneratorRow> SfxCatalog::rows() { return ROWS; }

// Exact, case-sensitive search in table order; the first match wins. The pointer refers into the
// table and must not be freed. An unknown name gives nullptr, so test the result before using
// build.
const SfxGeneratorRow* SfxCatalog::find(std::string_view name) {
    for (const SfxGeneratorRow& r : ROWS)
        if (r.name == name) return &r;
    return nullptr;
}

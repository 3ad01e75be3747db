/*
 * Hands out synthesised sound effects as shared streams and keeps most of them for reuse. A
 * typical sound method turns its arguments into a text key and gives cached a build function;
 * cached looks in _memo, runs the synthesis on a miss and stores the result. Fire, boil, oven and
 * the two door sounds have slots of their own through one_slot, the saw has a map by seed, and a
 * few sounds skip the caches. All these stores share _memo_mx, which is not recursive, so code
 * holding it must not call memo_peek, memo_put or a cached sound. The prewarm methods call the
 * same sound methods early and drop the results.
 */
#include "audio/sfx.h"

#include <algorithm>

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

// Moves a finished stream into a shared const object, so the cache and its callers can hold the
// same samples and none of them can change them. The result is not null, which cached and one_slot
// depend on: they read null as "not built yet".
Sfx::Stream share(engine::PcmStream&& stream) { return std::make_shared<const engine::PcmStream>(std::move(stream)); }

}  // namespace

// Sounds built ahead of use: mining, fighting, footsteps and chickens.
const std::array<Sfx::PrewarmRow, Sfx::PREWARM_ROWS> Sfx::PREWARM = {{
    {"chop_stone", "", 0},   {"chop_stone", "", 1},   {"chop_stone", "", 2},   {"chop_stone", "", 3},
    {"chop_wood", "", 0},    {"chop_wood", "", 1},    {"chop_wood", "", 2},    {"chop_wood", "", 3},
    {"chop_dirt", "", 0},    {"chop_dirt", "", 1},    {"chop_dirt", "", 2},    {"chop_dirt", "", 3},
    {"break_block", "stone", 0}, {"break_block", "wood", 0}, {"break_block", "dirt", 0},
    {"hurt", "", 0},         {"hurt", "", 1},         {"hurt", "", 2},         {"hurt", "", 3},
    {"pop", "", 0},          {"pop", "", 1},          {"pop", "", 2},          {"pop", "", 3},
    {"chew", "", 0},         {"chew", "", 1},         {"chew", "", 2},         {"chew", "", 3},
    {"saber_hum", "", 1},    {"saber_off", "", 1},
    {"saber_ignite", "", 0}, {"saber_ignite", "", 1}, {"saber_ignite", "", 2}, {"saber_ignite", "", 3},
    {"saber_swing", "", 0},  {"saber_swing", "", 1},  {"saber_swing", "", 2},  {"saber_swing", "", 3},
    {"saber_clash", "", 0},  {"saber_clash", "", 1},  {"saber_clash", "", 2},  {"saber_clash", "", 3},
    {"blaster", "", 0},      {"blaster", "", 1},      {"blaster", "", 2},      {"blaster", "", 3},
    {"whizz", "", 0},        {"whizz", "", 1},        {"whizz", "", 2},        {"whizz", "", 3},
    {"servo", "", 0},        {"servo", "", 1},        {"servo", "", 2},        {"servo", "", 3},
    {"robot_wake", "", 0},   {"robot_wake", "", 1},   {"robot_wake", "", 2},   {"robot_wake", "", 3},
    {"step", "grass", 0},    {"step", "grass", 1},    {"step", "grass", 2},    {"step", "grass", 3},
    {"step", "dirt", 0},     {"step", "dirt", 1},     {"step", "dirt", 2},     {"step", "dirt", 3},
    {"step", "stone", 0},    {"step", "stone", 1},    {"step", "stone", 2},    {"step", "stone", 3},
    {"step", "sand", 0},     {"step", "sand", 1},     {"step", "sand", 2},     {"step", "sand", 3},
    {"step", "gravel", 0},   {"step", "gravel", 1},
    {"step", "wood", 0},     {"step", "wood", 1},
    {"hen_cluck", "", 0},    {"hen_cluck", "", 1},    {"hen_cluck", "", 2},    {"hen_cluck", "", 3},
    {"rooster_crow", "", 0}, {"rooster_crow", "", 1}, {"rooster_crow", "", 2}, {"rooster_crow", "", 3},
    {"chick_peep", "", 0},   {"chick_peep", "", 1},   {"chick_peep", "", 2},   {"chick_peep", "", 3},
}};

// The pointer is copied while the lock is held, so the caller's stream stays alive whatever later
// happens to the map. nullptr means the key has no stream.
Sfx::Stream Sfx::memo_peek(const std::string& key) const {
    std::lock_guard lock(_memo_mx);
    auto it = _memo.find(key);
    return it == _memo.end() ? nullptr : it->second;
}

// The return value can differ from the argument, so callers must go on with what comes back and
// not with what they passed in.
Sfx::Stream Sfx::memo_put(const std::string& key, Stream stream) {
    std::lock_guard lock(_memo_mx);
    // emplace leaves an existing entry alone, and `it` then points at that older entry. If threads
    // A and B both built "pop" slot 2 and A stored first, B's stream is dropped here and B gets
    // A's.
    auto [it, inserted] = _memo.emplace(key, std::move(stream));
    return it->second;
}

// Counts the entries of _memo only; the fire, boil, oven, door and saw streams live outside it and
// are not included.
size_t Sfx::memo_size() const {
    std::lock_guard lock(_memo_mx);
    return _memo.size();
}

// The common path of the keyed sounds. All of them share one map, so a key must be unique across
// every sound: two sounds with the same key would both return whichever was built first. The build
// runs before this returns, so build functions may capture the caller's locals by reference.
template <class Build>
Sfx::Stream Sfx::cached(const std::string& key, Build&& build) {
    if (Stream s = memo_peek(key)) return s;
    // Built outside the lock; a racing thread's earlier store wins.
    return memo_put(key, share(build()));
}

// The same build-once scheme as cached for a sound that has a member of its own instead of a key.
// `slot` must be one of the members guarded by _memo_mx, since it is read and written under that
// lock.
template <class Build>
Sfx::Stream Sfx::one_slot(Stream& slot, Build&& build) {
    {
        // This inner block ends the lock before the build, so a slow synthesis does not hold up
        // threads asking for other sounds.
        std::lock_guard lock(_memo_mx);
        if (slot) return slot;
    }
    Stream built = share(build());
    std::lock_guard lock(_memo_mx);
    // The slot is tested again because another thread may have filled it during the build; without
    // the test, two callers could end up with different streams of one sound.
    if (!slot) slot = std::move(built);
    // The returned copy is made before the lock is released, so it cannot race with a store to the
    // slot.
    return slot;
}

// Works by calling the public sound method named in the row and ignoring the stream; the filled
// cache is the whole effect. A row that is already cached costs only a lookup. A new sound name in
// PREWARM needs a branch here, because a name that matches none falls through silently.
void Sfx::prewarm(int i) {
    // With 89 rows the last valid index is 88, so a caller may count upwards without knowing where
    // the table ends.
    if (i < 0 || i >= PREWARM_ROWS) return;
    const PrewarmRow& row = PREWARM[size_t(i)];
    const std::string_view s = row.sound;
    const int64_t seed = row.seed;
    if (s == "chop_stone") chop_stone(seed);
    else if (s == "chop_wood") chop_wood(seed);
    else if (s == "chop_dirt") chop_dirt(seed);
    else if (s == "break_block") break_block(row.kind);
    else if (s == "hurt") hurt(seed);
    else if (s == "pop") pop(seed);
    else if (s == "chew") chew(seed);
    else if (s == "saber_hum") saber_hum(seed);
    else if (s == "saber_off") saber_off(seed);
    else if (s == "saber_ignite") saber_ignite(seed);
    else if (s == "saber_swing") saber_swing(seed);
    else if (s == "saber_clash") saber_clash(seed);
    else if (s == "blaster") blaster(seed);
    else if (s == "whizz") whizz(seed);
    else if (s == "servo") servo(seed);
    else if (s == "robot_wake") robot_wake(seed);
    else if (s == "step") step(row.kind, seed);
    else if (s == "hen_cluck") hen_cluck(seed);
    else if (s == "rooster_crow") rooster_crow(seed);
    else if (s == "chick_peep") chick_peep(seed);
}

// Makes 11 calls: four squeaks, four meows, one purr and two hisses. They all run on the calling
// thread, one after the other.
void Sfx::prewarm_house() {
    for (int v = 0; v < VARIANTS; ++v) {
        mouse_squeak(v);
        cat_meow(v);
    }
    cat_purr();
    // cat_hiss has two slots, so these two seeds are the full set.
    cat_hiss(0);
    cat_hiss(1);
}

// Weather and impacts.

std::string Sfx::thunder_key(int kind, int v) { return SfxKey::thunder(kind, v); }

// Uses the same thunder_key as thunder, so equal arguments find what thunder stored. A caller can
// ask whether a clap is ready without paying for its synthesis.
Sfx::Stream Sfx::thunder_peek(int kind, int v) const { return memo_peek(thunder_key(kind, v)); }

Sfx::Stream Sfx::thunder(int kind, int v) {
    // The build gets a kind held to 0..2, so 5 is synthesised as 2 and -1 as 0. The key is made
    // from the caller's arguments by thunder_key, which thunder_peek shares; both must keep using
    // it or the peek would miss.
    const int k = std::clamp(kind, 0, 2), slot = SfxKey::variant(v, THUNDER_VARIANTS);
    return cached(thunder_key(kind, v), [&] { return SfxWeather::thunder(k, slot); });
}

// The slot goes into both the key and the build, so the sound does not depend on which seed
// reached the slot first.
Sfx::Stream Sfx::sizzle(int64_t v) {
    const int slot = SfxKey::variant(v);
    return cached(SfxKey::of("sizzle", slot), [&] { return SfxWeather::sizzle(slot); });
}

// The build gets the full seed while the key holds only the slot. The first seed to land in a slot
// shapes its sound, and later seeds of that slot get the same stream.
Sfx::Stream Sfx::sonic_boom(int64_t seed) {
    return cached(SfxKey::of("sonic_boom", SfxKey::variant(seed)), [&] { return SfxWeather::sonic_boom(seed); });
}

// Each kind has two slots of its own, and as with sonic_boom the first seed in a slot decides how
// it sounds.
Sfx::Stream Sfx::crash_impact(int64_t seed, int kind) {
    return cached(SfxKey::of_pair("crash", kind, SfxKey::variant(seed, 2)),
                  [&] { return SfxWeather::crash_impact(seed, kind); });
}

// The caller gets the only reference, so the samples are freed once it lets go; a caller that
// wants to repeat the roar has to keep the stream.
Sfx::Stream Sfx::entry_roar_v(int64_t seed, double dur_seconds, int kind) {
    return share(SfxWeather::entry_roar_v(seed, dur_seconds, kind));
}

// The kind text is the whole key and there is no seed, so a material has one break sound. Each
// different text makes an entry of its own.
Sfx::Stream Sfx::break_block(std::string_view kind) {
    return cached("break_" + std::string(kind), [&] { return SfxWeather::break_block(kind); });
}

// Tools and bodies: the slot picks the key, the caller's seed the sound.

Sfx::Stream Sfx::chop_wood(int64_t seed) {
    return cached(SfxKey::of("chop_wood", SfxKey::variant(seed)), [&] { return SfxTools::chop_wood(seed); });
}
Sfx::Stream Sfx::chop_stone(int64_t seed) {
    return cached(SfxKey::of("chop_stone", SfxKey::variant(seed)), [&] { return SfxTools::chop_stone(seed); });
}
Sfx::Stream Sfx::chop_dirt(int64_t seed) {
    return cached(SfxKey::of("chop_dirt", SfxKey::variant(seed)), [&] { return SfxTools::chop_dirt(seed); });
}
Sfx::Stream Sfx::twig_snap(int64_t seed) {
    return cached(SfxKey::of("twig_snap", SfxKey::variant(seed)), [&] { return SfxTools::twig_snap(seed); });
}
Sfx::Stream Sfx::pop(int64_t seed) {
    return cached(SfxKey::of("pop", SfxKey::variant(seed)), [&] { return SfxTools::pop(seed); });
}
Sfx::Stream Sfx::chew(int64_t seed) {
    return cached(SfxKey::of("chew", SfxKey::variant(seed)), [&] { return SfxTools::chew(seed); });
}
Sfx::Stream Sfx::hurt(int64_t seed) {
    return cached(SfxKey::of("hurt", SfxKey::variant(seed)), [&] { return SfxTools::hurt(seed); });
}
Sfx::Stream Sfx::snore(int64_t seed) {
    return cached(SfxKey::of("snore", SfxKey::variant(seed)), [&] { return SfxTools::snore(seed); });
}
// The ore number goes into the key as it is, without being reduced to a variant, so two ores do
// not share a beep.
Sfx::Stream Sfx::beep(int ore) {
    return cached(SfxKey::of("beep", ore), [&] { return SfxTools::beep(ore); });
}
Sfx::Stream Sfx::zap(bool heavy) {
    return cached(SfxKey::of("zap", heavy ? 1 : 0), [&] { return SfxTools::zap(heavy); });
}
Sfx::Stream Sfx::reload_click() {
    return cached("reload", [] { return SfxTools::reload_click(); });
}

// Beds and machine loops.

Sfx::Stream Sfx::fire(int64_t seed) {
    // The seed matters only for the build that fills the slot: fire(3) followed by fire(8) returns
    // the stream made from 3 both times.
    return one_slot(_fire_cache, [&] { return SfxMachines::fire(seed); });
}
Sfx::Stream Sfx::boil(int64_t seed) {
    return one_slot(_boil_cache, [&] { return SfxMachines::boil(seed); });
}
Sfx::Stream Sfx::oven() {
    return one_slot(_oven_cache, [] { return SfxMachines::oven(); });
}

// Keyed by the full seed, unlike the variant sounds, so two different seeds never share a stream
// and the map grows by one for each new seed. The steps are those of one_slot: look up, build
// without the lock, then store.
Sfx::Stream Sfx::saw(int64_t seed) {
    {
        std::lock_guard lock(_memo_mx);
        auto it = _saw_cache.find(seed);
        if (it != _saw_cache.end()) return it->second;
    }
    Stream built = share(SfxMachines::saw(seed));
    std::lock_guard lock(_memo_mx);
    // If another thread stored this seed during the build, emplace keeps that stream and it is the
    // one returned.
    return _saw_cache.emplace(seed, std::move(built)).first->second;
}

// The full seed is in the key, so each seed keeps its own sound and _memo grows with the number of
// different seeds used.
Sfx::Stream Sfx::recycler(int64_t seed) {
    return cached(SfxKey::of("recycler", seed), [&] { return SfxMachines::recycler(seed); });
}
Sfx::Stream Sfx::fountain(int64_t seed) { return share(SfxMachines::fountain(seed)); }
Sfx::Stream Sfx::door_slide(bool open) {
    // Index 1 is the opening sound and 0 the closing one; each is built on its own first use.
    return one_slot(_door_cache[open ? 1 : 0], [&] { return SfxMachines::door_slide(open); });
}

// Robots, weapons and the energy blade.

Sfx::Stream Sfx::servo(int64_t seed) {
    return cached(SfxKey::of("servo", SfxKey::variant(seed)), [&] { return SfxRobots::servo(seed); });
}
Sfx::Stream Sfx::robot_wake(int64_t seed) {
    return cached(SfxKey::of("robot_wake", SfxKey::variant(seed)), [&] { return SfxRobots::robot_wake(seed); });
}
Sfx::Stream Sfx::blaster(int64_t seed) {
    return cached(SfxKey::of("blaster", SfxKey::variant(seed)), [&] { return SfxRobots::blaster(seed); });
}
Sfx::Stream Sfx::whizz(int64_t seed) {
    return cached(SfxKey::of("whizz", SfxKey::variant(seed)), [&] { return SfxRobots::whizz(seed); });
}
Sfx::Stream Sfx::saber_ignite(int64_t seed) {
    return cached(SfxKey::of("saber_ignite", SfxKey::variant(seed)), [&] { return SfxRobots::saber_ignite(seed); });
}
Sfx::Stream Sfx::saber_hum(int64_t seed) {
    return cached(SfxKey::of("saber_hum", SfxKey::variant(seed)), [&] { return SfxRobots::saber_hum(seed); });
}
Sfx::Stream Sfx::saber_swing(int64_t seed) {
    return cached(SfxKey::of("saber_swing", SfxKey::variant(seed)), [&] { return SfxRobots::saber_swing(seed); });
}
Sfx::Stream Sfx::saber_off(int64_t seed) {
    // The build takes no seed; here the seed only picks which cache entry is used.
    return cached(SfxKey::of("saber_off", SfxKey::variant(seed)), [] { return SfxRobots::saber_off(); });
}
Sfx::Stream Sfx::saber_clash(int64_t seed) {
    return cached(SfxKey::of("saber_clash", SfxKey::variant(seed)), [&] { return SfxRobots::saber_clash(seed); });
}

// Wildlife.

Sfx::Stream Sfx::chirp(int64_t seed) { return share(SfxWildlife::chirp(seed)); }
Sfx::Stream Sfx::wolf_howl(int64_t seed) { return share(SfxWildlife::wolf_howl(seed)); }
Sfx::Stream Sfx::wolf_growl(int64_t seed) { return share(SfxWildlife::wolf_growl(seed)); }

// Animal voices: the build gets the slot, so a key always holds one sound.

Sfx::Stream Sfx::cat_meow(int64_t seed) {
    const int v = SfxKey::variant(seed);
    return cached(SfxKey::of("cat_meow", v), [v] { return SfxAnimals::cat_meow(v); });
}
Sfx::Stream Sfx::cat_purr() {
    return cached("cat_purr", [] { return SfxAnimals::cat_purr(); });
}
Sfx::Stream Sfx::cat_hiss(int64_t seed) {
    // Two slots instead of the default number; prewarm_house fills them with seeds 0 and 1.
    const int v = SfxKey::variant(seed, 2);
    return cached(SfxKey::of("cat_hiss", v), [v] { return SfxAnimals::cat_hiss(v); });
}
Sfx::Stream Sfx::mouse_squeak(int64_t seed) {
    const int v = SfxKey::variant(seed);
    return cached(SfxKey::of("mouse_squeak", v), [v] { return SfxAnimals::mouse_squeak(v); });
}
Sfx::Stream Sfx::hen_cluck(int64_t seed) {
    const int v = SfxKey::variant(seed);
    return cached(SfxKey::of("hen_cluck", v), [v] { return SfxAnimals::hen_cluck(v); });
}
Sfx::Stream Sfx::rooster_crow(int64_t seed) {
    const int v = SfxKey::variant(seed);
    return cached(SfxKey::of("rooster_crow", v), [v] { return SfxAnimals::rooster_crow(v); });
}
Sfx::Stream Sfx::chick_peep(int64_t seed) {
    const int v = SfxKey::variant(seed);
    return cached(SfxKey::of("chick_peep", v), [v] { return SfxAnimals::chick_peep(v); });
}

// Footsteps, cave ambience, splash, grave, gate and placing.

Sfx::Stream Sfx::step(std::string_view kind, int64_t seed) {
    // The kind is part of the key, so grass slot 0 and dirt slot 0 are separate sounds. PREWARM
    // lists gravel and wood for seeds 0 and 1 only; their other variants are built at the first
    // step that needs them.
    const int v = SfxKey::variant(seed);
    return cached(SfxKey::of("step_", kind, v), [&] { return SfxSteps::step(kind, v); });
}
Sfx::Stream Sfx::cave(std::string_view kind, int64_t seed) {
    const int v = SfxKey::variant(seed);
    // The "cave_" prefix is shared with flies and screech below, so a new kind must not lead to
    // one of their keys.
    return cached(SfxKey::of("cave_", kind, v), [&] { return SfxCave::cave(kind, v); });
}
Sfx::Stream Sfx::flies() {
    return cached("cave_flies", [] { return SfxCave::flies(); });
}
Sfx::Stream Sfx::screech(int64_t seed) {
    const int v = SfxKey::variant(seed, 2);
    return cached(SfxKey::of("cave_screech", v), [v] { return SfxCave::screech(v); });
}
Sfx::Stream Sfx::splash(int64_t seed, bool big) {
    const int v = SfxKey::variant(seed);
    // The size flag is in the key as well as the slot, so a small and a big splash of one slot are
    // cached apart.
    return cached(SfxKey::of_pair("splash", v, big ? 1 : 0), [&] { return SfxActions::splash(v, big); });
}
Sfx::Stream Sfx::grave_crumble(int64_t seed) {
    const int v = SfxKey::variant(seed);
    return cached(SfxKey::of("grave", v), [v] { return SfxActions::grave_crumble(v); });
}
Sfx::Stream Sfx::gate(bool open, int64_t seed) {
    const int v = SfxKey::variant(seed);
    return cached(SfxKey::of_pair("gate", open ? 1 : 0, v), [&] { return SfxActions::gate(open, v); });
}
Sfx::Stream Sfx::place(std::string_view kind, int64_t seed) {
    // Here too the kind text separates the entries, so a text that has no recipe of its own is
    // still cached under its own name.
    const int v = SfxKey::variant(seed);
    return cached(SfxKey::of("place_", kind, v), [&] { return SfxActions::place(kind, v); });
}

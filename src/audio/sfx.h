#pragma once
// The sound effect library. Every sound is synthesised in code and returned as
// a shared, immutable 16-bit mono stream at 22050 Hz; the library plays
// nothing, touches no scene object and reads no file. A sound name has up to
// four variants chosen by the caller's seed, each built once and cached.
//
// One object holds every cache, all under one mutex that is held only for a
// lookup or a store, never while a sound is built: two threads missing the
// same key both build, and the first stored stream is the one both get. The
// application owns the one instance and hands it down; any thread may call it.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/pcm_stream.h"

class Sfx {
public:
    using Stream = engine::PcmStreamPtr;

    static constexpr int RATE = 22050;
    static constexpr int VARIANTS = 4;
    static constexpr int THUNDER_VARIANTS = 2;
    static constexpr int ROAR_KINDS = 3;

    // [sound, kind text (break_block and step only), seed]
    struct PrewarmRow {
        std::string_view sound;
        std::string_view kind;
        int seed;
    };
    static constexpr int PREWARM_ROWS = 89;
    static const std::array<PrewarmRow, PREWARM_ROWS> PREWARM;

    Sfx() = default;
    Sfx(const Sfx&) = delete;
    Sfx& operator=(const Sfx&) = delete;

    // The cached stream of a key, or nullptr; never builds.
    Stream memo_peek(const std::string& key) const;
    // Stores the stream unless the key has one; returns the stored one.
    Stream memo_put(const std::string& key, Stream stream);
    size_t memo_size() const;

    // Builds row i of PREWARM into the cache; nothing for i outside 0..88.
    void prewarm(int i);
    // The house animals' set, in order: squeak and meow 0..3 alternating, the
    // purr, hisses 0 and 1.
    void prewarm_house();

    // Weather and impacts.
    static std::string thunder_key(int kind, int v);
    Stream thunder_peek(int kind, int v) const;
    Stream thunder(int kind, int v);
    Stream sizzle(int64_t v);
    Stream sonic_boom(int64_t seed);
    Stream crash_impact(int64_t seed, int kind);
    // Uncached: a new stream of `dur_seconds` on every call.
    Stream entry_roar_v(int64_t seed, double dur_seconds, int kind);
    Stream break_block(std::string_view kind);

    // Tools and bodies.
    Stream chop_wood(int64_t seed);
    Stream chop_stone(int64_t seed);
    Stream chop_dirt(int64_t seed);
    Stream twig_snap(int64_t seed);
    Stream pop(int64_t seed);
    Stream chew(int64_t seed);
    Stream hurt(int64_t seed);
    Stream snore(int64_t seed);
    Stream beep(int ore);
    Stream zap(bool heavy);
    Stream reload_click();

    // Beds and machine loops. fire and boil keep the bed of their first call.
    Stream fire(int64_t seed);
    Stream boil(int64_t seed);
    Stream oven();
    Stream saw(int64_t seed);
    Stream recycler(int64_t seed);
    // Uncached.
    Stream fountain(int64_t seed);
    Stream door_slide(bool open);

    // Robots, weapons and the energy blade.
    Stream servo(int64_t seed);
    Stream robot_wake(int64_t seed);
    Stream blaster(int64_t seed);
    Stream whizz(int64_t seed);
    Stream saber_ignite(int64_t seed);
    Stream saber_hum(int64_t seed);
    Stream saber_swing(int64_t seed);
    Stream saber_off(int64_t seed);
    Stream saber_clash(int64_t seed);

    // Wildlife: uncached, callers keep their set.
    Stream chirp(int64_t seed);
    Stream wolf_howl(int64_t seed);
    Stream wolf_growl(int64_t seed);

    // Animal voices.
    Stream cat_meow(int64_t seed);
    Stream cat_purr();
    Stream cat_hiss(int64_t seed);
    Stream mouse_squeak(int64_t seed);
    Stream hen_cluck(int64_t seed);
    Stream rooster_crow(int64_t seed);
    Stream chick_peep(int64_t seed);

    // Footsteps, cave ambience, splash, grave, gate and placing.
    Stream step(std::string_view kind, int64_t seed);
    Stream cave(std::string_view kind, int64_t seed);
    Stream flies();
    Stream screech(int64_t seed);
    Stream splash(int64_t seed, bool big);
    Stream grave_crumble(int64_t seed);
    Stream gate(bool open, int64_t seed);
    Stream place(std::string_view kind, int64_t seed);

private:
    template <class Build>
    Stream cached(const std::string& key, Build&& build);
    template <class Build>
    Stream one_slot(Stream& slot, Build&& build);

    mutable std::mutex _memo_mx;  // guards every cache below
    std::unordered_map<std::string, Stream> _memo;
    Stream _fire_cache;
    Stream _boil_cache;
    Stream _oven_cache;
    std::map<int64_t, Stream> _saw_cache;
    std::array<Stream, 2> _door_cache;  // [close, open]
};

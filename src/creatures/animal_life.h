#pragma once
// The animals of the active planet: the chickens with their chunk flocks,
// town birds, re-population and hatching, and the held-mob bookkeeping that
// freezes creatures whose ground lost its collision and puts away those
// whose ground is gone. Chunk-bound animals take ids from their chunk, so
// every peer and every visit makes the same birds in the same places.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "creatures/chicken.h"
#include "creatures/chicken_host.h"
#include "creatures/life_world.h"
#include "creatures/mob_ids.h"
#include "creatures/mob_registry.h"
#include "creatures/mob_spawn_row.h"
#include "creatures/sparrow_flocks.h"
#include "creatures/wild_mushrooms.h"
#include "creatures/wolf.h"
#include "engine/core/rng.h"
#include "planet/chunk_key.h"

class AnimalLife final : public ChickenHost, public WolfHost, public SparrowHost {
public:
    static constexpr double CHICKEN_CHUNK_CHANCE = 0.3;
    static constexpr double CHICKEN_CHECK = 90.0;
    static constexpr double CHICKEN_BACK_MIN = 24.0;
    static constexpr double CHICKEN_BACK_MAX = 90.0;
    static constexpr int CHICKEN_BACK_MAX_N = 3;
    static constexpr int TOWN_CHICKEN_TRIES = 4;
    static constexpr double HATCH_TIME = 1800.0;
    static constexpr double HATCH_CHECK = 20.0;
    static constexpr double MOB_SPAWN_LIFT = 0.4;
    static constexpr double MOB_HOLD_FAR = 80.0;
    static constexpr double MOB_HOLD_CHECK = 0.5;

    // The world seed of the active planet; set by the planet load. The shared
    // random source is seeded once, here, and never from the clock: re-seeding
    // it per chicken gave a whole flock the same draws.
    void set_world_seed(int64_t seed);
    int64_t world_seed() const { return _world_seed; }
    // Desert flora planets get their own life (cacti, flytraps) instead.
    bool arida_flora() const { return _arida; }
    void set_arida_flora(bool on) { _arida = on; }
    // Where the animals live; null until the World is there.
    void set_world(LifeWorld* w) { _world = w; }
    void set_planet_has_trees(bool on) { _trees = on; }

    bool chicken_chunk(const ChunkKey& key) const;
    std::vector<int> flock_indexes(const ChunkKey& key) const;
    // Draws two columns (2..13 each way) from the caller's generator and
    // places one thing of the kind there when the column allows it.
    void spawn_at_random_column(const ChunkKey& key, engine::Rng& rng, std::string_view kind);
    Chicken* spawn_chicken(const ChunkKey& key, const glm::dvec3& pos, int index = 0);
    void mushroom_extra(const ChunkKey& key);
    void town_chickens(const ChunkKey& key);
    static constexpr double WOLF_CHANCE = 0.035;
    static constexpr int WOLF_MAX_NEAR = 4;
    Wolf* maybe_wolf(const ChunkKey& key);
    void hang_apples(const ChunkKey& key);
    // The apples of one tree with its trunk on column (ti, tj) and ground layer h.
    int hang_apples_on(int face, int ti, int tj, int h);
    WildMushrooms& mushrooms() { return _mushrooms; }
    const WildMushrooms& mushrooms() const { return _mushrooms; }
    // One wild mushroom at a point, unless its spot was picked lately.
    bool put_mushroom(const glm::dvec3& pos, ItemId kind) {
        return _world && _mushrooms.put_mushroom(*_world, pos, kind, _world->day());
    }
    void arida_life(const ChunkKey& key) { _asked.push_back({key, "arida"}); }
    Chicken* spawn_hatched(const glm::dvec3& pos, bool is_chick, bool is_rooster, int coat_i, double age_s);

    // The frame passes, in the World's order.
    void update_chicken_respawn(double delta, const std::vector<ChunkKey>& life_done);
    void update_hatch(double delta, bool online);
    void update_held_mobs(double delta);
    // Every chicken's physics step, then the removals of that step.
    void physics_step(double delta);
    // The sparrow flocks about the hero (`update_sparrows`, a frame pass).
    void update_sparrows(double delta, bool space_mode);
    SparrowFlocks& sparrows() { return _sparrows; }

    // Registers of living animals, emptied by every planet load.
    void clear_registers();

    struct Ask {
        ChunkKey key;
        std::string kind;
    };
    const std::vector<Ask>& asked() const { return _asked; }

    // Chickens in the order they were made (the group "chickens").
    const std::vector<Chicken*>& chickens() const override { return _order; }
    const std::vector<Wolf*>& wolves() const override { return _wolf_order; }
    Chicken* chicken_by_id(int64_t id) const;
    // Every chicken within `within` metres of the point comes to feed there.
    void call_to_feed(const glm::dvec3& at, double within);
    const std::map<int64_t, MobSpawnRow>& life_wait() const { return _life_wait; }
    bool is_held(const Chicken* c) const;
    size_t held_count() const { return _held.size(); }

    // A wolf with its home where it stands.
    Wolf* spawn_wolf(const glm::dvec3& pos);

    // The networked mobs of the planet (the World's `net_mobs`).
    MobRegistry& net_mobs() { return _net; }
    const MobRegistry& net_mobs() const { return _net; }
    engine::NetDict collect_mob_states() const;
    // A mob another client claimed: made here as kind `kind` (hens and
    // wolves; the creatures' part hands the other kinds to their own packs)
    // unless the id is held already.
    void spawn_net_mob(int64_t id, int kind, const glm::dvec3& pos, bool mine);
    // Every living mob, chickens first, for the weapons' aim.
    template <class F>
    void each_mob(F&& f) const {
        for (Chicken* c : _order)
            if (!c->removed()) f(static_cast<NetMob&>(*c));
        for (Wolf* w : _wolf_order)
            if (!w->removed()) f(static_cast<NetMob&>(*w));
    }

private:
    // The hosts the animals ask: only the chickens, wolves and sparrows reach
    // these, through their host interfaces.
    // ChickenHost and WolfHost.
    int block_at(const glm::dvec3& pos) const override { return _world ? _world->block_at(pos) : 0; }
    int block_ijy(int face, int i, int j, int y) const override { return _world ? _world->block_ijy(face, i, j, y) : 0; }
    std::optional<glm::dvec3> hero_position() const override { return _world ? _world->hero() : std::nullopt; }
    bool is_night(const glm::dvec3& up) const override { return _world && _world->sun_height(up) < -0.05; }
    int64_t day_number() const override { return _world ? _world->day() : 0; }
    double planet_g() const override { return _world ? _world->planet_g() : 1.0; }
    bool hold_mob(Chicken& c) override;
    int eggs_within(const glm::dvec3& at, double radius) const override;
    void drop(const glm::dvec3& at, ItemId item, int count, bool scatter) override;
    double uniform() override { return _rng.randf(); }
    void remove_chicken(Chicken& c) override { c.mark_removed(); }
    const std::vector<Chicken*>& prey() const override { return _prey; }
    bool hold_wolf(Wolf& w) override;
    void drop(const glm::dvec3& at, ItemId item, int count) override { drop(at, item, count, false); }
    void remove_wolf(Wolf& w) override { w.mark_removed(); }
    glm::dvec3 sun_dir() const override { return glm::dvec3(0.0, 1.0, 0.0); }
    void hit_hero(int amount, const glm::dvec3& from) override {
        if (_world) _world->hit_hero(amount, from);
    }
    // SparrowHost.
    bool chunk_ready_at(const glm::dvec3& pos) const override { return !_world || _world->chunk_ready_at(pos); }
    bool has_sky() const override { return _world && _world->has_sky(); }
    double sun_height(const glm::dvec3& up) const override { return _world ? _world->sun_height(up) : 1.0; }
    void chirp(const Sparrow& s) override {
        if (_world) _world->sparrow_voice(s);
    }
    bool in_safe_spawn(const glm::dvec3& pos) const override { return _world && _world->in_safe_spawn(pos); }
    bool online() const override { return _net.online(); }
    void report_hit(const NetMob& m, int amount, bool shot) override { _net.report_hit(m, amount, shot); }
    void release_claim(const NetMob& m) override { _net.release(m); }
    std::optional<ObjectNet::PlayerBody> nearest_body(const glm::dvec3& at) const override {
        return _net.nearest_body(at);
    }
    void attack_player(int peer, double damage, const glm::dvec3& from) override {
        _net.attack_player(peer, damage, from);
    }
    void voice(const Chicken& c, ChickenVoice v) override {
        if (_world) _world->chicken_voice(c, v);
    }
    void voice(const Wolf& w, int what) override {
        if (_world) _world->wolf_voice(w, what);
    }


    Chicken* _make_chicken(const glm::dvec3& pos);
    void _put_away(Chicken& c);
    void _wake(Chicken& c);
    void _sweep();

    int64_t _world_seed = 1337;
    bool _arida = false;
    bool _trees = true;
    LifeWorld* _world = nullptr;
    engine::Rng _rng{1337};
    WildMushrooms _mushrooms;
    MobRegistry _net;
    SparrowFlocks _sparrows{*this};
    std::vector<Ask> _asked;
    std::vector<std::unique_ptr<Chicken>> _all;
    std::vector<Chicken*> _order;
    std::unordered_map<int64_t, Chicken*> _chickens;
    std::map<int64_t, MobSpawnRow> _life_wait;
    std::vector<Chicken*> _held;
    std::vector<Chicken*> _prey;
    std::vector<std::unique_ptr<Wolf>> _wolf_all;
    std::vector<Wolf*> _wolf_order;
    std::unordered_map<int64_t, Wolf*> _wolves;
    double _respawn_left = CHICKEN_CHECK;
    double _hatch_left = HATCH_CHECK;
    double _hold_left = MOB_HOLD_CHECK;
};

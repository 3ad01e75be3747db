/*
 * Populates the planet's chunks with chickens and wolves, hatches eggs, and holds or puts away
 * animals whose ground is not solid. Most placement rolls use a generator seeded from the chunk
 * key, the world seed and a salt, so a chunk gives the same answer whenever it is asked. A spawn
 * refused for lack of solid ground leaves a row in the waiting map, which update_held_mobs tries
 * again later. Animals are owned by one list and reached through plain pointers in several others;
 * removal only marks them, and the sweep at the end of physics_step drops the pointers before
 * freeing the objects.
 */
#include "creatures/animal_life.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "creatures/apple_trees.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// Gives an axis that is never nearly parallel to the unit vector u, so the cross products that
// build a ground plane from it can be normalized.
glm::dvec3 tangent_ref(const glm::dvec3& u) { return std::abs(u.y) >= 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0); }

}  // namespace

// The shared generator serves rolls that need not repeat, such as scatter and hatching; the stored
// seed feeds the per-chunk generators.
void AnimalLife::set_world_seed(int64_t seed) {
    _world_seed = seed;
    _rng.set_seed(seed);
}

// Builds its own generator, so asking again gives the same answer and disturbs no other sequence.
bool AnimalLife::chicken_chunk(const ChunkKey& key) const {
    engine::Rng rng(chunk_key_hash(key) + _world_seed + 4242);
    return rng.randf() < CHICKEN_CHUNK_CHANCE;
}

// Picks the indexes of the birds that join the leader: up to one rooster in the whole flock, and
// hens up to the wanted number. An id divisible by 4 means a rooster. With a hen as leader and 2
// wanted, the scan takes the first hen and the first rooster it meets, then stops. It may return
// fewer when the range holds no match.
std::vector<int> AnimalLife::flock_indexes(const ChunkKey& key) const {
    const bool leader_rooster = chunk_mob_id(key, MOB_CHICKEN, 0) % 4 == 0;
    engine::Rng rng(chunk_key_hash(key) + _world_seed + 999);
    const int wanted = int(rng.randi_range(1, 3));
    int hens = leader_rooster ? 0 : 1;
    bool has_rooster = leader_rooster;
    std::vector<int> out;
    for (int k = 100; k <= 179; ++k) {
        if (has_rooster && hens >= wanted) break;
        if (chunk_mob_id(key, MOB_CHICKEN, k) % 4 == 0) {
            if (has_rooster) continue;
            has_rooster = true;
            out.push_back(k);
        } else if (hens < wanted) {
            ++hens;
            out.push_back(k);
        }
    }
    return out;
}

void AnimalLife::spawn_at_random_column(const ChunkKey& key, engine::Rng& rng, std::string_view kind) {
    // Both draws come before the early returns, so the caller's generator moves on by the same
    // amount for the column whatever the world answers.
    const int lx = int(rng.randi_range(2, 13));
    const int lj = int(rng.randi_range(2, 13));
    _asked.push_back({key, std::string(kind)});
    if (!_world) return;
    const int gi = key.ci * 16 + lx, gj = key.cj * 16 + lj;
    if (_world->town_on() && _world->in_town(key.face, gi, gj)) {
        // Inside the town a chicken is moved to a lawn point, and other kinds are dropped.
        if (kind != "chicken") return;
        if (const auto lawn = _world->town_lawn_point(key.face, gi, gj)) spawn_chicken(key, *lawn);
        return;
    }
    const auto top = _world->grass_column(key.face, gi, gj);
    if (!top) return;
    if (kind == "chicken") {
        spawn_chicken(key, top->point);
    } else if (kind == "mushroom") {
        if (top->block != Vox::GRASS && top->block != Vox::DIRT) return;
        if (!WildMushrooms::chunk_keeps(key, _world_seed)) return;
        const ItemId item = _mushrooms.mushroom_kind(*_world, key.face, gi, gj, top->layer, rng);
        _mushrooms.put_mushroom(*_world, top->point, item, _world->day());
    }
}

void AnimalLife::mushroom_extra(const ChunkKey& key) {
    if (_world) _mushrooms.mushroom_extra(*_world, key, _world_seed, _arida, _world->day());
}

void AnimalLife::hang_apples(const ChunkKey& key) {
    if (_world) AppleTrees::hang_apples(*_world, key, _world_seed);
}

int AnimalLife::hang_apples_on(int face, int ti, int tj, int h) {
    return _world ? AppleTrees::hang_apples_on(*_world, face, ti, tj, h, _world_seed) : 0;
}

// The world must be set. The object lives in _all while _order holds a plain pointer, so both must
// drop it in the same sweep.
Chicken* AnimalLife::_make_chicken(const glm::dvec3& pos) {
    auto c = std::make_unique<Chicken>(*this, _world->make_body(pos));
    Chicken* raw = c.get();
    _all.push_back(std::move(c));
    _order.push_back(raw);
    return raw;
}

void AnimalLife::call_to_feed(const glm::dvec3& at, double within) {
    for (Chicken* c : _order)
        if (!c->removed() && glm::length(c->position() - at) <= within) c->call_to_feed(at);
}

Chicken* AnimalLife::chicken_by_id(int64_t id) const {
    const auto it = _chickens.find(id);
    // A bird marked as removed but not yet swept counts as absent, so its id can be used again at
    // once.
    return it != _chickens.end() && !it->second->removed() ? it->second : nullptr;
}

Chicken* AnimalLife::spawn_chicken(const ChunkKey& key, const glm::dvec3& pos, int index) {
    if (!_world) return nullptr;
    const int64_t id = chunk_mob_id(key, MOB_CHICKEN, index);
    if (chicken_by_id(id)) return nullptr;
    // The row keeps the requested ground point, not the lifted one, so a later return does not
    // start higher each time.
    const MobSpawnRow row{MOB_CHICKEN, key, pos, index};
    // Without solid ground the bird would fall, so only its row is kept. Repeated requests
    // overwrite the same entry, since the id is the key.
    if (_world->ground_state(pos) != GROUND_SOLID) {
        _life_wait[id] = row;
        return nullptr;
    }
    _life_wait.erase(id);
    const glm::dvec3 u = glm::normalize(pos);
    Chicken* c = _make_chicken(pos + u * MOB_SPAWN_LIFT);
    c->mob_seed = id;
    c->life = row;
    _chickens[id] = c;
    c->setup();
    if (!_net.claim_mob(*c, id, MOB_CHICKEN, c->health)) {
        // Another copy of this bird lives here already.
        c->mark_removed();
        _chickens.erase(id);
        return nullptr;
    }
    // Only the leader, index 0, brings a flock. Flock indexes start at 100, so the nested calls
    // stop after one level.
    if (index == 0) {
        engine::Rng rng(id + _world_seed);
        const glm::dvec3 e1 = glm::normalize(glm::cross(tangent_ref(u), u));
        const glm::dvec3 e2 = glm::cross(u, e1);
        for (int k : flock_indexes(key)) {
            // Angle and distance are drawn before the ground is looked up, so a spot without
            // ground does not shift the places of the birds after it.
            const double a = rng.randf_range(0.0, 2.0 * std::numbers::pi);
            const double d = rng.randf_range(1.2, 3.0);
            if (const auto g = _world->ground_point(pos + (e1 * std::cos(a) + e2 * std::sin(a)) * d))
                spawn_chicken(key, *g, k);
        }
    }
    return c;
}

// Indexes start at 1, so none of these birds is a leader with a flock. Ids still alive are refused
// by spawn_chicken, so calling this again only fills gaps.
void AnimalLife::town_chickens(const ChunkKey& key) {
    if (!_world || !_world->town_on()) return;
    engine::Rng rng(chunk_key_hash(key) + _world_seed + 777);
    for (int n = 0; n < TOWN_CHICKEN_TRIES; ++n) {
        // All three values are drawn before the roll is tested, which keeps later tries the same
        // whether or not this one passes.
        const int lx = int(rng.randi_range(1, 14));
        const int lj = int(rng.randi_range(1, 14));
        const double roll = rng.randf();
        if (roll > 0.165) continue;
        if (const auto p = _world->town_lawn_point(key.face, key.ci * 16 + lx, key.cj * 16 + lj))
            spawn_chicken(key, *p, n + 1);
    }
}

// Makes a bird outside the chunk system: it gets no spawn row and no claim here. Without a row it
// is frozen rather than put away when its ground goes, and wolves do not get it as prey. The
// variant is set before setup() runs.
Chicken* AnimalLife::spawn_hatched(const glm::dvec3& pos, bool is_chick, bool is_rooster, int coat_i, double age_s) {
    if (!_world) return nullptr;
    Chicken* c = _make_chicken(pos + glm::normalize(pos) * 0.2);
    c->chick = is_chick;
    c->rooster = is_rooster;
    c->coat = coat_i;
    c->age = age_s;
    c->variant_set = true;
    c->hatched = true;
    c->mob_seed = _rng.randi_range(1, 1000000);
    c->setup();
    return c;
}

void AnimalLife::update_chicken_respawn(double delta, const std::vector<ChunkKey>& life_done) {
    _respawn_left -= delta;
    if (_respawn_left > 0.0) return;
    _respawn_left = CHICKEN_CHECK;
    if (!_world || _arida || !_trees) return;
    const auto hero = _world->hero();
    if (!hero) return;
    int spawned = 0;
    for (const ChunkKey& key : life_done) {
        if (spawned >= CHICKEN_BACK_MAX_N) break;
        if (!_world->chunk_has_data(key)) continue;
        const glm::dvec3 centre =
            Geom::direction(key.face, (key.ci + 0.5) * 16.0, (key.cj + 0.5) * 16.0) * Geom::RADIUS;
        const double d = glm::length(centre - *hero);
        if (d < CHICKEN_BACK_MIN || d > CHICKEN_BACK_MAX) continue;
        // Town birds and wolves are tried before the leader check and do not count towards the
        // spawn limit.
        town_chickens(key);
        maybe_wolf(key);
        const int64_t leader = chunk_mob_id(key, MOB_CHICKEN, 0);
        if (chicken_by_id(leader)) continue;
        engine::Rng rng(chunk_key_hash(key) + _world_seed + 555);
        if (rng.randf() < 0.28) {
            // The dropped draws still advance the generator, so they decide which value the 0.3
            // roll below receives. The seed is fixed per chunk, so a chunk that fails that roll
            // fails it on each later check too.
            rng.randi_range(2, 13);
            rng.randi_range(2, 13);
        }
        if (rng.randf() >= 0.3 || !chicken_chunk(key)) continue;
        spawn_at_random_column(key, rng, "chicken");
        // The spawn call returns nothing, so success is read from the register. A bird still
        // waiting for ground is not counted.
        if (chicken_by_id(leader)) ++spawned;
    }
}

void AnimalLife::update_hatch(double delta, bool online) {
    _hatch_left -= delta;
    if (_hatch_left > 0.0) return;
    _hatch_left = HATCH_CHECK;
    // The countdown restarts before this test, so going offline does not cause an immediate hatch
    // check.
    if (online || !_world) return;
    std::vector<const Chicken*> roosters;
    for (const Chicken* c : _order)
        if (!c->removed() && c->rooster && !c->chick) roosters.push_back(c);
    // An egg needs a grown rooster within 10. Chicks are left out of the list, so birds hatched in
    // this pass cannot help later eggs.
    if (roosters.empty()) return;
    for (const EggSpot& egg : _world->eggs()) {
        if (egg.age < HATCH_TIME || egg.picked) continue;
        for (const Chicken* r : roosters) {
            if (glm::length(r->position() - egg.pos) > 10.0) continue;
            const bool rooster = _rng.randf() < 0.35;
            const int coat = int(_rng.randi_range(0, 2));
            spawn_hatched(egg.pos, true, rooster, coat, 0.0);
            _world->free_egg(egg.handle);
            // One rooster is enough; without the break an egg near two of them would hatch twice.
            break;
        }
    }
}

bool AnimalLife::is_held(const Chicken* c) const { return std::find(_held.begin(), _held.end(), c) != _held.end(); }

// Returns true when the bird has no solid ground under it and has been frozen or put away. A body
// that does not collide is never held.
bool AnimalLife::hold_mob(Chicken& c) {
    if (!_world || !c.body().collides()) return false;
    const GroundState g = _world->ground_state(c.position());
    if (g == GROUND_SOLID) return false;
    if (g == GROUND_NONE) {
        // A creature that may not be put away stays frozen where it is until
        // its ground collides again, instead of falling through the planet.
        if (c.life) _put_away(c);
        else if (!is_held(&c)) {
            c.velocity = glm::dvec3(0.0);
            _held.push_back(&c);
            c.rest(true);
        }
        return true;
    }
    // Ground that is neither solid nor absent freezes the bird, even one with a spawn row;
    // update_held_mobs later decides whether to wake it or put it away.
    c.velocity = glm::dvec3(0.0);
    if (!is_held(&c)) _held.push_back(&c);
    c.rest(true);
    return true;
}

// The row is saved before the bird is removed, since it lives inside the bird. The bird comes back
// at the row's ground point, not where it stood.
void AnimalLife::_put_away(Chicken& c) {
    std::erase(_held, &c);
    if (c.life) {
        const int64_t id = chunk_mob_id(c.life->key, c.life->kind, c.life->index);
        _life_wait[id] = *c.life;
        // The entry is erased only if it still points to this bird, as a newer one may have taken
        // the id.
        if (_chickens.count(id) && _chickens[id] == &c) _chickens.erase(id);
    }
    c.net_release();
    remove_chicken(c);
}

void AnimalLife::_wake(Chicken& c) {
    std::erase(_held, &c);
    c.rest(false);
}

void AnimalLife::update_held_mobs(double delta) {
    _hold_left -= delta;
    if (_hold_left > 0.0) return;
    _hold_left = MOB_HOLD_CHECK;
    if (!_world) return;
    const auto hero = _world->hero();
    // Works on a copy because _wake and _put_away erase from _held during the loop.
    const std::vector<Chicken*> held = _held;
    for (Chicken* c : held) {
        if (c->removed()) {
            std::erase(_held, c);
            continue;
        }
        // A puppet or a body without collision no longer depends on local ground, so it is woken
        // whatever the ground state is.
        if (c->net_puppet || !c->body().collides()) {
            _wake(*c);
            continue;
        }
        const GroundState g = _world->ground_state(c->position());
        if (g == GROUND_SOLID) {
            _wake(*c);
            continue;
        }
        const bool far = hero && glm::length(*hero - c->position()) > MOB_HOLD_FAR;
        if ((g == GROUND_NONE || far) && c->life) _put_away(*c);
    }
    // Copied because the loop erases rows, and the spawn calls can add or erase more.
    const std::map<int64_t, MobSpawnRow> wait = _life_wait;
    for (const auto& [id, row] : wait) {
        if (!_world->chunk_has_data(row.key) || _world->ground_state(row.ground) != GROUND_SOLID) continue;
        _life_wait.erase(id);
        // A wolf goes through its whole roll again instead of being placed straight from the row.
        // The same chunk seed gives the same column, but the town, tree and crowd checks use the
        // present state.
        if (row.kind == MOB_WOLF) maybe_wolf(row.key);
        else spawn_chicken(row.key, row.ground, row.index);
    }
}

int AnimalLife::eggs_within(const glm::dvec3& at, double radius) const {
    return _world ? _world->drops_within(at, ItemIds::EGG, radius) : 0;
}

void AnimalLife::drop(const glm::dvec3& at, ItemId item, int count, bool scatter) {
    if (!_world) return;
    glm::dvec3 p = at;
    // Scattering moves the item 0.4 to 1.2 along the ground plane in a random direction. The point
    // must not be the planet's centre, where up is undefined.
    if (scatter) {
        const glm::dvec3 u = glm::normalize(at);
        const glm::dvec3 e1 = glm::normalize(glm::cross(tangent_ref(u), u));
        const glm::dvec3 e2 = glm::cross(u, e1);
        const double a = _rng.randf_range(0.0, 2.0 * std::numbers::pi);
        p += (e1 * std::cos(a) + e2 * std::sin(a)) * _rng.randf_range(0.4, 1.2);
    }
    _world->drop(p, item, count, scatter);
}

Wolf* AnimalLife::spawn_wolf(const glm::dvec3& pos) {
    if (!_world) return nullptr;
    auto w = std::make_unique<Wolf>(static_cast<WolfHost&>(*this), _world->make_body(pos));
    Wolf* raw = w.get();
    raw->home = pos;
    _wolf_all.push_back(std::move(w));
    _wolf_order.push_back(raw);
    return raw;
}

// Unlike chickens, wolves have no held list: physics_step still steps a frozen one, and this check
// handles distance itself instead of leaving it to update_held_mobs.
bool AnimalLife::hold_wolf(Wolf& w) {
    if (!_world || !w.body().collides()) return false;
    const GroundState g = _world->ground_state(w.position());
    if (g == GROUND_SOLID) return false;
    const auto hero = _world->hero();
    const bool far = hero && glm::length(*hero - w.position()) > MOB_HOLD_FAR;
    if ((g == GROUND_NONE || far) && w.life) {
        // Put away: its row waits for solid ground and the wolf roll brings it back.
        const int64_t id = chunk_mob_id(w.life->key, MOB_WOLF);
        _life_wait[id] = *w.life;
        _wolves.erase(id);
        w.net_release();
        remove_wolf(w);
        return true;
    }
    // Frozen where it stands until the ground collides again.
    w.velocity = glm::dvec3(0.0);
    return true;
}

// Decides from the chunk's fixed roll whether it has a wolf and places it if the present
// conditions allow. The cheap tests come first; a null result can mean no wolf, one already alive,
// or one waiting for ground.
Wolf* AnimalLife::maybe_wolf(const ChunkKey& key) {
    if (!_world || _arida || !_trees) return nullptr;
    engine::Rng rng(chunk_key_hash(key) + _world_seed + 4141);
    if (rng.randf() >= WOLF_CHANCE) return nullptr;
    const int lx = int(rng.randi_range(2, 13));
    const int lj = int(rng.randi_range(2, 13));
    const int64_t wid = chunk_mob_id(key, MOB_WOLF);
    if (const auto it = _wolves.find(wid); it != _wolves.end() && !it->second->removed()) return nullptr;
    const int gi = key.ci * 16 + lx, gj = key.cj * 16 + lj;
    // The town keeps its wolves off; its area stands for the wider gap
    // until the town publishes its centre.
    if (_world->town_on() && _world->in_town(key.face, gi, gj)) return nullptr;
    const std::optional<int> h = _world->terrain_height(key.face, gi, gj);
    // The ground must be at least two layers above the sea layer: with the sea at 30, a height of
    // 31 is refused and 32 passes. The upper limit keeps ten layers below the top count.
    if (!h || *h <= _world->sea_layer() + 1 || *h > Geom::LAYERS - 10) return nullptr;
    if (!AppleTrees::trunk_near(*_world, key.face, gi, gj, *h)) return nullptr;
    if (const auto hero = _world->hero()) {
        int near = 0;
        for (const Wolf* w : _wolf_order)
            if (!w->removed() && glm::length(w->position() - *hero) <= 120.0) ++near;
        if (near >= WOLF_MAX_NEAR) return nullptr;
    }
    int surface = *h;
    // Looks from four layers above the terrain height to three below for the highest block that is
    // not air. With a height of 40 the scan runs from 44 to 37, and a block at 42 becomes the
    // surface; if all are air, 40 stays.
    for (int y = *h + 4; y >= *h - 3; --y)
        if (_world->block_ijy(key.face, gi, gj, y) != Vox::AIR) {
            surface = y;
            break;
        }
    if (_world->block_ijy(key.face, gi, gj, surface) == Vox::WATER) return nullptr;
    const glm::dvec3 pos = Geom::direction(key.face, gi + 0.5, gj + 0.5) * (Geom::layer_radius(surface) + 1.0);
    const MobSpawnRow row{MOB_WOLF, key, pos, 0};
    if (_world->ground_state(pos) != GROUND_SOLID) {
        _life_wait[wid] = row;
        return nullptr;
    }
    _life_wait.erase(wid);
    Wolf* w = spawn_wolf(pos + glm::normalize(pos) * MOB_SPAWN_LIFT);
    // spawn_wolf set home to the lifted point; this puts it back on the ground point.
    w->home = pos;
    w->life = row;
    _wolves[wid] = w;
    // On a refused claim the wolf is only marked and unregistered; the next sweep frees it.
    if (!_net.claim_mob(*w, wid, MOB_WOLF, Wolf::MAX_HEALTH)) {
        w->mark_removed();
        _wolves.erase(wid);
        return nullptr;
    }
    return w;
}

void AnimalLife::physics_step(double delta) {
    // Index loop: a step may make new chickens (none do today, but hatching
    // and spawning share the list).
    for (size_t n = 0; n < _order.size(); ++n) {
        Chicken* c = _order[n];
        if (!c->removed() && !is_held(c)) c->physics_step(delta);
    }
    if (!_wolf_order.empty()) {
        // Wolves hunt the chunk chickens.
        _prey.clear();
        // Rebuilt on each step with wolves about. Only birds with a spawn row go in, so hatched
        // and mirrored ones are left out.
        for (Chicken* c : _order)
            if (c->life && !c->removed()) _prey.push_back(c);
        for (size_t n = 0; n < _wolf_order.size(); ++n)
            if (!_wolf_order[n]->removed()) _wolf_order[n]->physics_step(delta);
    }
    _sparrows.physics_step(delta);
    // Must come last: the loops above use plain pointers that the sweep may free.
    _sweep();
}

engine::NetDict AnimalLife::collect_mob_states() const {
    // True only for chickens on the held list; a wolf fails the cast and gives false.
    return _net.collect_mob_states([this](const NetMob& m) {
        const auto* c = dynamic_cast<const Chicken*>(&m);
        return c && is_held(c);
    });
}

// A known id only changes owner, so a repeated message makes no second animal. A point within 1 of
// the planet's centre is refused, as are unknown kinds. The mirrored animal gets no spawn row and
// no lift.
void AnimalLife::spawn_net_mob(int64_t id, int kind, const glm::dvec3& pos, bool mine) {
    if (_net.find(id)) {
        _net.set_mob_owner(id, mine);
        return;
    }
    if (!_world || glm::length(pos) < 1.0) return;
    if (kind == MOB_CHICKEN) {
        Chicken* c = _make_chicken(pos);
        c->mob_seed = id;
        c->net_id = id;
        c->setup();
        _chickens[id] = c;
        _net.add_mirrored(*c, id, mine);
    } else if (kind == MOB_WOLF) {
        Wolf* w = spawn_wolf(pos);
        _wolves[id] = w;
        _net.add_mirrored(*w, id, mine);
    }
}

void AnimalLife::update_sparrows(double delta, bool space_mode) {
    SparrowFlocks::Planet planet;
    planet.space_mode = space_mode;
    planet.arida = _arida;
    planet.trees = _trees;
    _sparrows.update(delta, planet);
}

// Frees what was marked as removed. The registers and plain lists go first because they read
// removed() through their pointers; the owning lists are cut after them.
void AnimalLife::_sweep() {
    _net.sweep();
    for (auto it = _wolves.begin(); it != _wolves.end();) it = it->second->removed() ? _wolves.erase(it) : std::next(it);
    std::erase_if(_wolf_order, [](Wolf* w) { return w->removed(); });
    std::erase_if(_wolf_all, [](const std::unique_ptr<Wolf>& w) { return w->removed(); });
    bool any = false;
    for (Chicken* c : _order) any = any || c->removed();
    if (!any) return;
    std::vector<Chicken*> gone;
    for (Chicken* c : _order)
        if (c->removed()) gone.push_back(c);
    std::erase_if(_order, [](Chicken* c) { return c->removed(); });
    for (Chicken* g : gone) {
        std::erase(_held, g);
        std::erase(_prey, g);
        // Survivors drop their own pointers to the bird while it still exists.
        for (Wolf* w : _wolf_order) w->forget(g);
        for (Chicken* c : _order) c->forget(g);
        for (auto it = _chickens.begin(); it != _chickens.end();)
            it = it->second == g ? _chickens.erase(it) : std::next(it);
    }
    std::erase_if(_all, [](const std::unique_ptr<Chicken>& c) { return c->removed(); });
}

// Empties the lists and registers without releasing claims one by one. The world, the seed and the
// countdowns stay as they are.
void AnimalLife::clear_registers() {
    _net.clear();
    _sparrows.clear();
    _asked.clear();
    _chickens.clear();
    _life_wait.clear();
    _held.clear();
    _order.clear();
    _all.clear();
    _prey.clear();
    _wolf_order.clear();
    _wolf_all.clear();
    _wolves.clear();
}

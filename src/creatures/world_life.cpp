/*
 * Answers the creatures' questions about the planet and carries out their effects through one
 * World. Block and chunk queries read what the World holds, while height, stump and town queries
 * ask the terrain generator and read no chunk; grass_column combines both. Objects made here
 * become children of the World, and counting drops or finding and freeing eggs walks those same
 * children. Sounds and other players are reached through callbacks that may be unset, so each use
 * tests for one first.
 */
#include "creatures/world_life.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "items/drop_item.h"
#include "items/natural_pickups.h"
#include "planet/geom.h"
#include "planet/ground_stamp.h"
#include "planet/terrain.h"
#include "creatures/animal_voices.h"
#include "creatures/character_mob_body.h"
#include "creatures/chicken.h"
#include "creatures/safe_spawn.h"
#include "creatures/sparrow.h"
#include "creatures/wolf.h"
#include "creatures/zombie.h"
#include "world/block_ray.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/spark_burst.h"
#include "world/world.h"

int WorldLife::block_ijy(int face, int i, int j, int y) const { return _world.get_block_ijy(face, i, j, y); }
int WorldLife::block_at(const glm::dvec3& pos) const { return _world.get_block_at(pos); }

GroundState WorldLife::ground_state(const glm::dvec3& pos) const {
    const double l = glm::length(pos);
    // At the planet's centre there is no up direction, and dividing by this length would give no
    // usable point.
    if (l < 1e-9) return GROUND_NONE;
    // Half a unit toward the centre turns a point resting on a block's top face into the block
    // that carries it.
    const BlockCell cell = Geom::block_at(pos - pos / l * 0.5);
    // Chunks are 16 columns wide: i = 35 falls in chunk 2. The floor matters below zero, where i =
    // -1 must give chunk -1 and integer division would give 0.
    const ChunkKey key = Geom::wrap_chunk(cell.face, int(std::floor(cell.i / 16.0)), int(std::floor(cell.j / 16.0)));
    const auto& chunks = _world.pipeline().chunks();
    const auto it = chunks.find(key);
    if (it == chunks.end() || !it->second || !it->second->has_data) return GROUND_NONE;
    // A chunk can have its blocks before it has collision; such ground is soft, which tells it
    // apart from ground with no data at all.
    return it->second->collides() ? GROUND_SOLID : GROUND_SOFT;
}

bool WorldLife::chunk_has_data(const ChunkKey& key) const {
    const auto it = _world.pipeline().chunks().find(key);
    return it != _world.pipeline().chunks().end() && it->second && it->second->has_data;
}

std::optional<glm::dvec3> WorldLife::ground_point(const glm::dvec3& near) const {
    const glm::dvec3 p = Terrain::ground_point(
        near, [this](int f, int i, int j, int y) { return BlockId(_world.get_block_ijy(f, i, j, y)); });
    // A result at the planet's centre stands for no ground found and becomes an empty answer, so
    // callers never receive it as a place.
    if (glm::length(p) < 1e-9) return std::nullopt;
    return p;
}

std::optional<glm::dvec3> WorldLife::hero() const { return _world.player_position(); }
double WorldLife::planet_g() const { return _world.planet_g; }

std::optional<int> WorldLife::terrain_height(int face, int i, int j) const {
    Terrain& t = _world.terrain();
    // Without any noise there is no height to compute, and noise(0) below needs at least one.
    if (t.noise_count() == 0) return std::nullopt;
    return t.height(t.noise(0), Geom::direction(face, i + 0.5, j + 0.5));
}

std::optional<StumpSpot> WorldLife::stump_spot(const ChunkKey& key) const {
    const std::vector<StumpSpot> spots = _world.terrain().stump_spots(key.face, key.ci, key.cj);
    if (spots.empty()) return std::nullopt;
    return spots.front();
}

bool WorldLife::town_on() const { return _world.town_on && _world.terrain().town() != nullptr; }

bool WorldLife::in_town(int face, int i, int j) const {
    const GroundStamp* town = _world.terrain().town();
    return town && town->local_of(face, i, j) != GroundStamp::OUT;
}

// Gives a point on top of a town lawn, or nothing unless the column is inside the town, its cell 0
// is grass and its cells 1 and 2 hold no positive value.
std::optional<glm::dvec3> WorldLife::town_lawn_point(int face, int i, int j) const {
    const GroundStamp* town = _world.terrain().town();
    if (!town) return std::nullopt;
    const glm::ivec2 l = town->local_of(face, i, j);
    if (l == GroundStamp::OUT || !town->inside(l.x, l.y)) return std::nullopt;
    if (town->cell(l.x, l.y, 0) != Vox::GRASS || town->cell(l.x, l.y, 1) > 0 || town->cell(l.x, l.y, 2) > 0)
        return std::nullopt;
    // The town derives its ground from the natural height; without noise the general ground layer
    // takes its place.
    const int natural = terrain_height(face, i, j).value_or(Geom::GROUND);
    const int ground = town->height_at(l.x, l.y, natural);
    return Geom::direction(face, i + 0.5, j + 0.5) * (Geom::layer_radius(ground) + 1.0);
}

bool WorldLife::has_biomes() const { return _world.profile.biomes; }
int WorldLife::sea_layer() const { return _world.profile.sea_layer(); }

void WorldLife::put_wild(const glm::dvec3& pos, ItemId item) {
    // Natural pickups, not drops: they never expire, are not mirrored online,
    // and the chunk's decor keeping stores them while it is unloaded.
    if (item == ItemIds::APPLE) {
        auto* apple = _world.make_child<Apple>();
        apple->set_place(pos);
        apple->align_to_surface();  // an apple keeps this frame where it hangs
        return;
    }
    // Whatever is not an apple becomes a mushroom with that item as its kind; nothing here checks
    // that the item is one.
    auto* m = _world.make_child<Mushroom>();
    m->kind = item;
    m->set_place(pos);
    m->align_to_surface();
}

// Picks a column by its generated height and biome, then reads the real blocks to find where its
// top lies now, since digging or building may have changed it.
std::optional<LifeWorld::ColumnTop> WorldLife::grass_column(int face, int i, int j) const {
    Terrain& t = _world.terrain();
    if (t.noise_count() == 0) return std::nullopt;
    const glm::dvec3 dir = Geom::direction(face, i + 0.5, j + 0.5);
    const int h = t.height(t.noise(0), dir);
    // The ground must lie at least two layers above the sea layer and leave ten layers free under
    // the top limit.
    if (h <= _world.profile.sea_or_zero() + 1 || h > Geom::LAYERS - 10) return std::nullopt;
    if (t.biome_at(t.noise(0), dir, h).surface != Vox::GRASS) return std::nullopt;
    // If the scan meets only air, the generated height stays as the surface and the returned block
    // is air, so a caller that needs grass has to look at the block too.
    int surface = h;
    // Searches eight layers from above: for h = 40 it tries 44 down to 37, and the first block
    // that is not air wins, be it soil or something standing on it.
    for (int y = h + 4; y >= h - 3; --y)
        if (_world.get_block_ijy(face, i, j, y) != Vox::AIR) {
            surface = y;
            break;
        }
    return ColumnTop{dir * (Geom::layer_radius(surface) + 1.0), surface, _world.get_block_ijy(face, i, j, surface)};
}

std::unique_ptr<MobBody> WorldLife::make_body(const glm::dvec3& pos) {
    return std::make_unique<CharacterMobBody>(_world.physics(), pos);
}

void WorldLife::drop(const glm::dvec3& at, ItemId item, int count, bool /*scatter*/) {
    _world.make_child<DropItem>(item, count, at);
}

// Counts drop objects, not the items in them: one drop holding five adds one. A drop exactly at
// the radius counts.
int WorldLife::drops_within(const glm::dvec3& at, ItemId item, double radius) const {
    int n = 0;
    for (engine::Node* c : _world.children())
        if (const auto* d = dynamic_cast<const DropItem*>(c); d && d->item == item && glm::length(d->object_position() - at) <= radius)
            ++n;
    return n;
}

void WorldLife::tick(double delta) { _clock += delta; }

// An egg's age runs from the first call that lists it: first seen at clock 12 and asked for again
// at 20, it is 8 seconds old. The clock moves only through tick.
std::vector<EggSpot> WorldLife::eggs() const {
    std::vector<EggSpot> out;
    std::unordered_map<const DropItem*, double> still;
    for (engine::Node* c : _world.children()) {
        const auto* d = dynamic_cast<const DropItem*>(c);
        if (!d || d->item != ItemIds::EGG) continue;
        const auto it = _egg_seen.find(d);
        const double seen = it != _egg_seen.end() ? it->second : _clock;
        still[d] = seen;
        out.push_back({d->position, _clock - seen, false, uint64_t(reinterpret_cast<uintptr_t>(d))});
    }
    // The map is replaced by one holding just the eggs found now, so entries of eggs that are gone
    // do not pile up.
    _egg_seen = std::move(still);
    return out;
}

// The handle is an egg's address, but it is only compared with the present children and never
// turned back into a pointer, so nothing happens when no child matches.
void WorldLife::free_egg(uint64_t handle) {
    for (engine::Node* c : _world.children())
        if (uint64_t(reinterpret_cast<uintptr_t>(c)) == handle) c->queue_free();
}

bool WorldLife::in_safe_spawn(const glm::dvec3& pos) const { return SafeSpawn::in_safe_spawn(_world, pos); }

bool WorldLife::chunk_ready_at(const glm::dvec3& pos) const { return _world.chunk_ready_at(pos); }

void WorldLife::chicken_voice(const Chicken& c, ChickenVoice v) {
    AnimalVoices* out = voices ? voices() : nullptr;
    if (!out) return;
    const AnimalSound s = v == ChickenVoice::CROW ? AnimalSound::CROW
                          : v == ChickenVoice::HURT ? AnimalSound::HEN_HURT
                                                    : AnimalSound::CLUCK;
    out->play(s, c.position());
}

void WorldLife::wolf_voice(const Wolf& w, int what) {
    AnimalVoices* out = voices ? voices() : nullptr;
    if (!out) return;
    // Any code other than howl or growl sounds as a hurt wolf.
    const AnimalSound s = what == WOLF_HOWL ? AnimalSound::HOWL : what == WOLF_GROWL ? AnimalSound::GROWL : AnimalSound::WOLF_HURT;
    out->play(s, w.position());
}

void WorldLife::sparrow_voice(const Sparrow& s) {
    if (AnimalVoices* out = voices ? voices() : nullptr) out->play(AnimalSound::CHIRP, s.position);
}

glm::dvec3 WorldLife::out_of_safe_spawn(const glm::dvec3& pos, const glm::dvec3& up) const {
    return SafeSpawn::out_of_safe_spawn(_world, pos, up);
}

void WorldLife::zombie_voice(const HostileWalker& z) {
    if (AnimalVoices* out = voices ? voices() : nullptr) out->play(AnimalSound::ZOMBIE_HURT, z.position());
}

void WorldLife::robot_sound(const glm::dvec3& at, int what) {
    // The code is an offset from ROBOT_WAKE: 0 is that sound, 3 the third after it. The robot
    // sounds must therefore stay consecutive in AnimalSound and in the order callers number them.
    if (AnimalVoices* out = voices ? voices() : nullptr) out->play(AnimalSound(int(AnimalSound::ROBOT_WAKE) + what), at);
}

void WorldLife::sparks(const glm::dvec3& at, int count, double life) {
    // A server draws nothing.
    if (_world.platform().dedicated_server) return;
    _world.make_child<SparkBurst>(at, count, life, ++_sparks_made);
}

bool WorldLife::ray_blocked(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const {
    return _world.raycast(origin, dir, dist).has_value();
}

std::optional<double> WorldLife::ray_distance(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const {
    const auto hit = _world.raycast(origin, dir, dist);
    if (!hit) return std::nullopt;
    // The last free sample before the block, within a step of its face.
    return std::min(dist, glm::dot(hit->prev_pos - origin, dir));
}

std::optional<glm::dvec3> WorldLife::player_body(int peer) const {
    // Once set, the callback answers for every peer, so it must know the local hero as peer 0 too.
    if (body_of_peer) return body_of_peer(peer);
    return peer == 0 ? hero() : std::nullopt;
}

bool WorldLife::saber_blocks(int peer, const glm::dvec3& from) { return saber_of_peer && saber_of_peer(peer, from); }

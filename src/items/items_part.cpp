/*
 * Joins the pickups to the World and to the rest of the game. start() must run first: it keeps the
 * World, makes the pictures and hooks the spawner into the frame steps, and before it the methods
 * that need a World return null or do nothing. Drops, apples and sapling markers are then made or
 * moved as children of the World. What the mirrors hold belongs to one planet and is emptied on
 * leaving it, while the pictures and the item world stay.
 */
#include "items/items_part.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/files/user_paths.h"
#include "items/drop_item.h"
#include "items/natural_pickups.h"
#include "items/pickup_taker.h"
#include "items/potato_plant.h"
#include "items/upright.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "world/object_net.h"
#include "world/world.h"
#include "world/world_blocks.h"
#include "world/world_far_objects.h"

// The spawner gets a seed of its own, so its random numbers don't follow those that scatter drops:
// seed 1 gives it 36.
ItemsPart::ItemsPart(int64_t seed) : _rng(seed), _spawner(seed * 31 + 5) {}

ItemsPart::~ItemsPart() = default;

void ItemsPart::start(World& world) {
    _world = &world;
    // pictures() dereferences this pointer, so it may not be called before start().
    _pictures = std::make_unique<PickupPictures>(engine::resource_dir());
    // What the first chunks bring is decoded while the loading cover is up.
    if (!world.platform().dedicated_server) _pictures->load_ahead();
    // Both steps capture this part, which therefore has to outlive the World's use of them.
    world.add_frame_step(FrameStep::BEACH_STONES, [this](double d) { _spawner.update_stones(*this, d); });
    world.add_frame_step(FrameStep::WILD_POTATOES, [this](double d) { _spawner.update_wild_potato(*this, d); });
    // Decor that a chunk stashes comes back as these.
    auto& factories = world.far_objects().decor_factories;
    factories["Apple"] = [] { return std::make_unique<Apple>(); };
    factories["BeachStone"] = [] { return std::make_unique<BeachStone>(); };
    factories["Mushroom"] = [] { return std::make_unique<Mushroom>(); };
    factories["GlowMushroom"] = [] { return std::make_unique<GlowMushroom>(); };
}

void ItemsPart::leave_planet(World&) {
    net_drops.clear();
    net_plants.clear();
    _graves.clear();
    _spawner.leave_planet();
}

std::unique_ptr<ItemWorld> ItemsPart::set_item_world(std::unique_ptr<ItemWorld> links) {
    std::swap(_links, links);
    return links;
}

// Null before start() and also when the followed body is not a PickupTaker, so callers must test
// it.
PickupTaker* ItemsPart::taker() const { return _world ? dynamic_cast<PickupTaker*>(_world->player) : nullptr; }

double ItemsPart::now_ms() const {
    if (clock_ms) return clock_ms();
    using namespace std::chrono;
    // A steady clock has no fixed origin: its values serve for differences, not as a time of day.
    return double(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int ItemsPart::planet_index() const { return _world ? _world->blocks().planet_index() : 0; }

bool ItemsPart::online() const { return net && net->objects_online(); }

DropItem* ItemsPart::drop_at(const glm::dvec3& at, int item, int count) {
    // The planet's centre has no up direction, and normalizing a zero vector would give NaN.
    if (!_world || count <= 0 || glm::length(at) <= 0.0) return nullptr;
    const glm::dvec3 u = glm::normalize(at);
    const glm::dvec3 east = Upright::east_of(u);
    const glm::dvec3 north = glm::cross(u, east);
    const double a = _rng.randf_range(0.0, 2.0 * std::numbers::pi);
    const double d = _rng.randf_range(0.4, 1.2);
    auto* drop = _world->make_child<DropItem>();
    drop->setup(item, count);
    // The offset lies in the plane square to up, so its length is the true distance. The place
    // must be set before align_to_surface(), which reads it.
    drop->set_place(at + (east * std::cos(a) + north * std::sin(a)) * d);
    drop->align_to_surface();
    return drop;
}

void ItemsPart::drop_hanging_apples(const glm::dvec3& near) {
    if (!_world) return;
    World& w = *_world;
    for (engine::Node* c : w.children()) {
        auto* apple = dynamic_cast<Apple*>(c);
        if (!apple || apple->picked() || glm::length(apple->place - near) > 1.6) continue;
        // Down from the apple's own cell, through the leaves still hanging
        // there: a scan from above would set it on top of the crown.
        const BlockCell at = Geom::block_at(apple->place);
        // Looks through at most 24 layers and stops above layer 1: from y = 30 it tests 30 down to
        // 7, from y = 10 it tests 10 down to 2. With no ground found the apple stays where it
        // hangs.
        for (int y = at.y; y > std::max(at.y - 24, 1); --y) {
            const int b = w.get_block_ijy(at.face, at.i, at.j, y);
            if (b == Vox::AIR || Vox::is_leaves(b)) continue;
            // One metre above the layer's radius is the block's top; the apple rests 0.23 m over
            // that.
            const glm::dvec3 g = glm::normalize(apple->place) * (Geom::layer_radius(y) + 1.0);
            apple->set_place(g + glm::normalize(g) * 0.23);
            break;
        }
    }
}

engine::Node* ItemsPart::make_sapling_marker(const BlockCell& cell) {
    if (!_world) return nullptr;
    auto* s = _world->make_child<Sapling>();
    s->world = _world;
    s->cell = cell;
    const glm::dvec3 centre = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
    // Half a metre down from the centre is the floor of the cell.
    s->set_place(centre - glm::normalize(centre) * 0.5);
    s->align_to_surface();
    return s;
}

void ItemsPart::refuse_net_plant(int planet, int64_t id) {
    // An answer that comes after a change of planet must not touch the plants of the new one.
    if (planet != planet_index()) return;
    auto it = net_plants.find(id);
    if (it == net_plants.end()) return;
    // The potato returns only while the plant's node still exists; a plant already gone gives
    // nothing back, but its entry is erased all the same.
    if (engine::Node* n = it->second.get()) {
        n->queue_free();
        if (PickupTaker* hero = taker()) hero->give(ItemIds::POTATO, 1);
    }
    net_plants.erase(it);
}

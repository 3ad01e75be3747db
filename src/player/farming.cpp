/*
 * Each act reads the hero's view target, checks the blocks there, changes the World, and only then
 * takes the item and shows a notice. An act that stops early therefore costs the hero nothing.
 */
#include "player/farming.h"

#include <glm/geometric.hpp>

#include "items/items.h"
#include "items/items_part.h"
#include "items/potato_plant.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "world/object_net.h"
#include "world/trees_part.h"
#include "world/world.h"

bool Farming::aiming_at_farmland() const {
    const ViewTarget& t = _hero.target();
    return t && _hw.get_block(t->block) == Vox::FARMLAND;
}

void Farming::till_soil() {
    const ViewTarget& t = _hero.target();
    if (!t) return;
    const int b = _hw.get_block(t->block);
    if (b != Vox::DIRT && b != Vox::GRASS) {
        _hero.notify(TEXT_HOE);
        return;
    }
    // The old block type was read into b first, because after this call the cell holds farmland
    // and grass could no longer be told from dirt.
    if (!_hw.player_set_block(t->block, Vox::FARMLAND)) return;  // the World showed why
    _hw.grass_disturb(t->block, b == Vox::GRASS);
    _hero.notify(TEXT_TILLED);
}

// Compares with the plant's place, which plant_potato sets 0.5 below the cell centre, while spot
// is the centre itself. A plant in the same cell is thus 0.5 away and blocks the spot; at that
// height the 0.8 limit reaches about 0.62 sideways.
bool Farming::_potato_at(const glm::dvec3& spot) const {
    for (engine::Node* c : _world.children())
        if (auto* p = dynamic_cast<PotatoPlant*>(c))
            if (!p->is_queued_for_deletion() && glm::length(p->place - spot) <= POTATO_GAP) return true;
    return false;
}

void Farming::plant_potato() {
    const ViewTarget& t = _hero.target();
    if (!t || _hw.get_block(t->prev) != Vox::AIR) return;
    const glm::dvec3 spot = Geom::block_center(t->prev.face, t->prev.i, t->prev.j, t->prev.y);
    if (_potato_at(spot)) {
        _hero.notify(TEXT_POTATO_TAKEN);
        return;
    }
    auto* plant = _world.make_child<PotatoPlant>();
    plant->world = &_world;
    // Lowers the plant from the cell centre towards the planet's centre, since up is the direction
    // of the position vector.
    plant->set_place(spot - glm::normalize(spot) * 0.5);
    plant->align_to_surface();
    plant->support = t->block;
    _hero.consume(Items::POTATO);
    ItemsPart* items = _world.part<ItemsPart>();
    // The plant already stands locally; online it also gets a net id and is listed under it before
    // the server is asked, so the request and the local plant share one id.
    if (items && items->online()) {
        plant->net_id = items->net->new_prop_id();
        items->net_plants[plant->net_id] = plant;
        items->net->ask_server("ask_plant",
                               {engine::NetValue(items->planet_index()), engine::NetValue(plant->net_id),
                                engine::NetValue(glm::vec3(plant->place)), engine::NetValue(glm::vec3(plant->axes[0])),
                                engine::NetValue(glm::vec3(plant->axes[1]))});
    }
    _hero.notify(TEXT_POTATO_PLANTED);
}

void Farming::plant_sapling() {
    const ViewTarget& t = _hero.target();
    if (!t) return;
    const int b = _hw.get_block(t->block);
    if (b != Vox::GRASS && b != Vox::DIRT) {
        _hero.notify(TEXT_SAPLING_SOIL);
        return;
    }
    if (_hw.get_block(t->prev) != Vox::AIR) return;
    TreesPart* trees = _world.part<TreesPart>();
    // The sapling is consumed only after the trees part accepts the cell; a refusal leaves it in
    // the hand.
    if (!trees || !trees->plant_sapling(t->prev.face, t->prev.i, t->prev.j, t->prev.y)) return;
    _hero.consume(Items::SAPLING);
    _hero.notify(TEXT_SAPLING_PLANTED);
}

/*
 * Creates cave life and house life as children of the World and hands them the game-side objects
 * stored here beforehand. This part owns those objects and gives out raw pointers, so the setters
 * have to run before start. Chunk and dig events then go to cave life and are dropped where none
 * was created.
 */
#include "houses/houses_part.h"

#include "houses/cave_life.h"
#include "houses/house_host.h"
#include "houses/house_life.h"
#include "houses/house_net.h"
#include "world/world.h"

HousesPart::HousesPart() = default;
HousesPart::~HousesPart() = default;

std::unique_ptr<CaveWorld> HousesPart::set_cave_world(std::unique_ptr<CaveWorld> links) {
    // The swap leaves the previous links in the parameter, so they outlive this call in the
    // caller's hands.
    std::swap(_cave_world, links);
    cave.links = _cave_world.get();
    return links;
}

void HousesPart::start(World& world) {
    // Cave life is the hero's view of the tunnels: a dedicated server has none.
    if (!world.platform().dedicated_server) {
        auto cave = std::make_unique<CaveLife>();
        cave->world = &world;
        // The local variable hides the member of the same name, hence this->.
        cave->services = this->cave;
        _cave_life = static_cast<CaveLife*>(world.add_child(std::move(cave)));
    }
    // The dedicated server keeps house life in HouseNet instead.
    if (!world.platform().dedicated_server) {
        _house_life = world.make_child<HouseLife>();
        _house_life->world = &world;
        _house_life->host = host.get();
        _house_life->set_server(_server.get());
    }
}

void HousesPart::clear_planet(World&) {
    if (_cave_life) _cave_life->clear_all();
}

void HousesPart::chunk_meshed(World&, const ChunkKey& key) {
    if (_cave_life) _cave_life->chunk_meshed(key);
}

void HousesPart::chunk_unloaded(World&, const ChunkKey& key) {
    if (_cave_life) _cave_life->chunk_unloaded(key);
}

void HousesPart::block_dug(World&, int face, int i, int j, int y) {
    if (_cave_life) _cave_life->note_dug(face, i, j, y);
}

#pragma once
// Houses, cats and caves as a part of the World: it makes cave life and,
// except on the dedicated server, house life at start-up, and tells cave life
// which chunks are meshed or gone and which cells the player dug.
#include <memory>

#include "houses/cave_life.h"
#include "houses/cave_world.h"
#include "houses/house_server_link.h"
#include "world/world_component.h"

class HouseHost;
class HouseLife;
class HouseNet;

class HousesPart final : public WorldComponent {
public:
    HousesPart();
    ~HousesPart() override;
    std::string_view component_name() const override { return "houses"; }
    void start(World& world) override;
    void clear_planet(World& world) override;
    void chunk_meshed(World& world, const ChunkKey& key) override;
    void chunk_unloaded(World& world, const ChunkKey& key) override;
    void block_dug(World& world, int face, int i, int j, int y) override;

    // What cave life is handed when the World starts (the game sets it).
    CaveServices cave;

    CaveLife* cave_life() const { return _cave_life; }
    HouseLife* house_life() const { return _house_life; }

    // Set before the World starts: the game's side of cave life (returns
    // the one it replaces, which a test may wrap), the game's side of house
    // life (the app's scene host), and online the server's side.
    std::unique_ptr<CaveWorld> set_cave_world(std::unique_ptr<CaveWorld> links);
    std::unique_ptr<HouseHost> host;
    void set_server(std::unique_ptr<HouseServerLink> server) { _server = std::move(server); }

private:
    std::unique_ptr<CaveWorld> _cave_world;
    std::unique_ptr<HouseServerLink> _server;
    CaveLife* _cave_life = nullptr;
    HouseLife* _house_life = nullptr;
};

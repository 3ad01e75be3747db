#pragma once
// Houses, cats and caves as a part of the World: it makes cave life and,
// except on the dedicated server, house life at start-up, and tells cave life
// which chunks are meshed or gone and which cells the player dug.
#include "houses/cave_life.h"
#include "world/world_component.h"

class HouseLife;

class HousesPart final : public WorldComponent {
public:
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

private:
    CaveLife* _cave_life = nullptr;
    HouseLife* _house_life = nullptr;
};

#pragma once
// Houses, cats and caves as a part of the World: it makes cave life and,
// except on the dedicated server, house life at start-up, and tells cave life
// which chunks are meshed or gone and which cells the player dug.
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <glm/vec3.hpp>

#include "houses/cave_life.h"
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

    // Set before the World starts: the game's side of house life (the app's
    // scene host), and online the server link (read once it exists) with the
    // local account.
    std::unique_ptr<HouseHost> host;
    std::function<HouseNet*()> net;
    std::function<int64_t()> account;
    // Online: the nearest player body to a point, the local hero as peer 0
    // (a wild cat begs from and flees from it); none offline.
    std::function<std::optional<std::pair<glm::dvec3, int>>(const glm::dvec3&)> nearest_body;

private:
    CaveLife* _cave_life = nullptr;
    HouseLife* _house_life = nullptr;
};

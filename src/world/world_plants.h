#pragma once
// The World's plants: the flora rules of the planet in play, the shared plant
// meshes (one a kind, made on first request from a picture decoded ahead,
// drawn as instanced quads with their shaders), the thorn register the player asks, the rebuild set
// drained two chunks a frame, the tidying after digging, and the desert life
// of each chunk's first mesh.
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>

#include <glm/vec3.hpp>

#include "engine/pool/load_ahead.h"
#include "engine/render/texture.h"
#include "planet/flora.h"
#include "planet/thorn_register.h"
#include "world/desert_life.h"
#include "world/plant_spawns.h"
#include "world/world_component.h"

namespace engine {
class Mesh;
}

enum class PlantFamily { GRASS, WATER_PLANT, DESERT };

class WorldPlants final : public WorldComponent {
public:
    static constexpr int PLANTS_PER_FRAME = 2;

    // One plant kind: its quad, shader and parameters and its picture.
    struct KindRow {
        PlantFamily family;
        int kind;
        bool flat;          // a plane in x-z; else an upright quad in x-y
        double w, h;        // metres
        double centre_y;    // centre offset along the local up
        std::string_view shader;  // "grass", "stem", "lily", "desert"
        double height, amp, speed, glow;
        std::string_view texture;
    };
    static constexpr KindRow KINDS[] = {
        {PlantFamily::GRASS, 0, false, 1.9, 0.9, 0.3, "grass", 0, 0, 0, 0, "sprayts/grass.png"},
        {PlantFamily::GRASS, 1, false, 1.9, 0.9, 0.3, "grass", 0, 0, 0, 0, "sprayts/grass2.png"},
        {PlantFamily::WATER_PLANT, 0, false, 1.3, 2.6, 1.2, "stem", 2.6, 0.12, 1.6, 0, "sprayts/reeds.png"},
        {PlantFamily::WATER_PLANT, 1, false, 1.2, 1.8, 0.85, "stem", 1.8, 0.22, 0.9, 0, "sprayts/algae.png"},
        {PlantFamily::WATER_PLANT, 2, true, 1.0, 1.0, 0.0, "lily", 0, 0, 0, 0, "sprayts/lily.png"},
        {PlantFamily::WATER_PLANT, 3, true, 1.0, 1.0, 0.0, "lily", 0, 0, 0, 0, "sprayts/lily_flower.png"},
        {PlantFamily::DESERT, 0, false, 1.3, 2.6, 1.3, "desert", 2.6, 0.0, 1.4, 0.0, "sprayts/arida_cactus.png"},
        {PlantFamily::DESERT, 1, false, 1.1, 1.1, 0.5, "desert", 1.1, 0.05, 1.4, 0.0, "sprayts/arida_thorn.png"},
        {PlantFamily::DESERT, 2, false, 1.2, 0.6, 0.28, "desert", 0.6, 0.03, 1.4, 0.22, "sprayts/cave_moss.png"},
        {PlantFamily::DESERT, 3, false, 1.1, 1.65, 0.78, "desert", 1.65, 0.2, 0.8, 0.7, "sprayts/glow_algae.png"},
    };
    static const KindRow* kind_row(PlantFamily family, int kind);

    std::string_view component_name() const override { return "plants"; }
    void start(World& world) override;
    void clear_planet(World& world) override;
    void prepare_planet(World& world) override;
    void leave_planet(World& world) override;
    void chunk_meshed(World& world, const ChunkKey& key) override;

    // The flora rules of the planet in play, made on first use after a load.
    const Flora& flora(World& world);
    // The cached mesh of a kind; null when its picture is missing (such a
    // kind is not drawn, while its colliders and thorns still apply).
    std::shared_ptr<engine::Mesh> mesh(PlantFamily family, int kind);
    static std::shared_ptr<engine::Mesh> build_mesh(const KindRow& row, std::shared_ptr<engine::Texture> texture);
    // Whether a kind's picture was named for decoding at start and its mesh
    // not made yet.
    bool picture_waiting(const KindRow& row) const;

    ThornRegister& thorns() { return _thorns; }
    void flush_plants_dirty(World& world);
    void grass_disturb(World& world, int face, int i, int j, int y, bool had_grass);

    // Made by the subsystems that own them: a grass tuft dropped at a dug
    // cell's centre and a glowing mushroom of the desert life (set once by
    // the link); none without them.
    void set_spawns(std::unique_ptr<PlantSpawns> spawns) { _spawns = std::move(spawns); }
    // The desert's flytraps and their spawn guard (the creatures', set once
    // by the link); none without the creatures.
    void set_desert_life(std::unique_ptr<DesertLife> life) { _desert = std::move(life); }
    DesertLife* desert_life() const { return _desert.get(); }

private:
    std::unique_ptr<PlantSpawns> _spawns;
    std::unique_ptr<DesertLife> _desert;
    std::unique_ptr<Flora> _flora;
    std::array<std::shared_ptr<engine::Mesh>, std::size(KINDS)> _meshes{};
    std::array<bool, std::size(KINDS)> _mesh_tried{};
    // Every kind's picture is decoded on a worker while the game loads: a
    // kind first seen in play costs the frame no file read or decode.
    engine::LoadAhead<std::shared_ptr<engine::Texture>> _pictures{
        [](const std::filesystem::path& path) { return engine::Texture::load_png(path); }};
    ThornRegister _thorns;
    std::unordered_set<ChunkKey> _life_done;
};

#pragma once
// The spawn town of the planet of seed 1337, stamped into generated ground.
// Its layout (grid, floor layer, props and decor) is drawn once per process
// and only read afterwards, so generation tasks read it without a lock. An
// instance is the generation hook: until build() it answers OUT for every
// column (no cell, no levelling), and terrain generation is correct with that.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/files/json_file.h"

#include "planet/ground_stamp.h"
#include "structures/town_layout.h"

class SpawnTown final : public GroundStamp {
public:
    static constexpr int64_t TERRA_SEED = 1337;
    static constexpr int FACE = 4;
    static constexpr int C = TownLayout::CENTRE;
    static constexpr int HALF = TownLayout::HALF;
    static constexpr int BLEND = TownLayout::BLEND;
    static constexpr int H = TownLayout::H;
    static constexpr glm::ivec2 OUT = GroundStamp::OUT;
    // Layout version kept in the server's world file; a change re-lays the town.
    static constexpr int VERSION = 2;
    // Town props own the ids 700000..709999.
    static constexpr int64_t ID0 = 700000;
    static constexpr int64_t ID_SPAN = 10000;
    static constexpr bool is_town_id(int64_t id) { return id >= ID0 && id < ID0 + ID_SPAN; }
    // The starter chests, one per town bed, in bed order: bed k's chest is
    // the row right after its bed.
    static constexpr int BEDS = 12;
    // What a newcomer finds in the chest by its bed (item id, count), in the
    // order the kit is laid out: apples, metal fragments, the work table,
    // the scanner, the hand light and a sharp stone.
    static constexpr std::array<std::pair<int, int>, 6> STARTER{{
        {145, 10}, {152, 2}, {14, 1}, {157, 1}, {220, 1}, {150, 1},
    }};

    // The layout of this process, drawn on first use.
    static const TownLayout& layout();
    // The floor layer (the layer of offset 0).
    static int layer() { return layout().base; }
    // Pairs of prop id and 22-field prop row, in id order.
    static std::vector<std::pair<int64_t, engine::Json>> rows();
    static std::vector<int64_t> chest_ids();
    static int bed_count() { return BEDS; }
    // Where bed k lies (k clamped into 0..11): the position of its row.
    static glm::dvec3 bed_point(int k);
    static const std::vector<TownDecor>& decor() { return layout().decor; }

    // Columns beyond the square, by the larger axis (0 inside, 14 at the rim).
    static int edge(int x, int z);
    static glm::dvec3 cell_center(int x, int z, int a);
    // On the floor's top face at fractional local coordinates, raised by lift.
    static glm::dvec3 floor_point(double x, double z, double lift = 0.0);
    // [east, north, up] at a point of the town.
    static std::array<glm::dvec3, 3> axes_at(const glm::dvec3& p);

    // Makes this hook answer with the layout; draws it when not drawn yet.
    void build();
    bool built() const { return _layout != nullptr; }

    int face() const override { return FACE; }
    int layers() const override { return H; }
    glm::ivec2 local_of(int face, int i, int j) const override;
    bool inside(int x, int z) const override;
    int height_at(int x, int z, int natural) const override;
    BlockId cell(int x, int z, int a) const override;

private:
    const TownLayout* _layout = nullptr;
};

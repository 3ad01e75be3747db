#pragma once
// The spawn town of the planet of seed 1337, stamped into generated ground.
// Until its layout is drawn every column answers OUT (no cell, no levelling),
// and terrain generation is correct with that.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/files/json_file.h"

#include "planet/ground_stamp.h"

class SpawnTown final : public GroundStamp {
public:
    static constexpr int64_t TERRA_SEED = 1337;
    static constexpr int FACE = 4;
    static constexpr int H = 14;
    static constexpr glm::ivec2 OUT = GroundStamp::OUT;
    // Layout version kept in the server's world file; a change re-lays the town.
    static constexpr int VERSION = 2;
    // Town props own the ids 700000..709999.
    static constexpr int64_t ID0 = 700000;
    static constexpr int64_t ID_SPAN = 10000;
    static constexpr bool is_town_id(int64_t id) { return id >= ID0 && id < ID0 + ID_SPAN; }
    // Pairs of prop id and 22-field prop row (none until the layout exists).
    static std::vector<std::pair<int64_t, engine::Json>> rows();
    // The starter chests, one per town bed, in bed order: bed k's chest is
    // the row right after its bed.
    static constexpr int BEDS = 12;
    static std::vector<int64_t> chest_ids();
    // What a newcomer finds in the chest by its bed (item id, count), in the
    // order the kit is laid out: apples, metal fragments, the work table,
    // the scanner, the hand light and a sharp stone.
    static constexpr std::array<std::pair<int, int>, 6> STARTER{{
        {145, 10}, {152, 2}, {14, 1}, {157, 1}, {220, 1}, {150, 1},
    }};

    // Lays out the town's block grid once per run.
    void build();

    int face() const override { return FACE; }
    int layers() const override { return H; }
    glm::ivec2 local_of(int face, int i, int j) const override;
    bool inside(int x, int z) const override;
    int height_at(int x, int z, int natural) const override;
    BlockId cell(int x, int z, int a) const override;
};

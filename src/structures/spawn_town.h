#pragma once
// The spawn town of the planet of seed 1337, stamped into generated ground.
// Until its layout is drawn every column answers OUT (no cell, no levelling),
// and terrain generation is correct with that.
#include <cstdint>

#include "planet/ground_stamp.h"

class SpawnTown final : public GroundStamp {
public:
    static constexpr int64_t TERRA_SEED = 1337;
    static constexpr int FACE = 4;
    static constexpr int H = 14;
    static constexpr glm::ivec2 OUT = GroundStamp::OUT;

    // Lays out the town's block grid once per run.
    void build();

    int face() const override { return FACE; }
    int layers() const override { return H; }
    glm::ivec2 local_of(int face, int i, int j) const override;
    bool inside(int x, int z) const override;
    int height_at(int x, int z, int natural) const override;
    BlockId cell(int x, int z, int a) const override;
};

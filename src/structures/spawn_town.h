#pragma once
// The spawn town on the landing point: its layout version and its props as
// rows of the shared prop format. The layout itself is not laid out yet, so
// the town has no props; the server already lays out whatever rows() gives.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/files/json_file.h"

class SpawnTown {
public:
    static constexpr int VERSION = 2;
    static constexpr int64_t ID0 = 700000;
    static constexpr int64_t ID_SPAN = 10000;

    static constexpr bool is_town_id(int64_t id) { return id >= ID0 && id < ID0 + ID_SPAN; }
    // Pairs of prop id and 22-field prop row.
    static std::vector<std::pair<int64_t, engine::Json>> rows();
    // The starter chests, one per town bed, in bed order.
    static std::vector<int64_t> chest_ids();
};

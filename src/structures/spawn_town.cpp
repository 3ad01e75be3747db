#include "structures/spawn_town.h"

void SpawnTown::build() {}

glm::ivec2 SpawnTown::local_of(int /*face*/, int /*i*/, int /*j*/) const { return OUT; }

bool SpawnTown::inside(int x, int z) const { return x >= -50 && x < 50 && z >= -50 && z < 50; }

int SpawnTown::height_at(int /*x*/, int /*z*/, int natural) const { return natural; }

BlockId SpawnTown::cell(int /*x*/, int /*z*/, int /*a*/) const { return -1; }

std::vector<std::pair<int64_t, engine::Json>> SpawnTown::rows() { return {}; }

std::vector<int64_t> SpawnTown::chest_ids() {
    std::vector<int64_t> ids;
    ids.reserve(BEDS);
    for (int k = 0; k < BEDS; ++k) ids.push_back(ID0 + 2 + 2 * k);
    return ids;
}

#include "structures/spawn_town.h"

std::vector<std::pair<int64_t, engine::Json>> SpawnTown::rows() { return {}; }

std::vector<int64_t> SpawnTown::chest_ids() { return {}; }

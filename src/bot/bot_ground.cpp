#include "bot/bot_ground.h"

#include "bot/bot.h"
#include "bot/bot_path.h"
#include "planet/geom.h"
#include "player/player.h"
#include "world/world.h"

GridCell BotGround::stand_now() const {
    if (!_b.player() || !_b.world()) return BotPath::NO_CELL;
    return _b.path_finder().stand_cell(_b.player()->position_d());
}

bool BotGround::solid_at(const GridCell& c) const { return _b.path_finder().solid(c); }

bool BotGround::loaded_at(const GridCell& c) const { return _b.world() && _b.world()->chunk_ready_at(cell_centre(c)); }

int BotGround::block_at(const GridCell& c) const {
    return _b.world() ? _b.world()->get_block_ijy(c.face, c.i, c.j, c.y) : 0;
}

glm::dvec3 BotGround::cell_centre(const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }

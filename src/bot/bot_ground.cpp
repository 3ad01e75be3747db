#include "bot/bot_ground.h"

#include "bot/bot.h"
#include "bot/bot_path.h"
#include "engine/physics/character_body.h"
#include "planet/geom.h"
#include "player/player.h"
#include "world/world.h"

GridCell BotGround::stand_now() const {
    const Player* p = _b.player();
    if (!p || !_b.world()) return BotPath::NO_CELL;
    // A body resting on the rim of a hole, its centre out over it, stands on
    // the rim: read by its column alone it stood at the hole's bottom, and a
    // way out planned from down there walked it over the edge.
    const engine::CharacterBody* feet = p->body();
    if (feet && feet->is_on_floor()) return _b.path_finder().body_cell(p->position_d(), Player::CAPSULE_RADIUS);
    return _b.path_finder().stand_cell(p->position_d());
}

bool BotGround::solid_at(const GridCell& c) const { return _b.path_finder().solid(c); }

bool BotGround::loaded_at(const GridCell& c) const { return _b.world() && _b.world()->chunk_ready_at(cell_centre(c)); }

int BotGround::block_at(const GridCell& c) const {
    return _b.world() ? _b.world()->get_block_ijy(c.face, c.i, c.j, c.y) : 0;
}

glm::dvec3 BotGround::cell_centre(const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }

// A work table set down in a pit. Walls of earth with no shovel in the bag:
// the dig would make one, but at the work table up at the house, and the
// walk there fails from down here as the walk out did. A player carrying
// the planks and cobble makes a table where he stands, the tool at it, and
// cuts his steps; so does the bot. A bag that cannot pay for both sets
// nothing down: the table alone would only cost it the planks. The same
// table is set down wherever the walks to the house's table end out of
// its reach: crafting there beats standing about for the way.
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_crafter.h"
#include "bot/bot_house.h"
#include "bot/table_bag.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/player.h"
#include "world/world.h"

namespace {

// Layers above the feet a table may stand on: the floor, a ledge, the rim
// of a shaft three deep.
constexpr int TABLE_RISE = 3;
constexpr char TABLE_TAG[] = "pit_table";
constexpr char SPARE_TAG[] = "spare_table";
// The table goes in a cell beside the feet: this much short of the
// stations' range, it still lies within it.
constexpr double SPARE_SLACK = 2.0;

}  // namespace

bool BotBuilder::_pit_table(const GridCell& st, std::string_view lacking) {
    if (_props_bad.contains(TABLE_TAG)) return false;
    const ItemId tool = _tool_to_make(std::string(lacking));
    return tool >= 0 &&
           _table_beside(st, tool, TABLE_TAG, "в яме - ставлю верстак прямо здесь, сделаю «%s» и прорублю ступеньки");
}

bool BotBuilder::table_here(ItemId item) {
    const GridCell st = _b.ground().stand_now();
    if (st == NO_CELL || _props_bad.contains(SPARE_TAG)) return false;
    // Only where the crafts look for the house's stations: a table set down
    // farther out is never walked to, the walks go on to the one out of
    // reach, and each pair given up cost another table's planks.
    if (_site != NO_CELL &&
        glm::distance(BotGround::cell_centre(st), _home_center()) > BotCrafter::STATION_RANGE - SPARE_SLACK)
        return false;
    return _table_beside(st, item, SPARE_TAG, "до верстака не дойти - ставлю свой прямо здесь, сделаю «%s»");
}

bool BotBuilder::_table_beside(const GridCell& st, ItemId item, const char* tag, const char* why) {
    Player* p = _b.player();
    if (!p) return false;
    const int k = _b.crafter().recipe(item);
    const Recipe* row = k >= 0 ? Items::recipe(k) : nullptr;
    if (!row || row->station != Station::TABLE || !Items::recipe_unlocked(k, p->inv.craft_state())) return false;
    const bool has_table = _b.crafter().count(Vox::TABLE) > 0;
    const int t = _b.crafter().recipe(Vox::TABLE);
    const Recipe* table_row = t >= 0 ? Items::recipe(t) : nullptr;
    if (!has_table && (!table_row || !Items::recipe_unlocked(t, p->inv.craft_state()))) return false;
    const auto count = [this](ItemId it) { return _b.crafter().count(it); };
    if (!TableBag::affords(has_table ? nullptr : table_row, *row, count)) return false;
    const GridCell cell = _pit_table_cell(st);
    if (cell == NO_CELL) return false;
    if (!has_table && _b.crafter().craft_item(Vox::TABLE) != 0) return false;
    _b.log(engine::strf(why, std::string(Items::name_of(item)).c_str()));
    UseJob job;
    job.kind = "prop";
    job.item = Vox::TABLE;
    job.cell = cell;
    job.stand = st;
    job.tag = tag;
    // The failed walk is taken up again once the table stands: out of a
    // pit it fails into the cut of a step with the tool made at it, and a
    // craft given up is made at the table beside.
    start_use(job);
    return true;
}

GridCell BotBuilder::_pit_table_cell(const GridCell& st) const {
    const glm::dvec3 centre = BotGround::cell_centre(st);
    const glm::dvec3 up = glm::normalize(centre);
    glm::dvec3 to_goal = _pit_goal() - centre;
    to_goal -= up * glm::dot(to_goal, up);
    const double lg = glm::length(to_goal);
    const glm::dvec3 eye = _eye_at(st);
    GridCell best = NO_CELL;
    double best_score = 1e18;
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
            if (di == 0 && dj == 0) continue;
            const int i = st.i + di, j = st.j + dj;
            if (unsigned(i) >= unsigned(Geom::COLS) || unsigned(j) >= unsigned(Geom::COLS)) continue;
            for (int y = st.y; y <= st.y + TABLE_RISE; ++y) {
                const GridCell c{st.face, i, j, y}, under{st.face, i, j, y - 1};
                if (_b.ground().solid_at(c) || !_b.ground().solid_at(under)) continue;
                if (_b.ground().block_at(c) == Vox::WATER || _digs_refused(c) || _prop_at(c, -1)) break;
                // Not in a cell the house will lay, nor on a prop's place or stand.
                if (_blk.contains(c) || _keep_free(c)) break;
                if (!_aim_prop_face(eye, c, under)) break;
                glm::dvec3 side = BotGround::cell_centre(c) - centre;
                side -= up * glm::dot(side, up);
                const double ls = glm::length(side);
                const double toward = ls > 1e-9 && lg > 1e-9 ? glm::dot(side, to_goal) / (ls * lg) : 0.0;
                // Away from the goal, where the steps go, and low: in reach and out of the way.
                const double score = toward + 0.25 * double(y - st.y);
                if (score < best_score) {
                    best_score = score;
                    best = c;
                }
                break;
            }
        }
    return best;
}

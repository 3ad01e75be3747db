/*
 * Turns one use of the item in hand into a single action. place_block tries the special items in a
 * fixed order and hands them to UseActions; what is left must be a placeable block, which goes
 * against a pod if one offers a cell and otherwise at the aimed spot. Both ways ask plain_refusal
 * first, write through the world, and take the item from the bag only once the write was not
 * refused. A write sent to a server can still be turned down later, and then the item is given
 * back.
 */
#include "player/block_placer.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "houses/house_cat.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player_tables.h"

// The first case that matches ends the call, so the order is part of the rules: the potato and the
// dish on a table must come before the general food case, or they would simply be eaten.
void BlockPlacer::place_block() {
    if (_l.hero.crafting_open() || _l.hero.personal_open()) return;
    const int item = _l.hero.held_item();
    if (item < 0) return;
    UseActions& uses = _l.uses;

    if (item == Items::FISHING_ROD && _l.hero.count_of(item) >= 1) {
        uses.fish();
        return;
    }
    // Without a cat in reach the food goes on to the cases below.
    if (HouseCat::eats(item) && uses.offer_cat_food(item)) return;
    if (item == Items::POTATO) {
        const ViewTarget& t = _l.hero.target();
        if (t && t->id == Vox::FARMLAND)
            uses.plant_potato();
        else
            uses.eat(item);
        return;
    }
    // At a dining table the call ends even when put_dish fails, so a dish that finds no place is
    // neither eaten nor consumed.
    if (Items::is_dish(item) && _l.hero.count_of(item) >= 1 && uses.dining_table_aimed()) {
        if (uses.put_dish(item)) {
            _l.hero.consume(item);
            _l.hero.notify(std::string(TEXT_ON_TABLE) + std::string(Items::name_of(item)));
        }
        return;
    }
    if (Items::is_food(item)) {
        uses.eat(item);
        return;
    }
    if (item == Items::STIM || item == Items::RESIN_PATCH || item == Items::REGENERATOR ||
        item == Items::CHIEF_HORN) {
        uses.use_medicine(item);
        return;
    }
    if (PlayerTables::is_home_prop(item)) {
        uses.place_prop(item);
        return;
    }
    if (item == Items::SCANNER) {
        uses.ore_scan();
        return;
    }
    if (item == Items::PAGER) {
        uses.toggle_pager();
        return;
    }
    if (item == Items::SAPLING) {
        uses.plant_sapling();
        return;
    }
    if (item == Items::HOE) {
        uses.till_soil();
        return;
    }
    if (item == Items::BUCKET || item == Items::BUCKET_WATER) {
        uses.bucket_action(item);
        return;
    }
    if (item == Items::LAMP || item == Items::POD || item == Items::SHIP || item == Items::OBSERVATORY) {
        uses.place_big(item);
        return;
    }
    // Block ids double as item ids, so this turns away other items and bedrock, as well as a block
    // the bag no longer holds.
    if (!Vox::is_placeable(item) || _l.hero.count_of(item) <= 0) return;

    if (const std::optional<BlockCell> cell = _l.reach.pod_place_cell()) {
        _place_against_pod(item, *cell);
        return;
    }
    _place_plain(item);
}

void BlockPlacer::_place_against_pod(int item, const BlockCell& cell) {
    // Against a pod only into air; the hero's body and a prop refuse the
    // cell as they refuse any other.
    if (_l.world.get_block(cell) != Vox::AIR) return;
    // plain_refusal alone would let a block replace water; the air test above makes this path
    // stricter.
    const Refusal why = plain_refusal(cell, item);
    if (why == Refusal::PROP_IN_CELL) _l.hero.notify(TEXT_CELL_TAKEN);
    if (why != Refusal::NONE) return;
    // Logs keep the id in hand here, and the placing statistic does not count it.
    const BlockWrite write = _l.world.player_write_block(cell, item);
    if (write == BlockWrite::REFUSED) return;
    _l.hero.consume(item);
    _give_back_if_refused(write, cell, item, item);
    _l.fx.place_fx_block(cell, item);
}

// A cube prop under the aim wins over the hero's ordinary target. The new block goes into the
// target's prev cell, while its block cell is what was aimed at and steers log_orient.
void BlockPlacer::_place_plain(int item) {
    ViewTarget target = _l.reach.cube_prop_aim();
    if (!target) target = _l.hero.target();
    if (!target) return;
    const BlockCell cell = target->prev;
    const Refusal why = plain_refusal(cell, item);
    if (why == Refusal::PROP_IN_CELL) _l.hero.notify(TEXT_CELL_TAKEN);
    if (why != Refusal::NONE) return;
    const int placed = Vox::is_log(item) ? log_orient(item, target, cell, _l.hero.aim_forward()) : item;
    const BlockWrite write = _l.world.player_write_block(cell, placed);
    if (write == BlockWrite::REFUSED) return;
    _l.hero.note_stat("placed");
    _l.hero.consume(item);  // the id in hand, not the turned one
    // Takes both ids: the server's answer concerns the turned log in the world, but the refund
    // must match the id taken from the bag.
    _give_back_if_refused(write, cell, placed, item);
    _l.fx.place_fx_block(cell, placed);
}

// Only AIR and WATER are not solid, so poured water skips the body and prop tests. Water may be
// built over, but not filled with water again.
BlockPlacer::Refusal BlockPlacer::plain_refusal(const BlockCell& cell, int item) const {
    const int here = _l.world.get_block(cell);
    if (here != Vox::AIR && here != Vox::WATER) return Refusal::TAKEN;
    if (item == Vox::WATER && here == Vox::WATER) return Refusal::TAKEN;
    const bool solid = Vox::is_solid(item);
    if (solid && _overlaps_player(cell)) return Refusal::HERO_IN_CELL;
    if (solid && _l.world.prop_occupies(cell, false)) return Refusal::PROP_IN_CELL;
    return Refusal::NONE;
}

void BlockPlacer::_give_back_if_refused(BlockWrite write, const BlockCell& cell, int placed, int item) {
    // A block the server refuses to place comes back to the bag.
    if (write != BlockWrite::SENT) return;
    // The callback captures the hero's address and not the placer, so the hero must outlive the
    // wait for the answer.
    HandHero* hero = &_l.hero;
    _l.world.await_server_edit(cell, placed, [hero, item](bool ok) {
        if (!ok) hero->give(item, 1);
    });
}

bool BlockPlacer::_overlaps_player(const BlockCell& cell) const {
    return overlaps_player(cell, _l.hero.position(), _l.hero.up());
}

// Splits the offset from hero to block centre into a part along hero_up and the rest across it;
// both must be under their limits to overlap. An offset of (3, 4, 0) with up (0, 1, 0) gives 4
// along and 3 across. hero_up must have unit length or the split is wrong.
bool BlockPlacer::overlaps_player(const BlockCell& cell, const glm::dvec3& hero_pos, const glm::dvec3& hero_up) {
    const glm::dvec3 d = Geom::block_center(cell.face, cell.i, cell.j, cell.y) - hero_pos;
    const double along = glm::dot(d, hero_up);
    const glm::dvec3 flat = d - hero_up * along;
    return std::abs(along) < OVERLAP_UP && glm::length(flat) < OVERLAP_SIDE;
}

// A log set beside a block in the same layer points away from it: aimed i 10 and cell i 11 give
// axis 1, so BIRCH_LOG becomes BIRCH_LOG_I. On different faces i and j cannot be compared, so the
// look decides, as it does above or below anything but an upright log.
int BlockPlacer::log_orient(int log, const ViewTarget& target, const BlockCell& cell, const glm::dvec3& aim) {
    int axis = -1;
    if (target && target->block.face == cell.face) {
        const BlockCell& aimed = target->block;
        if (aimed.y == cell.y) {
            if (aimed.i != cell.i)
                axis = 1;
            else if (aimed.j != cell.j)
                axis = 2;
        } else if (Vox::is_trunk(target->id)) {
            // Placed on top of or under an upright log, the new one stays upright and continues
            // the trunk.
            axis = 0;
        }
    }
    if (axis < 0) {
        // Lie along the look.
        const auto axes = Geom::grid_axes(cell.face, cell.i + 0.5, cell.j + 0.5);
        // A log has no front or back, so only the size of each dot product counts; a tie goes to
        // axis 1.
        axis = std::abs(glm::dot(aim, axes[0])) >= std::abs(glm::dot(aim, axes[1])) ? 1 : 2;
    }
    return Vox::log_along(log, axis);
}

// Stricter than plain_refusal: water does not count as free, and the cell also needs solid ground
// and permission to touch the spot.
bool BlockPlacer::bed_cell_free(const glm::dvec3& pos) const {
    const BlockCell cell = Geom::block_at(pos);
    if (_l.world.get_block(cell) != Vox::AIR) return false;
    // Down is toward the planet's centre at the origin, so pos must not be the zero vector, which
    // cannot be normalized.
    const BlockCell below = Geom::block_at(pos - glm::normalize(pos) * 1.0);
    if (!Vox::is_solid(_l.world.get_block(below))) return false;
    if (!_l.world.may_touch(pos)) return false;
    if (_l.world.body_in_cell(Geom::block_center(cell.face, cell.i, cell.j, cell.y))) return false;
    return !_l.world.prop_occupies(cell, false);
}

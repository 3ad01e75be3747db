/*
 * Turns a held control into hand work, one branch a frame: the first of water for a bucket,
 * something strikeable, a prop, a station or the aimed block takes the frame and the rest wait.
 * Every timed action but the saber's is paced by the one _hit_timer, which _tick runs down.
 * Digging gathers time on a remembered cell in _dig; _break then writes air to the world, gives
 * the drop, wears the tool and lets the surroundings react.
 */
#include "player/mining.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/tool_wear.h"

void Mining::mine_step(double delta) {
    const int item = _l.hero.held_item();

    // The return stands outside the tick, so a bucket near water holds the hands for the whole
    // period instead of digging between two fills.
    if (item == Items::BUCKET && _l.uses.water_in_reach()) {
        if (_tick(delta, BUCKET_PERIOD)) _l.uses.fill_bucket();
        return;
    }

    if (HandStrikeable* mob = _l.reach.mob_in_reach()) {
        _strike(*mob, item, delta);
        return;
    }

    if (HandProp* prop = _l.reach.pod_in_reach()) {
        _hit_prop(*prop, delta);
        return;
    }

    const ViewTarget& target = _l.hero.target();
    if (!target) {
        // With nothing aimed at, the timer is cleared too, so the next action comes without a
        // wait.
        reset_mining();
        return;
    }
    const int block = target->id;

    // A station answers only hands without a tool; with one, or with the panel already open, the
    // block goes on to the digging rules below.
    if ((block == Vox::TABLE || block == Vox::CUTTER) && !_l.hero.crafting_open() && held_tool() < 0) {
        if (_tick(delta, STATION_PERIOD)) {
            _swing = 1.0;
            _l.hero.touch_station_by_hit(block == Vox::CUTTER ? "cutter" : "table");
        }
        return;
    }

    if (!Items::may_dig(block, held_tool())) {
        const std::string_view kind = Items::required_kind(block);
        // The cell's progress goes with the refusal: a tool picked up later
        // starts the cell afresh at its own speed.
        _mine_key.reset();
        _mine_progress = 0.0;
        _mine_need = 0.0;
        if (_tick(delta, NOTICE_PERIOD))
            _l.hero.notify(engine::strf("%s: %s", std::string(Vox::name(block)).c_str(),
                                std::string(Items::kind_hint(kind)).c_str()));
        return;
    }

    _dig(*target, delta);
}

void Mining::_strike(HandStrikeable& mob, int item, double delta) {
    if (Items::is_saber(item)) {
        // The saber tick paces these blows; nothing else happens while a
        // saber faces something that takes damage.
        if (_l.hero.take_saber_swing()) {
            mob.take_damage(Items::SABER_DAMAGE, _l.hero.position());
            _l.hero.note_hit(mob);
            if (mob.saber_clashes()) _l.fx.saber_clash(_l.hero.position());
        }
        return;
    }
    const bool tool = held_tool() >= 0;
    // The refusal spends the shared timer as well: while the control stays held, a tool taken up
    // right after the notice waits up to 1.2 s for its first blow.
    if (mob.needs_tool() && !tool) {
        if (_tick(delta, NOTICE_PERIOD)) _l.hero.notify(TEXT_BARE_HANDS);
        return;
    }
    if (_tick(delta, MELEE_PERIOD)) {
        _swing = 1.0;
        mob.take_damage(tool ? 2.0 : 1.0, _l.hero.position());
        _l.hero.note_hit(mob);
    }
}

void Mining::_hit_prop(HandProp& prop, double delta) {
    if (!_tick(delta, PROP_PERIOD)) return;
    _swing = 1.0;
    // Decides between hitting and using for placed props, pods and turrets; the first three kinds
    // are hit whatever is held.
    const bool tool_selected = Items::is_tool_item(_l.hero.held_item());
    switch (prop.prop_kind()) {
        case HandProp::Kind::CRASHED_POD:
        case HandProp::Kind::GRAVE:
        case HandProp::Kind::POTATO_PLANT:
            prop.hit();
            break;
        case HandProp::Kind::PLACED_PROP:
            if (tool_selected)
                prop.hit();
            else
                prop.use();
            break;
        case HandProp::Kind::POD:
        case HandProp::Kind::TURRET:
            if (tool_selected)
                prop.hit();
            else
                prop.toggle_pod_panel();
            break;
    }
}

void Mining::_dig(const TargetRecord& target, double delta) {
    const BlockCell& cell = target.block;
    const int block = target.id;
    if (_mine_key != cell) {
        // A new cell restarts the progress but not the hit timer, so
        // sweeping across blocks does not speed up the chips.
        _mine_key = cell;
        _mine_progress = 0.0;
        // Time and tool are fixed together on the cell's first frame, so the wear in _break lands
        // on the tool whose speed was counted.
        _mine_need = Items::dig_seconds(block, held_tool());
        _tool_item = _mine_need < 0.0 ? -1 : best_tool_for(block);
    }
    if (_mine_need < 0.0) return;  // bedrock: no chips, no progress, nothing

    _mine_progress += delta;
    // Chips follow the shared timer, not the progress: a cell needing 1 s, begun with the timer
    // spent, chips near 0, 0.32, 0.64 and 0.96 s and then breaks.
    if (_tick(delta, HIT_PERIOD)) {
        _swing = 1.0;
        _l.fx.hit_effect(cell, block, false);
    }
    if (_mine_progress >= _mine_need) _break(cell, block);
}

void Mining::_break(const BlockCell& cell, int block) {
    // A refusal is the World's to show; block, bag and wear stay as they were.
    const BlockWrite write = _l.world.player_write_block(cell, Vox::AIR);
    if (write != BlockWrite::REFUSED) {
        _l.fx.hit_effect(cell, block, true);
        const int drop = Items::drop_of(block);
        // Online the block is the server's until it agrees: the drop comes
        // with its broadcast, and a refused dig gives nothing.
        if (drop != Vox::AIR && write == BlockWrite::SENT) {
            // The callback copies the hero's address and the drop and keeps nothing of this
            // object, but the hero itself must still exist when the answer arrives.
            HandHero* hero = &_l.hero;
            _l.world.await_server_edit(cell, Vox::AIR, [hero, drop](bool ok) {
                if (ok) hero->give(drop, 1);
            });
        } else if (drop != Vox::AIR) {
            _l.hero.give(drop, 1);
        }
        _l.hero.note_stat("mined");
        // The write has been made by now, so the old id is passed along instead of being read back
        // from the cell.
        _dig_worms(cell, block);
        _wear_tool(block);
        _l.world.water_disturb(cell);
        _l.world.collapse_supported_by(cell);
        _l.world.grass_disturb(cell, block == Vox::GRASS);
        if (Vox::is_trunk(block)) {
            // The count leaves out the log just dug, hence the plus one: 4 felled gives a notice
            // of 5. At zero only the leaves are queued for decay, and a negative result does
            // neither.
            const int felled = _l.world.fell_tree(cell);
            if (felled > 0)
                _l.hero.notify(engine::strf(TEXT_FELLED, felled + 1));
            else if (felled == 0)
                _l.world.queue_leaf_decay(cell);
        }
    }
    // Runs after a refusal as well, so a control still held starts the same cell again from zero.
    reset_mining();
}

void Mining::_wear_tool(int block) {
    if (_tool_item < 0) return;
    // Wear falls only on a tool that suits the block and has a positive durability; others dig
    // without wearing.
    if (!Items::tool_fits(_tool_item, Vox::block_kind(block))) return;
    if (Items::durability_of(_tool_item) <= 0) return;
    if (ToolWear::use_once(_l.hero.tool_wear(), _tool_item) > 0) {
        _l.hero.refresh_belt();
        return;
    }
    _l.hero.notify(std::string(Items::name_of(_tool_item)) + TEXT_BROKE);
    _l.hero.consume(_tool_item);
    if (_l.hero.count_of(_tool_item) <= 0) _tool_item = -1;
}

void Mining::_dig_worms(const BlockCell& cell, int block) {
    const auto is_soil = [](int b) { return b == Vox::GRASS || b == Vox::DIRT || b == Vox::FARMLAND; };
    int worms = 0;
    // A lying log is judged by the block under it and a soil block by itself, so upright logs
    // yield no worms.
    if (Vox::is_log(block) && Vox::log_axis(block) != 0) {
        const BlockCell below{cell.face, cell.i, cell.j, cell.y - 1};
        if (is_soil(_l.world.get_block(below))) worms = int(_rng.randi_range(0, 2));
    } else if (is_soil(block)) {
        worms = _rng.randf() < WORM_CHANCE_SOIL ? 1 : 0;
    }
    if (worms <= 0) return;
    const glm::dvec3 centre = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
    // The planet's centre is the origin, so the normalized centre is the local up and the worms
    // appear 0.4 below the middle of the dug cell.
    const glm::dvec3 at = centre - glm::normalize(centre) * 0.4;
    for (int k = 0; k < worms; ++k) _l.world.drop_at(at, Items::WORM, 1);
    _l.hero.notify(worms == 1 ? std::string(TEXT_WORM) : engine::strf(TEXT_WORMS, worms));
}

void Mining::reset_mining() {
    _mine_key.reset();
    _mine_progress = 0.0;
    _hit_timer = 0.0;
}

double Mining::mine_fraction() const {
    // Covers undiggable blocks, whose need is negative, and keeps zero out of the division; 0.5 s
    // done of 2 s gives 0.25.
    if (_mine_need <= 0.0 || !_mine_key) return 0.0;
    return std::clamp(_mine_progress / _mine_need, 0.0, 1.0);
}

int Mining::held_tool() const {
    const int item = _l.hero.held_item();
    return Items::is_tool_item(item) ? item : -1;
}

int Mining::best_tool_for(int block) const { return Items::dig_tool(block, held_tool()); }

int Mining::tool_left_of(int item) const { return ToolWear::left_of(_l.hero.tool_wear(), item); }

void Mining::pick_block() {
    const ViewTarget& target = _l.hero.target();
    if (!target) return;
    const int slot = _l.hero.belt_slot_of(Vox::log_base(target->id));
    if (slot >= 0) _l.hero.select_slot(slot);
}

void Mining::on_pickup_grabbed() {
    _grab_shake = 1.0;
    _l.fx.pickup_pop(_l.hero.position());
}

// From 1.0 the swing comes to rest after about 0.31 s, just inside the 0.32 s between chops.
void Mining::fall_swing(double delta) { _swing = std::max(0.0, _swing - SWING_FALL * delta); }

bool Mining::_tick(double delta, double period) {
    _hit_timer -= delta;
    if (_hit_timer > 0.0) return false;
    // The overshoot is dropped, so a call fires at most once and slow frames stretch the rhythm:
    // with 0.1 s frames a 0.32 s period fires every 0.4 s.
    _hit_timer = period;
    return true;
}

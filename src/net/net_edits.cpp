// Net: block edits. The server checks, journals and relays every edit a
// client asks for, takes cleared cells and grown trees into its journal;
// a client applies what the server tells it to its World.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "items/items.h"
#include "engine/scene/scene_tree.h"
#include "net/join_stream.h"
#include "net/net.h"
#include "net/server_block_view.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/block_placer.h"
#include "props/net_prop_row.h"
#include "ui/hud.h"
#include "world/prop_footprint.h"
#include "world/world.h"
#include "world/world_blocks.h"

using engine::NetArgs;
using engine::NetInt32s;
using engine::NetValue;

namespace {

// A cell a client may name: on a real face and column, above bedrock.
bool editable_cell(const GridCell& c) { return EditKey::valid(c) && c.y >= 1; }

// A stored row's item, position and cell; nullopt for a row no prop of
// this build could be made of.
std::optional<PropRowFields> stored_fields(const engine::Json& row) {
    if (!row.is_array() || row.size() < size_t(PropRows::SIZE) - 1) return std::nullopt;
    NetPropRow r{};
    for (size_t k = 0; k < r.size() && k < row.size(); ++k) {
        if (!row[k].is_number()) return std::nullopt;
        r[k] = row[k].get<double>();
    }
    return PropRows::read(r);
}

NetArgs block_args(int64_t planet, const GridCell& c, int blk) {
    return {NetValue(planet), NetValue(c.face), NetValue(c.i), NetValue(c.j), NetValue(c.y), NetValue(blk)};
}

}  // namespace

// ---------------------------------------------------------------- server

BlockView& Net::server_blocks() {
    if (_config.make_blocks) {
        if (!_blocks_given) _blocks_given = _config.make_blocks(world.edits);
        return *_blocks_given;
    }
    // The terrain is made from the seed the world file settled on; a seed
    // taken later (a world file read after a first use) makes the view anew.
    if (!_blocks_view || _blocks_view->world_seed() != world_seed)
        _blocks_view = std::make_unique<ServerBlockView>(world_seed, world.edits);
    return *_blocks_view;
}

int Net::_dig_tool(int peer, int block) {
    const int64_t acc = account_of(peer);
    const engine::Json* rec = acc ? world.accounts.find(acc) : nullptr;
    const int held = rec ? DigJudge::fastest_held(*rec, block) : -1;
    if (held < 0 && !Items::required_kind(block).empty()) {
        // A tool made since the last kit (of what the copy holds, or paid from
        // the pool as the kit judge would) goes into the copy now, at its price:
        // a stock client digs with the pick it crafted a moment ago, and a
        // modified one pays for the pick it claims as for any other item.
        for (const int tool : DigJudge::fitting_tools(block))
            if (_kit_debit(peer, tool, 1, true) == 1) {
                _kit_grant(peer, tool, 1);
                return tool;
            }
        return -1;
    }
    // A dig quicker than the copy's best tool allows may be one made with a
    // faster tool crafted since (the jackhammer after the pick): the slowest
    // faster one that lets this dig stand is bought the same way, and only
    // then, so an honest pace never spends the pool.
    const double t = now();
    if (_dig_judge.in_pace(acc, block, held, t)) return held;
    const std::string_view kind = Vox::block_kind(block);
    const double held_speed = held >= 0 ? Items::tool_speed_for(held, kind) : 0.0;
    const std::vector<int> tools = DigJudge::fitting_tools(block);
    for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
        const int tool = *it;
        if (Items::tool_speed_for(tool, kind) <= held_speed || !_dig_judge.in_pace(acc, block, tool, t)) continue;
        if (_kit_debit(peer, tool, 1, true) == 1) {
            _kit_grant(peer, tool, 1);
            return tool;
        }
    }
    return held;
}

bool Net::_prop_takes(int planet, const GridCell& cell) {
    auto rows = world.props.find(planet);
    if (!_join || rows == world.props.end()) return false;
    const glm::dvec3 centre = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
    for (const int64_t id : _join->props_near(planet, centre, PropFootprint::NEAR)) {
        auto it = rows->second.find(id);
        if (it == rows->second.end()) continue;
        const std::optional<PropRowFields> f = stored_fields(it->second.json());
        if (!f) continue;
        if (PropFootprint::takes(f->item, f->cell.value_or(BlockCell{-1, 0, 0, 0}), f->position, cell)) return true;
    }
    return false;
}

void Net::srv_ask_block(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t blk = a[5].as_int(-1);
    const GridCell c{int(std::clamp<int64_t>(a[1].as_int(-1), -1, 99)), int(std::clamp<int64_t>(a[2].as_int(-1), -1, 99999)),
                     int(std::clamp<int64_t>(a[3].as_int(-1), -1, 99999)), int(std::clamp<int64_t>(a[4].as_int(-1), -1, 99999))};
    // Nonsense is ignored before the flood count: it costs nothing to drop.
    if (!_sender_on(from, planet) || !editable_cell(c)) return;
    if (blk != Vox::AIR && !(blk > 0 && blk < Vox::COUNT && Vox::is_placeable(BlockId(blk)))) return;
    if (!_ask_count.allow(from)) {
        // Answered, so that the client's waiting dig or block ends now.
        deny(from, "Слишком много действий сразу");
        return;
    }
    const std::string why = touch_denial(from, int(planet), Geom::block_center(c.face, c.i, c.j, c.y));
    if (!why.empty()) {
        deny(from, why);
        return;
    }
    BlockView& view = server_blocks();
    const uint8_t here = view.block(int(planet), c);
    auto& edits = world.edits[int(planet)];
    // A block set where the journal holds nothing adds a row to it for good;
    // a full quota refuses before anything leaves the bag.
    const bool new_row = !Items::is_air(int(blk)) && !edits.count(c);
    if (new_row && quotas.full(AccountQuotas::Kind::BLOCK, account_of(from))) {
        deny(from, AccountQuotas::refusal(AccountQuotas::Kind::BLOCK));
        return;
    }
    if (Items::is_air(int(blk))) {
        if (Items::is_air(here)) {
            // Nothing stands there by the server's view: nothing is dug and
            // nothing pays; the asker alone hears that the cell is air.
            send(from, "put_block", block_args(planet, c, int(blk)));
            return;
        }
        const std::string slow = _dig_judge.judge(account_of(from), here, _dig_tool(from, here), now());
        if (!slow.empty()) {
            deny(from, slow);
            return;
        }
    } else if (blk == Vox::FARMLAND ? here != Vox::DIRT && here != Vox::GRASS : !block_passable(here)) {
        // A block is set only into a cell a body could stand in; a hoe
        // turns the soil itself.
        deny(from, "Здесь уже блок");
        return;
    } else if (blk != Vox::FARMLAND && Vox::is_solid(BlockId(blk)) && _prop_takes(int(planet), c)) {
        // A stock hand never sets a solid block into a prop's cell (a bed's,
        // a door's upper one): a request for it is refused before the bag pays.
        deny(from, BlockPlacer::TEXT_CELL_TAKEN);
        return;
    } else if (blk == Vox::WATER) {
        // Water is poured out of a full bucket, which comes back empty: the
        // bucket must be in the server's copy of the bag (or paid from the
        // pool), or a modified client would flood ground from nothing.
        if (_kit_debit(from, Items::BUCKET_WATER, 1, true) < 1) {
            deny(from, "Этого нет в сумке");
            return;
        }
        _kit_grant(from, Items::BUCKET, 1);
    } else if (blk != Vox::FARMLAND &&
               _kit_debit(from, Vox::is_log(BlockId(blk)) ? Vox::log_base(BlockId(blk)) : blk, 1, true) < 1) {
        // Every other block comes out of the bag (a turned log as the log in hand).
        deny(from, "Этого нет в сумке");
        return;
    }
    if (new_row) quotas.add(AccountQuotas::Kind::BLOCK, int(planet), int64_t(EditKey(c).bits), account_of(from));
    // Only ground as the world made it pays, and only for what it yields: a
    // cell already dug, or a block the player set there out of its own bag,
    // gives nothing new, else one cell dug over and over (or set and dug)
    // would fill the gain pool.
    const bool fresh_break = Items::is_air(int(blk)) && !edits.count(c) && Items::drop_of(here) != Vox::AIR;
    edits[c] = uint8_t(blk);
    _save.mark_dirty();
    if (fresh_break) add_gain(from, GAIN_PER_BREAK);
    send(0, "put_block", block_args(planet, c, int(blk)));
}

void Net::srv_ask_clear(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const NetInt32s* cells = a[1].int32s();
    if (!_sender_on(from, planet) || !cells || cells->size() % 4 != 0 || cells->size() / 4 > CLEAR_MAX_CELLS) return;
    NetInt32s kept, stays, stays_as;
    size_t fresh = 0, fresh_logs = 0;
    BlockView& view = server_blocks();
    // The asker has cleared its own copy already: a cell refused here is
    // told back as the server has it. Left cleared in that copy alone, the
    // leaves of a crown that decayed while its feller walked on out of reach
    // were air to its walks and a wall to the server, which put the body
    // back at each step through them, for minutes.
    const auto refuse = [&](const GridCell& c, uint8_t here) {
        if (Items::is_air(here)) return;
        stays.insert(stays.end(), {c.face, c.i, c.j, c.y});
        stays_as.push_back(here);
    };
    for (size_t k = 0; k + 4 <= cells->size(); k += 4) {
        const GridCell c{(*cells)[k], (*cells)[k + 1], (*cells)[k + 2], (*cells)[k + 3]};
        if (!editable_cell(c)) continue;
        // A clear is what falls of a tree: a felled trunk, decaying leaves.
        // Any other block comes out only by a judged dig.
        const uint8_t here = view.block(int(planet), c);
        if (!Items::is_tree_block(here)) {
            refuse(c, here);
            continue;
        }
        const glm::dvec3 centre = Geom::block_center(c.face, c.i, c.j, c.y);
        if (!touch_denial(from, int(planet), centre).empty()) {
            refuse(c, here);
            continue;
        }
        auto& edits = world.edits[int(planet)];
        const bool untouched = !edits.count(c);
        fresh += untouched;
        fresh_logs += untouched && Vox::is_log(BlockId(here));
        edits[c] = Vox::AIR;
        kept.insert(kept.end(), {c.face, c.i, c.j, c.y});
    }
    if (!stays.empty())
        send(from, "world_chunk_edits", {NetValue(planet), NetValue(std::move(stays)), NetValue(std::move(stays_as))});
    if (kept.empty()) return;
    _save.mark_dirty();
    const size_t n = kept.size() / 4;
    // As for a single break, only untouched ground pays, and of the logs the
    // client counts only those the server's view held among these cells.
    const int64_t logs = std::min<int64_t>(std::clamp<int64_t>(a[2].as_int(0), 0, 24), int64_t(fresh_logs));
    if (fresh > 0) add_gain(from, 3.0 * double(logs) + 0.5 * double(fresh));
    const NetInt32s zeros(n, 0);
    for (const auto& [id, e] : peers)
        if (id != from) send(id, "world_chunk_edits", {NetValue(planet), NetValue(kept), NetValue(zeros)});
}

void Net::srv_ask_tree(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    const NetInt32s* cells = a[2].int32s();
    const NetInt32s* blocks = a[3].int32s();
    if (!_sender_on(from, planet) || !cells || !blocks) return;
    auto sp = world.saplings.find(int(planet));
    if (sp == world.saplings.end()) return;
    auto it = sp->second.find(id);
    auto grower = sap_grower.find(id);
    if (it == sp->second.end() || grower == sap_grower.end() || grower->second.first != from) return;
    if (blocks->size() > SAPLING_MAX_BLOCKS || cells->size() != blocks->size() * 4) return;
    const SaplingRow s = it->second;
    // The tree grows into the land of whoever holds the sapling's own cell
    // (or free land), never into another player's claim: a sapling planted
    // at a claim's edge would overwrite the neighbour's walls.
    const int64_t home = claims.owner(int(planet), Geom::block_center(s.f, s.i, s.j, s.y), 0, world.ships);
    NetInt32s kept_cells, kept_blocks;
    for (size_t k = 0; k < blocks->size(); ++k) {
        const GridCell c{(*cells)[4 * k], (*cells)[4 * k + 1], (*cells)[4 * k + 2], (*cells)[4 * k + 3]};
        const int blk = (*blocks)[k];
        if (!Items::is_tree_block(blk) || !editable_cell(c) || c.face != s.f) continue;
        if (std::abs(c.i - s.i) > 3 || std::abs(c.j - s.j) > 3 || c.y < s.y || c.y > s.y + 10) continue;
        if (claims.other_owner(int(planet), Geom::block_center(c.face, c.i, c.j, c.y), home, world.ships) != 0) continue;
        world.edits[int(planet)][c] = uint8_t(blk);
        kept_cells.insert(kept_cells.end(), {c.face, c.i, c.j, c.y});
        kept_blocks.push_back(blk);
    }
    sp->second.erase(it);
    sap_grower.erase(grower);
    quotas.remove(AccountQuotas::Kind::SAPLING, int(planet), id);
    _save.mark_dirty();
    send(0, "sapling_gone", {NetValue(planet), NetValue(id)});
    if (!kept_blocks.empty())
        send(0, "world_chunk_edits", {NetValue(planet), NetValue(std::move(kept_cells)), NetValue(std::move(kept_blocks))});
}

// ---------------------------------------------------------------- client

void Net::cli_claim_denied(const NetArgs& a) {
    const std::string text = a[0].as_text();
    if (World* w = client_world()) w->blocks().server_refused_edit();
    if (!tree() || !tree()->current_scene()) return;
    if (auto* hud = dynamic_cast<HUD*>(tree()->current_scene()->find_child("HUD"))) hud->notify(text);
}

void Net::cli_put_block(const NetArgs& a) {
    World* w = client_world();
    if (!w) return;  // the join stream brings the journal later
    const int blk = int(a[5].as_int());
    const int f = int(a[1].as_int()), i = int(a[2].as_int()), j = int(a[3].as_int()), y = int(a[4].as_int());
    if (w->blocks().apply_net_block(int(a[0].as_int()), f, i, j, y, blk) && Items::is_air(blk))
        w->blocks().cave_note(f, i, j, y);
}

void Net::cli_world_chunk_edits(const NetArgs& a) {
    World* w = client_world();
    const NetInt32s* cells = a[1].int32s();
    const NetInt32s* blocks = a[2].int32s();
    if (!w || !cells || !blocks) return;
    const int planet = int(a[0].as_int());
    for (size_t k = 0; k < blocks->size() && 4 * k + 3 < cells->size(); ++k)
        w->blocks().apply_net_block(planet, (*cells)[4 * k], (*cells)[4 * k + 1], (*cells)[4 * k + 2], (*cells)[4 * k + 3],
                           (*blocks)[k]);
}

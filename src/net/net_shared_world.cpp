// Net: the handler table of the shared world, and the client's holding back
// of messages that arrive before its World exists.
#include "engine/scene/scene_tree.h"
#include "net/net.h"
#include "net/net_grave_link.h"
#include "net/net_prop_link.h"
#include "world/world.h"

// Binds message names to Net member functions in two tables, requests to srv_ functions and
// answers to cli_ functions, and hands each table out as a span. The prop and grave links are
// built on first use and owned by Net. While client_world() is null, _defer_until_world queues a
// message's name and arguments in _pending_world. Once there is a World, _flush_pending_world
// finds each name in _answer_by_name and calls its handler.
const Net::HandlerRow Net::WORLD_REQUEST_HANDLERS[] = {
    {"ask_block", &Net::srv_ask_block},
    {"ask_clear", &Net::srv_ask_clear},
    {"ask_tree", &Net::srv_ask_tree},
    {"ask_prop", &Net::srv_ask_prop},
    {"ask_prop_gone", &Net::srv_ask_prop_gone},
    {"ask_prop_state", &Net::srv_ask_prop_state},
    {"ask_safe_touch", &Net::srv_ask_safe_touch},
    {"ask_kit", &Net::srv_ask_kit},
    {"ask_town_kit", &Net::srv_ask_town_kit},
    {"ask_plant", &Net::srv_ask_plant},
    {"z1_ask_wild_potato", &Net::srv_ask_wild_potato},
    {"ask_plant_gone", &Net::srv_ask_plant_gone},
    {"ask_sapling", &Net::srv_ask_sapling},
    {"ask_sapling_gone", &Net::srv_ask_sapling_gone},
    {"ask_drop", &Net::srv_ask_drop},
    {"ask_drop_take", &Net::srv_ask_drop_take},
    {"ask_lamp_put", &Net::srv_ask_lamp_put},
    {"ask_lamp_take", &Net::srv_ask_lamp_take},
    {"ask_chest_open", &Net::srv_ask_chest_open},
    {"ask_chest_put", &Net::srv_ask_chest_put},
    {"ask_chest_take", &Net::srv_ask_chest_take},
    {"ask_pot_cook", &Net::srv_ask_pot_cook},
    {"ask_pot_power", &Net::srv_ask_pot_power},
    {"ask_corpse", &Net::srv_ask_corpse},
    {"ask_corpse_take", &Net::srv_ask_corpse_take},
    {"z2_ask_corpse_open", &Net::srv_ask_corpse_open},
    {"z2_ask_corpse_take_item", &Net::srv_ask_corpse_take_item},
    {"z2_ask_crash", &Net::srv_ask_crash},
    {"z2_ask_crash_done", &Net::srv_ask_crash_done},
};

// The message name and the function name may differ: "z2_corpse_info" is bound to cli_corpse_info.
const Net::HandlerRow Net::WORLD_ANSWER_HANDLERS[] = {
    {"claim_denied", &Net::cli_claim_denied},
    {"put_block", &Net::cli_put_block},
    {"world_chunk_edits", &Net::cli_world_chunk_edits},
    {"put_prop", &Net::cli_put_prop},
    {"take_prop", &Net::cli_take_prop},
    {"put_prop_state", &Net::cli_put_prop_state},
    {"world_chunk_props", &Net::cli_world_chunk_props},
    {"cracked_add", &Net::cli_cracked_add},
    {"cracked_set", &Net::cli_cracked_set},
    {"put_kit", &Net::cli_put_kit},
    {"town_kit_ready", &Net::cli_town_kit_ready},
    {"chest_state", &Net::cli_chest_state},
    {"chest_taken", &Net::cli_chest_taken},
    {"pot_cook", &Net::cli_pot_cook},
    {"chest_spill", &Net::cli_chest_spill},
    {"put_plant", &Net::cli_put_plant},
    {"take_plant", &Net::cli_take_plant},
    {"put_sapling", &Net::cli_put_sapling},
    {"sapling_gone", &Net::cli_sapling_gone},
    {"sapling_grow", &Net::cli_sapling_grow},
    {"put_drop", &Net::cli_put_drop},
    {"drop_gone", &Net::cli_drop_gone},
    {"drop_taken", &Net::cli_drop_taken},
    {"put_lamp", &Net::cli_put_lamp},
    {"lamp_gone", &Net::cli_lamp_gone},
    {"lamp_taken", &Net::cli_lamp_taken},
    {"put_corpse", &Net::cli_put_corpse},
    {"corpse_gone", &Net::cli_corpse_gone},
    {"corpse_loot", &Net::cli_corpse_loot},
    {"z2_corpse_info", &Net::cli_corpse_info},
    {"z2_corpse_items", &Net::cli_corpse_items},
    {"z2_corpse_got", &Net::cli_corpse_got},
    {"z2_crash", &Net::cli_crash},
    {"z2_crash_done", &Net::cli_crash_done},
};

// The span takes its length from the array, so a new row needs no count changed, and it stays
// valid because the table is static.
std::span<const Net::HandlerRow> Net::world_requests() { return WORLD_REQUEST_HANDLERS; }
std::span<const Net::HandlerRow> Net::world_answers() { return WORLD_ANSWER_HANDLERS; }

// Later calls return the same object; Net keeps ownership, so a caller must not delete it.
PropNet* Net::prop_link() {
    if (!_prop_link) _prop_link = std::make_unique<NetPropLink>(*this);
    return _prop_link.get();
}

GraveNet* Net::grave_link() {
    if (!_grave_link) _grave_link = std::make_unique<NetGraveLink>(*this);
    return _grave_link.get();
}

// Null both when there is no world node and when that node is not a World.
World* Net::client_world() const { return dynamic_cast<World*>(world_node()); }

// True tells the caller to stop: there is no World to act on yet.
bool Net::_defer_until_world(std::string_view method, const engine::NetArgs& args) {
    if (client_world()) return false;
    // At PENDING_MAX the earliest messages stay and the new one is dropped, still with true
    // returned. The name is copied because a string_view does not own its text.
    if (_pending_world.size() < PENDING_MAX) _pending_world.emplace_back(std::string(method), args);
    return true;
}

void Net::_flush_pending_world() {
    if (_pending_world.empty() || !client_world()) return;
    std::vector<std::pair<std::string, engine::NetArgs>> held;
    // Emptying the member first lets a replayed handler defer again without growing the vector
    // being looped over. Messages run in arrival order.
    held.swap(_pending_world);
    for (const auto& [name, args] : held) {
        auto it = _answer_by_name.find(name);
        // A name without a handler is skipped and does not return to the queue.
        if (it != _answer_by_name.end()) (this->*(it->second))(args);
    }
}

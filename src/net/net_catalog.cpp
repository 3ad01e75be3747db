#include "net/net_catalog.h"

#include "engine/core/log.h"

namespace {

using Dir = NetCatalog::Dir;
using engine::TransferMode;
constexpr Dir C = Dir::ToServer;
constexpr Dir S = Dir::ToClient;
constexpr TransferMode REL = TransferMode::Reliable;
constexpr TransferMode ORD = TransferMode::UnreliableOrdered;
constexpr TransferMode UNR = TransferMode::Unreliable;
constexpr bool LIMIT = true;
constexpr bool DEFER = true;
constexpr std::string_view N = NetCatalog::NET;
constexpr std::string_view K = NetCatalog::SKIN_NET;
constexpr std::string_view H = NetCatalog::HOUSE_NET;

// clang-format off
constexpr NetCatalog::Row ROWS[] = {
    // Login and roster
    {N, "z1_version",        C, REL, 0, false, false, "i"},                  // proto
    {N, "hello",             C, REL, 0, false, false, "t i t"},              // who, acc, key
    {N, "welcome",           S, REL, 0, false, false, "i d i t b=1"},        // seed_value, others, acc, key, known
    {N, "peer_here",         S, REL, 0, false, false, "i t"},                // id, who
    {N, "peer_gone",         S, REL, 0, false, false, "i"},                  // id
    {N, "rejected",          S, REL, 0, false, false, "t"},                  // msg
    {N, "server_wiped",      S, REL, 0, false, false, ""},
    {N, "claim_denied",      S, REL, 0, false, false, "t"},                  // msg
    {N, "ask_town_kit",      C, REL, 0, LIMIT, false, "i"},                  // bed
    {N, "town_kit_ready",    S, REL, 0, false, false, "i"},                  // bed
    // Player state
    {N, "push",              C, ORD, 0, false, false, "v v v i i i=0"},      // pos, fwd, up, act, item, planet
    {N, "sync",              S, ORD, 0, false, false, "d"},                  // batch peer -> row
    {N, "z3_put_back",       S, REL, 0, false, false, "i v"},                // planet, pos
    // Blocks
    // ask_block counts itself: a cell out of range is ignored before the count.
    {N, "ask_block",         C, REL, 0, false, false, "i i i i i i"},        // planet, f, i, j, y, blk
    {N, "put_block",         S, REL, 0, false, false, "i i i i i i"},
    {N, "world_chunk_edits", S, REL, 0, false, DEFER, "i n n"},              // planet, cells, blocks
    // A batch of cells walks the claims once a cell: counted like an edit.
    {N, "ask_clear",         C, REL, 0, LIMIT, false, "i n i"},              // planet, cells, logs
    {N, "ask_tree",          C, REL, 0, LIMIT, false, "i i n n"},            // planet, id, cells, blocks
    // Props and containers
    {N, "ask_prop",          C, REL, 0, LIMIT, false, "i i a"},              // planet, id, row
    {N, "put_prop",          S, REL, 0, false, false, "i i a"},
    {N, "ask_prop_gone",     C, REL, 0, false, false, "i i"},
    {N, "take_prop",         S, REL, 0, false, false, "i i"},
    {N, "ask_prop_state",    C, REL, 0, false, false, "i i t i"},            // planet, id, key, value
    {N, "put_prop_state",    S, REL, 0, false, DEFER, "i i t i"},
    {N, "world_chunk_props", S, REL, 0, false, DEFER, "i a a"},              // planet, ids, rows
    {N, "ask_safe_touch",    C, REL, 0, false, false, "i i"},
    {N, "cracked_add",       S, REL, 0, false, false, "i t"},                // owner, who
    {N, "cracked_set",       S, REL, 0, false, false, "a"},                  // list
    {N, "ask_chest_open",    C, REL, 0, false, false, "i i"},
    {N, "ask_chest_put",     C, REL, 0, false, false, "i i i i"},            // planet, id, item, n
    {N, "ask_chest_take",    C, REL, 0, false, false, "i i i i"},
    {N, "chest_state",       S, REL, 0, false, false, "i i d"},              // planet, id, contents
    {N, "chest_taken",       S, REL, 0, false, false, "i i i i"},
    {N, "chest_spill",       S, REL, 0, false, false, "i i d"},
    {N, "ask_pot_cook",      C, REL, 0, false, false, "i i"},
    {N, "ask_pot_power",     C, REL, 0, false, false, "i i b"},
    {N, "pot_cook",          S, REL, 0, false, false, "i i r i r"},          // planet, id, left, out, total
    // Kit
    {N, "ask_kit",           C, REL, 0, false, false, "d"},
    {N, "put_kit",           S, REL, 0, false, false, "d"},
    // Plants and saplings
    {N, "ask_plant",         C, REL, 0, false, false, "i i v v v"},          // planet, id, pos, bx, by
    {N, "z1_ask_wild_potato",C, REL, 0, LIMIT, false, "i i v v v"},
    {N, "ask_plant_gone",    C, REL, 0, false, false, "i i"},
    {N, "put_plant",         S, REL, 0, false, DEFER, "i i v v v r"},        // ..., left
    {N, "take_plant",        S, REL, 0, false, DEFER, "i i"},
    {N, "ask_sapling",       C, REL, 0, LIMIT, false, "i i i i i i"},        // planet, id, f, i, j, y
    {N, "ask_sapling_gone",  C, REL, 0, false, false, "i i"},
    {N, "put_sapling",       S, REL, 0, false, DEFER, "i i i i i i"},
    {N, "sapling_gone",      S, REL, 0, false, DEFER, "i i"},
    {N, "sapling_grow",      S, REL, 0, false, false, "i i"},
    // Administration and pager
    {N, "ask_contacts",      C, REL, 0, false, false, ""},
    {N, "contacts_list",     S, REL, 0, false, false, "a"},
    {N, "ask_mail",          C, REL, 0, false, false, "i"},                  // with_acc
    {N, "mail_thread",       S, REL, 0, false, false, "i a"},                // with_acc, box
    {N, "ask_mail_send",     C, REL, 0, LIMIT, false, "i t"},                // to_acc, text
    {N, "mail_in",           S, REL, 0, false, false, "i t a"},              // from_acc, from_nick, row
    // Voice
    {N, "voice_up",          C, ORD, 2, false, false, "y"},
    {N, "voice_down",        S, ORD, 2, false, false, "i y"},                // peer, data
    // Drops and lamps
    {N, "ask_drop",          C, REL, 0, false, false, "i i i i v"},          // planet, id, item, count, pos
    {N, "ask_drop_take",     C, REL, 0, false, false, "i i"},
    {N, "put_drop",          S, REL, 0, false, DEFER, "i i i i v"},
    {N, "drop_gone",         S, REL, 0, false, false, "i i"},
    {N, "drop_taken",        S, REL, 0, false, false, "i i i i"},
    {N, "ask_lamp_put",      C, REL, 0, false, false, "i i v"},
    {N, "ask_lamp_take",     C, REL, 0, false, false, "i i"},
    {N, "put_lamp",          S, REL, 0, false, DEFER, "i i v"},
    {N, "lamp_gone",         S, REL, 0, false, false, "i i"},
    {N, "lamp_taken",        S, REL, 0, false, false, "i i v"},
    // Crash pods and graves
    {N, "z2_ask_crash",      C, REL, 0, false, false, "i v i t"},            // planet, spot, seed_v, variant
    {N, "z2_crash",          S, REL, 0, false, DEFER, "i i v i t r"},        // ..., age
    {N, "z2_ask_crash_done", C, REL, 0, false, false, "i i"},
    {N, "z2_crash_done",     S, REL, 0, false, false, "i i i"},              // planet, id, by
    {N, "ask_corpse",        C, REL, 0, false, false, "i i v v v d"},        // planet, id, pos, bx, by, loot
    {N, "ask_corpse_take",   C, REL, 0, false, false, "i i"},
    {N, "put_corpse",        S, REL, 0, false, DEFER, "i i v v v"},
    {N, "corpse_gone",       S, REL, 0, false, false, "i i"},
    {N, "corpse_loot",       S, REL, 0, false, false, "i i d"},
    {N, "z2_corpse_info",    S, REL, 0, false, DEFER, "i i t i r"},          // planet, id, nick, acc, ago
    {N, "z2_ask_corpse_open",C, REL, 0, false, false, "i i"},
    {N, "z2_corpse_items",   S, REL, 0, false, false, "i i d"},
    {N, "z2_ask_corpse_take_item", C, REL, 0, false, false, "i i i i"},     // planet, id, item, n
    {N, "z2_corpse_got",     S, REL, 0, false, false, "i i i i"},
    // Mobs and combat
    {N, "ask_mob_claim",     C, REL, 0, false, false, "i i i v i"},          // planet, id, kind, pos, hp
    {N, "ask_mob_free",      C, REL, 0, false, false, "i i"},
    {N, "ask_mob_hit",       C, REL, 0, false, false, "i i i"},              // planet, id, dmg
    {N, "ask_mob_attack",    C, REL, 0, false, false, "i r v=0 i=0"},        // target, dmg, from, fx
    {N, "ask_pvp",           C, REL, 0, false, false, "i r"},                // target, dmg
    {N, "pvp_hurt",          S, REL, 0, false, false, "r t v=0"},            // dmg, who, from
    {N, "mob_hurt",          S, REL, 0, false, false, "r v=0 i=0"},          // dmg, from, fx
    {N, "put_mob",           S, REL, 0, false, false, "i i i v i"},          // planet, id, kind, pos, owner_id
    {N, "mob_owner",         S, REL, 0, false, false, "i i i"},
    {N, "mob_gone",          S, REL, 0, false, false, "i i"},
    {N, "mob_knock",         S, REL, 0, false, false, "i i v"},
    {N, "mob_loot",          S, REL, 0, false, false, "i i"},
    {N, "push_mob",          C, ORD, 0, false, false, "d"},
    {N, "mob_sync",          S, ORD, 0, false, false, "d"},
    {N, "ask_shot",          C, UNR, 0, false, false, "i v v i b"},          // planet, from, to, weapon, hit
    {N, "shot_fx",           S, UNR, 0, false, false, "i v v i b"},
    {N, "ask_mob_shot",      C, REL, 0, LIMIT, false, "i i i"},              // planet, id, dmg
    {N, "ask_pvp_shot",      C, REL, 0, LIMIT, false, "i r"},                // target, dmg
    // Clock and weather
    {N, "world_clock",       S, ORD, 0, false, false, "r r i"},              // t, st, day
    {N, "z2_bolt",           S, REL, 0, false, false, "i i v i"},            // planet, id, dir, by
    {N, "z2_ask_bolt_clear", C, REL, 0, LIMIT, false, "i i n"},              // planet, id, cells
    // Planet change and ships
    {N, "ask_world",         C, REL, 0, LIMIT, false, "i"},                  // planet
    {N, "ask_ship_build",    C, REL, 0, LIMIT, false, "i i"},                // planet, pad_id
    {N, "ask_ship_seat",     C, REL, 0, false, false, "i"},                  // sid
    {N, "ship_seat",         S, REL, 0, false, false, "i b"},                // sid, ok
    {N, "push_ship",         C, ORD, 0, false, false, "i i v q i i"},        // sid, planet, pos, q, phase, tgt
    {N, "ask_ship_release",  C, REL, 0, false, false, "i"},
    {N, "put_ship",          S, REL, 0, false, DEFER, "i a"},                // sid, row
    {N, "ship_sync",         S, ORD, 0, false, false, "d"},
    {N, "ship_gone",         S, REL, 0, false, false, "i"},
    {N, "z3_ship_carry",     S, REL, 0, false, DEFER, "i a"},                // sid, row: ride it there
    // Skins
    // A skin goes on to every player: counted, so one client cannot make
    // the server repeat it to all of them without end.
    {K, "ask_skin",          C, REL, 0, LIMIT, false, "i"},                  // code
    {K, "skin_all",          S, REL, 0, false, false, "d"},                  // all
    {K, "skin_of",           S, REL, 0, false, false, "i i"},                // id, code
    // Houses and cats (houses/house_net.h); the driver's pose is not counted:
    // it comes five times a second for every cat the client drives.
    {H, "ask_hello",         C, REL, 0, false, false, "i"},                  // planet
    {H, "ask_house",         C, REL, 0, LIMIT, false, "i i a"},              // planet, cid, cands
    {H, "ask_house_gone",    C, REL, 0, LIMIT, false, "i i"},                // planet, cid
    {H, "ask_mouse_caught",  C, REL, 0, LIMIT, false, "i i"},                // planet, cid
    {H, "ask_burrow_gone",   C, REL, 0, LIMIT, false, "i i i"},              // planet, cid, idx
    {H, "ask_cat_spawn",     C, REL, 0, LIMIT, false, "i i v i"},            // planet, cid, pos, coat
    {H, "cat_pos",           C, ORD, 0, false, false, "i i v v i"},          // planet, id, pos, fwd, st
    {H, "ask_cat_feed",      C, REL, 0, LIMIT, false, "i i i v v"},          // planet, id, cid, home, rest
    {H, "ask_cat_home",      C, REL, 0, LIMIT, false, "i i i v v"},          // planet, id, cid, home, rest
    {H, "ask_cat_pet",       C, REL, 0, LIMIT, false, "i i"},                // planet, id
    {H, "house_state",       S, REL, 0, false, false, "i i d"},              // planet, cid, st
    {H, "house_theft",       S, REL, 0, false, false, "i i i"},              // planet, cid, item
    {H, "house_cleared",     S, REL, 0, false, false, "i i i"},              // planet, cid, back
    {H, "cat_info",          S, REL, 0, false, false, "i i d"},              // planet, id, info
    {H, "cat_seen",          S, ORD, 0, false, false, "i i v v i"},          // planet, id, pos, fwd, st
    {H, "cat_fed",           S, REL, 0, false, false, "i i b t"},            // planet, id, ok, why
    {H, "cat_petted",        S, REL, 0, false, false, "i i i"},              // planet, id, by
};
// clang-format on
static_assert(std::size(ROWS) == NetCatalog::NET_MESSAGES + NetCatalog::SKIN_MESSAGES + NetCatalog::HOUSE_MESSAGES,
              "111 messages on Net, 3 on SkinNet and 17 on HouseNet");

engine::NetKind kind_of(char c, bool& ok) {
    using engine::NetKind;
    switch (c) {
        case 'i': return NetKind::Int;
        case 'r': return NetKind::Real;
        case 'b': return NetKind::Bool;
        case 't': return NetKind::Text;
        case 'v': return NetKind::Vector;
        case 'q': return NetKind::Quat;
        case 'a': return NetKind::Array;
        case 'd': return NetKind::Dict;
        case 'y': return NetKind::Bytes;
        case 'n': return NetKind::Int32s;
        default: ok = false; return NetKind::Nil;
    }
}

}  // namespace

const NetCatalog::Row* NetCatalog::rows() { return ROWS; }

size_t NetCatalog::size() { return std::size(ROWS); }

const NetCatalog::Row* NetCatalog::find(std::string_view path, std::string_view name) {
    for (const Row& r : ROWS)
        if (r.path == path && r.name == name) return &r;
    return nullptr;
}

engine::RemoteMethod NetCatalog::method_of(const Row& row) {
    engine::RemoteMethod m;
    m.path = std::string(row.path);
    m.name = std::string(row.name);
    m.authority = row.dir == Dir::ToClient ? engine::RpcAuthority::ServerOnly : engine::RpcAuthority::AnyPeer;
    m.mode = row.mode;
    m.channel = row.channel;
    std::string_view sig = row.args;
    while (!sig.empty()) {
        const size_t sp = sig.find(' ');
        const std::string_view tok = sig.substr(0, sp);
        sig = sp == std::string_view::npos ? std::string_view() : sig.substr(sp + 1);
        if (tok.empty()) continue;
        bool ok = true;
        engine::RpcArg arg{kind_of(tok[0], ok), {}};
        if (tok.size() > 2 && tok[1] == '=') {
            switch (arg.kind) {
                case engine::NetKind::Int: arg.fallback = engine::NetValue(int64_t(tok[2] - '0')); break;
                case engine::NetKind::Bool: arg.fallback = engine::NetValue(tok[2] == '1'); break;
                case engine::NetKind::Vector: arg.fallback = engine::NetValue(glm::vec3(0.0f)); break;
                default: ok = false;
            }
        }
        if (!ok) engine::log_error(engine::strf("[net] bad signature of %.*s", int(row.name.size()), row.name.data()));
        m.args.push_back(std::move(arg));
    }
    return m;
}

bool NetCatalog::declare_all(engine::RemoteCalls& calls) {
    bool ok = true;
    for (const Row& r : ROWS) ok = calls.declare(method_of(r)) && ok;
    return ok;
}

#pragma once
// The server's own copy of a player's bag, kept in the account's stored kit
// so that a login sends back exactly what the server believes the player
// holds. Every item the player gives to the world (a put into a container, a
// drop, a grave, a placed prop or lamp) comes out of it; every item the world
// gives back (a take, a picked-up drop, a grave's loot, a dismantled prop)
// goes into it. What the copy lacks was made since the last accepted kit
// (crafted of what it holds, mined, cooked): a craft by the recipe table out
// of the copy's own items first, then the gain pool and the time allowance
// the kit judge would grant; else it is refused. Pure functions on the
// account record; the Net node calls them.
#include <cstdint>

#include "engine/files/json_file.h"

class KitLedger {
public:
    // Crafts one debit may assume the player made since its last kit.
    static constexpr int CRAFTS_MAX = 256;
    // How much of a debit was accepted: `count` items, `from_bag` of them out
    // of the kit copy, `crafted` made of inputs the copy held (which it no
    // longer holds), the rest paid from the pool.
    struct Debit {
        int64_t count = 0;
        int64_t from_bag = 0;
        int64_t crafted = 0;
        double paid = 0.0;
    };

    // What the copy holds of an item (0 without a kit).
    static int64_t held(const engine::Json& account, int64_t item);
    // Takes up to n of an item out of the copy at Unix time `now`. With
    // `whole`, either all n are accepted or none (nothing changes); else as
    // many as the bag and the pool cover.
    static Debit debit(engine::Json& account, int64_t item, int64_t n, double now, bool whole);
    // Puts n of an item into the copy (a kit is made when there is none).
    static void grant(engine::Json& account, int64_t item, int64_t n);
    // What the pool and the allowance since the last accepted kit could
    // still pay at Unix time `now`.
    static double credit(const engine::Json& account, double now);
    // Seconds since the account's last accepted kit at Unix time `now`.
    static double since_kit(const engine::Json& account, double now);
    // A finite number an account record keeps under `key`, else `fallback`.
    static double number_in(const engine::Json& account, const char* key, double fallback);
};

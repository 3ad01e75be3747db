#pragma once
// The tools a player of a stock client digs with, put into the server's copy
// of a peer's bag: the server lets a cell of the ground out only with a tool
// of its kind, at the pace that tool allows.
#include "world/item_ids.h"
#include "net/kit_ledger.h"
#include "net/net.h"

inline void hand_dig_tools(Net& srv, int peer) {
    engine::Json* rec = srv.world.accounts.find(srv.peers.at(peer).acc);
    if (!rec) return;
    for (const ItemId tool : {ItemIds::PLASMA_CUTTER, ItemIds::SHOVEL_IRON}) KitLedger::grant(*rec, tool, 1);
}

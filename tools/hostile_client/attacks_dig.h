#pragma once
// The attacks on digging and building: claims about what stands at a cell,
// what is in the hand and how fast the hand is, judged by the server against
// its own view of the blocks. A hostile client can make that view itself:
// the terrain comes from the world seed the server hands every player.
#include <vector>

#include "hostile_attacks.h"
#include "planet/block_cell.h"

// Digs the cells one by one as a stock client's player does: a dig the
// server finds too quick for the tool is asked again a moment later.
// Returns how many it took.
int dig_paced(HostileRig& rig, HostilePeer& p, const std::vector<BlockCell>& cells);

AttackResult dig_sky(HostileScene& s, const AttackOptions&);
AttackResult dig_fast(HostileScene& s, const AttackOptions&);
AttackResult place_from_nothing(HostileScene& s, const AttackOptions&);
AttackResult dig_without_pick(HostileScene& s, const AttackOptions&);
AttackResult clear_false_logs(HostileScene& s, const AttackOptions&);

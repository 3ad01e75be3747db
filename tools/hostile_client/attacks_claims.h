#pragma once
// The hostile client's attacks on claims, houses and what the server keeps
// per account: a safe set beside a neighbour's claim, a house report about
// a chest the sender may not open, saplings without count and a crash pod
// of the sender's own seed.
#include <span>

#include "hostile_attacks.h"

std::span<const Attack> claim_attacks();

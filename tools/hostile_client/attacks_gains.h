#pragma once
// The attacks on what a player earns and what it strikes with: made-up mobs
// killed for their gain, kits sent back to back for the free allowance, and
// shots without a gun or a place. Each uses fresh accounts of its own, so
// the scene's attacker keeps its bag for the attacks after.
#include "hostile_attacks.h"

AttackResult made_up_kills(HostileScene& s, const AttackOptions&);
AttackResult kit_allowance(HostileScene& s, const AttackOptions&);
AttackResult silent_sniper(HostileScene& s, const AttackOptions&);
AttackResult gunless_shot(HostileScene& s, const AttackOptions&);

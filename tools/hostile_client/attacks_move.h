#pragma once
// The attacks on the server's record of where players stand: a body taken
// through the ground, a fresh login's first word, a planet asked for.
#include "hostile_attacks.h"

AttackResult down_is_free(HostileScene& s, const AttackOptions&);
AttackResult through_rock(HostileScene& s, const AttackOptions&);
AttackResult fresh_anywhere(HostileScene& s, const AttackOptions&);
AttackResult planet_on_request(HostileScene& s, const AttackOptions&);

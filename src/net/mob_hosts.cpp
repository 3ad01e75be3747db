#include "net/mob_hosts.h"

#include "sky/planet_table.h"

namespace {

// The mob kinds of the wire (the creatures' own numbering): 2..13 are the
// aliens, the rest (chicken, zombie, wolf, the guard robots) live anywhere.
constexpr int KIND_MAX = 17;
constexpr int ALIEN_FIRST = 2;
constexpr int ALIEN_LAST = 13;

}  // namespace

bool MobHosts::hosts(int planet, int kind) {
    if (planet < 0 || planet >= PlanetTable::COUNT || kind < 0 || kind > KIND_MAX) return false;
    if (kind < ALIEN_FIRST || kind > ALIEN_LAST) return true;
    const PlanetRow& row = PlanetTable::PLANETS[size_t(planet)];
    return row.fauna.has_value() && !row.fauna->empty();
}

#pragma once
// What cave life needs of the running game: the sky clock's day the tunnels
// age by, the local hero on this planet, and the key of this world in the
// age file. The game's houses link implements it (app/).
#include <string>

class CaveHero;

struct CaveWorld {
    virtual ~CaveWorld() = default;
    // The sky clock's day + time of day; 0 without one.
    virtual double game_day() const = 0;
    // The local hero on this planet, or null (in a ship, dead, none yet).
    virtual CaveHero* hero() = 0;
    // "slot:<slot>" offline, "net:<default host>" online; empty keeps no age file.
    virtual std::string world_key() const = 0;
};

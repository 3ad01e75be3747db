#pragma once
// A home site just taken, held against the other bots' records as they
// arrive. Bots that leave the town together survey the same ground, and two
// of them may each take a site before the other's record has reached its
// board: they then build one house together and the crew loses one. Such a
// pair is told by the two records alone (each site's middle lies within the
// spacing of the other's home, which no survey that saw the other accepts),
// and the bot whose nickname sorts later gives way, so that the two always
// come to the same answer: never both leave, never both stay. Only a site
// still untouched is given up: the watch ends a minute after the choice or
// at the first block laid, and a site read back from the home file is never
// watched.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/files/json_file.h"
#include "planet/block_cell.h"

class SiteClaim {
public:
    static constexpr double OPEN_FOR = 60.0;
    static constexpr double EVERY = 2.0;

    // A home as a record shows it.
    struct Home {
        std::string name;
        GridCell site{-1, -1, -1, -1};
        glm::dvec3 home{0.0};
        // The middle of the site's ground, the point a survey keeps away from others' homes.
        glm::dvec3 middle{0.0};
    };
    static Home home_of(const std::string& name, const std::string& role, const GridCell& site,
                        const glm::dvec3& home);
    // A record's home: nothing without a name, a known role, a site on the grid and a home.
    static std::optional<Home> from_record(const engine::Json& record);
    // Neither site would have passed a survey that saw the other (the same
    // answer whichever of the two asks).
    static bool clash(const Home& a, const Home& b, double spread);
    // Of two clashing homes, the one whose nickname sorts later gives way.
    static bool gives_way(const Home& me, const Home& other) { return other.name < me.name; }

    // The survey took a site at `now`; `placed`: blocks the bot had laid by then.
    void taken(double now, int placed);
    void close();
    // Whether the others' records are due to be read again: the watch is
    // open (within OPEN_FOR of the choice, no block laid since), no answer
    // is in, and EVERY seconds have passed since the last look.
    bool due(double now, int placed);
    // The look: the first of the others' homes this one clashes with and gives way to.
    void look(const Home& me, const std::vector<engine::Json>& others, double spread);
    // The nickname given way to; empty while there is none.
    const std::string& yield_to() const { return _yield; }

private:
    bool _open = false;
    double _since = 0.0;
    double _looked = -1.0e18;
    int _placed = 0;
    std::string _yield;
};

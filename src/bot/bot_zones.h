#pragma once
// BotZones: the protected ground of every bot's house and shelters, its own
// and, online, those the other bots on the same server and planet publish.
// No digging, felling, quarrying or sand work touches a protected cell.
#include <string>
#include <vector>

#include "planet/block_cell.h"

class Bot;

class BotZones {
public:
    struct Zone {
        int face = -1, i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    };
    // The box the ground of a plan of this role at this site covers, with a
    // margin of one cell all round.
    static Zone zone_of(const std::string& role, const GridCell& site);
    // Whether `c` lies in a protected zone. The zones are gathered afresh
    // every few seconds: this bot's own site (none when off the grid) and
    // shelters, and online the houses of the other bots on the board.
    bool protects(Bot& bot, const GridCell& site, const std::vector<GridCell>& shelters, const GridCell& c) const;
    // The same, leaving out the zone of this bot's own site: its own ground
    // is its own to dig when it is shut in there.
    bool protects_others(Bot& bot, const GridCell& site, const std::vector<GridCell>& shelters,
                         const GridCell& c) const;
    // The next question gathers the zones afresh.
    void expire() { _zones_t = -100.0; }

private:
    mutable std::vector<Zone> _zones;
    mutable double _zones_t = -100.0;
    // The own site's zone leads the list when there is one.
    mutable bool _own_first = false;
    void _gather(Bot& bot, const GridCell& site, const std::vector<GridCell>& shelters) const;
    bool _inside(const GridCell& c, size_t from) const;
};

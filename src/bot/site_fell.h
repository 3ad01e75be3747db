#pragma once
// SiteFell: a home site in among a wood's trees, whose trunks are felled as
// part of its earthwork. In a dense wood every footprint holds a trunk, and
// a generated tree's crown alone is some sixty leaves: counted cell by cell
// against the earthwork's cut, one tree fills it. A trunk cut at its foot
// falls whole and the leaves no log holds then go by themselves, so what the
// bot really cuts by hand is one foot a tree and the leaves of trees beside
// the site. Those are what a site is judged by here, and the trunks' feet
// lead the dig so that the crowns are gone before the bot reaches them.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "bot/bot_house.h"

class SiteFell {
public:
    // Trunks felled for one site: beyond this the site is a clearing's work.
    // A foot is a few blows and its logs go into the walls, so a footprint
    // among trunks four columns apart still passes.
    static constexpr int MAX_TREES = 16;
    // Cells cut by hand: the feet, logs no foot brings down, and the leaves
    // a log left standing keeps.
    static constexpr int LOOSE_LIMIT = 90;
    // Leaves kept by trees left standing: high in the walls' way, a bot on
    // the bare floor gave them up, and the walls then counted them laid.
    static constexpr int KEPT_LIMIT = 8;
    // Every log and leaf cell of the footprint, as the earthwork counts them.
    static constexpr int CUT_CAP = 480;

    struct Cut {
        int trees = 0;  // trunks felled
        int loose = 0;  // cells cut by hand
        int kept = 0;   // leaves of the cut a standing log keeps
    };
    // What an earthwork's cut fells and cuts by hand on a floor at layer
    // `floor`, read before any of it is cut.
    static Cut count(const BotHouse::BlockReader& read, const SiteEarth& earth, int floor);
    // The trunks a planned earthwork fells: the feet leading its dig.
    static int felled(const BotHouse::BlockReader& read, const SiteEarth& earth);
    // The site's earthwork with its trees felled: none when the ground under
    // the floor is not firm, the cut holds no tree, or more than the limits
    // above. The feet of its trunks, and of those beside it whose crowns
    // hang in, lead its dig.
    static std::optional<SiteEarth> plan(const BotHouse::BlockReader& read, const BotHouse::TouchTest& may_touch,
                                         const SiteBlueprint& plan, const GridCell& site,
                                         const std::vector<glm::dvec3>& avoid, double spread, int relax);

private:
    struct Woods {
        std::vector<GridCell> feet;  // trunks felled, in the cut or beside it
        std::vector<GridCell> kept;  // the cut's leaves nearer a log left standing
    };
    // A standing trunk beside the cut is felled only where `may_touch` lets
    // its foot be dug.
    static Woods _woods(const BotHouse::BlockReader& read, const SiteEarth& earth, int floor,
                        const BotHouse::TouchTest& may_touch = {});
    static Cut _cut(const BotHouse::BlockReader& read, const SiteEarth& earth, const Woods& woods);
    // No water or leaves between the floor and the first solid block below.
    static bool _firm_under_floor(const BotHouse::BlockReader& read, const SiteBlueprint& plan,
                                  const GridCell& site);
    static bool _foot(const BotHouse::BlockReader& read, const GridCell& c);
    // The logs of the trunk standing on `foot`, bottom first.
    static std::vector<GridCell> _trunk(const BotHouse::BlockReader& read, const GridCell& foot);
};

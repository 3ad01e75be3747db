#pragma once
// The houses bots build, block by block and prop by prop: the two-storey
// house of each role's style and the small shelter builders put up at the
// town's edge. Pure tables and functions, no state. A plan is drawn in
// site-local offsets (a along the face's i, b along j, h along the layers;
// h 0 is the floor layer, the front wall is b 0) and placed on a site cell
// by world_plan. The order of a plan's block list is the order bots build it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bot/bot_house.h"
#include "world/item_ids.h"
#include "planet/block_cell.h"

struct PlanOffset {
    int a = 0, b = 0, h = 0;
    friend bool operator==(const PlanOffset&, const PlanOffset&) = default;
};

struct BlueprintBlock {
    PlanOffset at;
    int block = 0;
    int phase = 1;
};

struct BlueprintProp {
    ItemId item = -1;
    PlanOffset at;
    std::optional<PlanOffset> stand;
    std::string tag;
    bool late = false;
    std::optional<PlanOffset> mount;
};

struct HouseBlueprint {
    std::string role;
    int w = 0, d = 0, height = 0;
    std::optional<PlanOffset> door;
    std::vector<BlueprintBlock> blocks;
    std::vector<BlueprintProp> props;
    std::vector<PlanOffset> till;
    std::vector<PlanOffset> extra;
    bool yard = false;
    bool big = false;
    std::optional<PlanOffset> pad;
};

struct PlanBlock {
    GridCell cell;
    int block = 0;
    int phase = 1;
};

struct PlanProp {
    ItemId item = -1;
    GridCell cell;
    GridCell stand{-1, -1, -1, -1};
    std::string tag;
    bool late = false;
    std::optional<GridCell> mount;
};

struct HousePlan {
    std::string role;
    GridCell site{-1, -1, -1, -1};
    int w = 0, d = 0;
    std::vector<PlanBlock> blocks;
    std::vector<PlanProp> props;
    std::vector<GridCell> till;
    bool yard = false;
    bool big = false;
    std::optional<GridCell> pad;
    GridCell door_out{-1, -1, -1, -1};
    // The site's earthworks: cells to cut before building.
    std::vector<GridCell> dig;
};

class BotPlans {
public:
    static constexpr GridCell NO_CELL{-1, -1, -1, -1};
    static constexpr int BIG_W = 11;
    static constexpr int BIG_D = 9;
    static constexpr int DOOR_A = 3;
    static constexpr int PART_A = 6;
    static constexpr int PART_B = 4;
    // The big house's ceiling layer; a gable roof rises from the layer above.
    static constexpr int BIG_H_CEILING = 5;
    static constexpr std::pair<int, int> WIN_COLS[] = {{1, 0}, {2, 0}, {8, 0}, {9, 0}, {4, 8}, {5, 8}};
    static constexpr PlanOffset STAIRS[] = {{1, 4, 1}, {2, 4, 2}, {3, 4, 3}, {4, 4, 4}};
    static constexpr std::pair<int, int> HATCH[] = {{1, 4}, {2, 4}, {3, 4}, {4, 4}};
    // The roof layer of each row b, and the order the rows are laid (eaves first, ridge last).
    static constexpr int GABLE[] = {6, 6, 7, 7, 8, 7, 7, 6, 6};
    static constexpr int GABLE_ORDER[] = {0, 8, 1, 7, 2, 6, 3, 5, 4};
    static constexpr PlanOffset YARD_TABLE{-2, 1, 0};
    static constexpr PlanOffset YARD_FURNACE{-2, 3, 0};

    struct Style {
        std::string_view role;
        int wall = 0;
        int corner = -1;  // -1: the wall block
        bool gable = false;
        int roof = -1;  // the flat roof's block
    };
    static const Style& style(std::string_view role);
    // The Russian title of a role or of the shelter.
    static std::string_view title(std::string_view role);

    static GridCell cell(const GridCell& site, int a, int b, int h) {
        return {site.face, site.i + a, site.j + b, site.y + h};
    }
    static GridCell cell(const GridCell& site, const PlanOffset& o) { return cell(site, o.a, o.b, o.h); }
    // "shelter" gives the shelter; any other text a big house.
    static HouseBlueprint blueprint(std::string_view role);
    static bool is_gable(std::string_view role) { return style(role).gable; }
    // The gable roof's cells next to `o` in its column, one row nearer the
    // eaves (both sides for the ridge); none when `o` is no cell of that roof.
    static std::vector<PlanOffset> roof_outside(const PlanOffset& o);
    static HousePlan world_plan(std::string_view role, const GridCell& site);
    // Columns the house occupies or reserves, each once, in first-seen order.
    static std::vector<std::pair<int, int>> ground_cells(std::string_view role);
    // Columns whose ground must lie exactly one layer below the floor.
    static std::vector<std::pair<int, int>> strict_cells(std::string_view role);
    // What the site check reads of a plan.
    static SiteBlueprint site_blueprint(std::string_view role);
};

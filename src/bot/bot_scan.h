#pragma once
// The bot's searches of the ground around it, as pure functions of a block
// reader so that they run the same in the game, in a test and in a
// benchmark: rows of the tree search, the choice of a trunk and the cell to
// strike it from, and rows of the sand search and where the next one stands. Each search is spread over
// frames by its caller, a few rows a frame.
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "bot/bot_house.h"
#include "planet/block_cell.h"

class BotScan {
public:
    using BlockReader = BotHouse::BlockReader;
    static constexpr int TREE_ROWS = 4;
    static constexpr int PICK_MAX = 12;
    static constexpr int SAND_R = 40;
    static constexpr int SAND_ROWS = 3;
    // The layers a tree look reads about its base: a trunk lower or higher
    // than these is not seen from there.
    static constexpr int TREE_DOWN = 10;
    static constexpr int TREE_UP = 11;

    // Trunk bases in the rows di = row .. row + n - 1 of a disc of radius r
    // about base: the lowest log of a column from base - 10 to base + 11,
    // standing on a solid block that is neither log nor leaves. `keep` has
    // the last word (given-up trunks, the bot's own house, the tree test).
    static void tree_rows(const BlockReader& read, const GridCell& base, int r, int row, int n,
                          const std::function<bool(const GridCell&)>& keep, std::vector<GridCell>& out);
    // Going up from a base, the first block that is not a log within 11
    // layers is leaves, or air 3 or more layers up; 11 logs pass too.
    static bool is_tree(const BlockReader& read, const GridCell& base);

    struct Pick {
        GridCell trunk;
        GridCell stand;
    };
    // Of the trunks, nearest `me` first and at most 12: the first with a cell
    // within two columns from which the trunk can be struck (the nearest such
    // cell to `me`). `free_stand` says where a body may stand; `skip` marks
    // trunks given up on the way (their cells are appended).
    static std::optional<Pick> pick_tree(const BlockReader& read, std::vector<GridCell> trunks, const glm::dvec3& me,
                                         double eye_h, double reach,
                                         const std::function<bool(const GridCell&)>& free_stand,
                                         std::vector<GridCell>* tried = nullptr);

    // Surface sand with air above in the rows di = row .. row + n - 1 of a
    // disc of radius 40: the first block that is not air from base + 8 down
    // to base - 9 of each column, when it is sand.
    static void sand_rows(const BlockReader& read, const GridCell& base, int row, int n, std::vector<GridCell>& out);
    // Where the k-th search (from 1) after the last sand found stands, about
    // `centre` (the house): on rings SAND_RING apart, 6, 12 and 18 stands to a
    // ring, spaced so that each search's disc overlaps its neighbours', then
    // round the rings again. A stroll from the last search looked over the
    // ground it had just seen.
    static constexpr double SAND_RING = 50.0;
    static constexpr int SAND_RINGS = 3;
    static glm::dvec3 sand_stand(const glm::dvec3& centre, int k);
};

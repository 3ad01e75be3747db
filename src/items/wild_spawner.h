#pragma once
// The two small spawners that keep a survivor supplied: once a game day, at
// night, a ripe wild potato comes up on grass 15 to 60 m from the hero (at
// most one a day in each region of 500 x 500 columns and never more than
// five in a region); and about every half hour of real time a beach stone is
// laid 20 to 50 m behind the hero's back, one at a time in each region of
// 200 x 200 columns, on sand where it can. Online the server grants wild
// potatoes, and the stone times live in the hero's own file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/scene/node_ref.h"
#include "planet/block_cell.h"

class ItemsPart;
class BeachStone;

// The sky clock as the spawners read it.
struct DayTime {
    double time_of_day = 0.0;  // [0, 1); the night half from 0.5
    int64_t day = 0;
};

class WildSpawner {
public:
    static constexpr int WILD_REGION = 500;
    static constexpr int WILD_MAX = 5;
    static constexpr double WILD_CHECK = 12.0;
    static constexpr int STONE_REGION = 200;
    static constexpr double STONE_PERIOD = 1800.0;
    static constexpr double STONE_CHECK = 4.0;
    static constexpr int SPOT_TRIES = 10;
    static constexpr int STONE_TRIES = 16;

    struct Spot {
        glm::dvec3 pos{0.0};
        glm::dvec3 bx{0.0};
        glm::dvec3 by{0.0};
        BlockCell support{};
    };

    explicit WildSpawner(int64_t seed = 7) : _rng(seed) {}

    // Offline, kept in the save.
    std::map<std::string, int64_t> wild_days;
    std::map<std::string, double> stone_regions;
    // Where the online stone file lives; the user data folder's when empty.
    std::filesystem::path stone_file;

    void update_wild_potato(ItemsPart& part, double delta_seconds);
    void update_stones(ItemsPart& part, double delta_seconds);

    static std::string region_key(int planet, const glm::dvec3& pos, int side);
    std::optional<Spot> wild_spot(ItemsPart& part);
    BeachStone* place_stone_behind(ItemsPart& part, const std::string& key);
    void load_net_stones(double now);
    void save_net_stones() const;
    // A planet change: the stones placed so far are the old planet's.
    void leave_planet() { _stone_nodes.clear(); }

    double wild_left() const { return _wild_left; }
    double stone_left() const { return _stone_left; }
    const std::map<std::string, int64_t>& wild_asked() const { return _wild_asked; }
    bool stone_lies(const std::string& key) const;

private:
    // The first cell that is not air from 12 above the cell down to 20 below.
    static std::optional<int> top_layer(ItemsPart& part, const BlockCell& b);
    static bool column_loaded(ItemsPart& part, const BlockCell& b);
    std::filesystem::path _stone_path() const;

    engine::Rng _rng;
    std::map<std::string, int64_t> _wild_asked;
    double _wild_left = 6.0;
    std::map<std::string, engine::NodeRef> _stone_nodes;
    double _stone_left = 3.0;
    bool _stone_loaded = false;
};

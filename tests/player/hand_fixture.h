#pragma once
// Fakes of what the hands touch: a hero with a bag and a belt of one selected
// item, a planet of cells in a map (air elsewhere) that can refuse writes,
// effects and neighbours that record what they were asked. Cells lie around
// the middle of face 4, where the hero stands on layer 64.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"
#include "player/block_placer.h"
#include "player/fake_strikeable.h"
#include "player/mining.h"

struct FakeHero final : HandHero {
    std::map<int, int> bag;
    int selected = -1;
    ToolWearMap wear;
    ViewTarget aimed;
    glm::dvec3 pos{0.0};
    glm::dvec3 aim{0.0};
    std::vector<std::string> notices;
    std::map<std::string, int> stats;
    bool crafting = false, personal = false;
    std::vector<std::string> stations_touched;
    int belt_refreshes = 0;
    bool saber_swing = false;  // the saber tick's mark, taken by one blow

    int held_item() const override { return selected; }
    int count_of(int item) const override {
        auto it = bag.find(item);
        return it == bag.end() ? 0 : it->second;
    }
    void give(int item, int count) override { bag[item] += count; }
    void consume(int item) override {
        if (--bag[item] <= 0) bag.erase(item);
    }
    void refresh_belt() override { ++belt_refreshes; }
    ToolWearMap& tool_wear() override { return wear; }
    const ViewTarget& target() const override { return aimed; }
    glm::dvec3 position() const override { return pos; }
    glm::dvec3 up() const override { return glm::normalize(pos); }
    glm::dvec3 aim_forward() const override { return aim; }
    void notify(std::string_view text) override { notices.emplace_back(text); }
    void note_stat(std::string_view stat) override { ++stats[std::string(stat)]; }
    bool crafting_open() const override { return crafting; }
    bool personal_open() const override { return personal; }
    void touch_station_by_hit(std::string_view station) override { stations_touched.emplace_back(station); }
    bool take_saber_swing() override { return std::exchange(saber_swing, false); }
    // The interface's answers this fake keeps as they are.
    int bag_count(int item) const override { return count_of(item); }
    int belt_slot_of(int /*item*/) const override { return -1; }
    void select_slot(int /*slot*/) override {}
    bool in_ship() const override { return false; }
    glm::dvec3 eye_position() const override { return position() + up() * 1.6; }
    glm::dvec3 facing() const override { return aim_forward(); }
    glm::dvec3 camera_forward() const override { return aim_forward(); }
    void note_hit(const HandStrikeable& /*target*/) override {}
};

struct FakeWorld final : HandWorld {
    std::map<BlockCell, int> cells;
    bool refuse = false;
    // Online: writes are requests, answered at once with `server_agrees`.
    bool online = false;
    bool server_agrees = true;
    int fell_result = -1;
    std::vector<BlockCell> decay, water, grass;
    std::vector<int> drops;
    std::vector<BlockCell> prop_cells;

    int get_block(const BlockCell& c) const override {
        auto it = cells.find(c);
        return it == cells.end() ? Vox::AIR : it->second;
    }
    bool player_set_block(const BlockCell& c, int blk) override {
        if (refuse) return false;
        cells[c] = blk;
        return true;
    }
    BlockWrite player_write_block(const BlockCell& c, int blk) override {
        if (!player_set_block(c, blk)) return BlockWrite::REFUSED;
        return online ? BlockWrite::SENT : BlockWrite::WRITTEN;
    }
    void await_server_edit(const BlockCell& c, int, std::function<void(bool)> done) override {
        if (!server_agrees) cells.erase(c);
        done(server_agrees);
    }
    void water_disturb(const BlockCell& c) override { water.push_back(c); }
    void grass_disturb(const BlockCell& c, bool) override { grass.push_back(c); }
    int fell_tree(const BlockCell&) override { return fell_result; }
    void queue_leaf_decay(const BlockCell& c) override { decay.push_back(c); }
    void drop_at(const glm::dvec3&, int item, int count) override { drops.insert(drops.end(), count, item); }
    bool prop_occupies(const BlockCell& c, bool) const override {
        return std::find(prop_cells.begin(), prop_cells.end(), c) != prop_cells.end();
    }
    bool untouchable = false;  // a foreign claim everywhere
    std::vector<BlockCell> wires;
    std::vector<glm::dvec3> bodies;
    bool may_touch(const glm::dvec3&) const override { return !untouchable; }
    bool wire_on_face(const BlockCell& c, const glm::dvec3&) const override {
        return std::find(wires.begin(), wires.end(), c) != wires.end();
    }
    bool body_in_cell(const glm::dvec3& centre) const override {
        for (const glm::dvec3& b : bodies)
            if (glm::length(b - centre) < 0.4) return true;
        return false;
    }
    // The interface's answers this fake keeps as they are.
    void collapse_supported_by(const BlockCell& /*cell*/) override {}
    std::string touch_refusal(const glm::dvec3& /*pos*/) const override { return "Здесь чужой участок"; }
};

struct FakeFx final : HandEffects {
    int hits = 0, breaks = 0, bucket_pops = 0;
    std::vector<int> placed;
    void bucket_pop(const glm::dvec3&) override { ++bucket_pops; }
    void hit_effect(const BlockCell&, int, bool breaking) override { ++(breaking ? breaks : hits); }
    void place_fx_block(const BlockCell&, int block) override { placed.push_back(block); }
    // The interface's answers this fake keeps as they are.
    void saber_clash(const glm::dvec3& /*at*/) override {}
    void pickup_pop(const glm::dvec3& /*hero_pos*/) override {}
};

struct FakeReach final : HandReach {
    HandStrikeable* mob = nullptr;
    ViewTarget cube;
    std::optional<BlockCell> pod_cell;
    HandProp* pod = nullptr;
    HandStrikeable* mob_in_reach() override { return mob; }
    HandProp* pod_in_reach() override { return pod; }
    ViewTarget cube_prop_aim() override { return cube; }
    std::optional<BlockCell> pod_place_cell() override { return pod_cell; }
};

// Records each use handed over; the answers a test sets: a cat in reach, a
// dining table aimed and taking dishes, water in reach.
struct FakeUses final : UseActions {
    std::vector<std::string> calls;
    bool cat = false;
    bool table = false;
    bool water = false;
    void fish() override { calls.push_back("fish"); }
    bool offer_cat_food(int) override {
        if (cat) calls.push_back("cat");
        return cat;
    }
    void plant_potato() override { calls.push_back("plant_potato"); }
    void eat(int) override { calls.push_back("eat"); }
    bool dining_table_aimed() override { return table; }
    bool put_dish(int) override {
        if (table) calls.push_back("dish");
        return table;
    }
    void use_medicine(int) override { calls.push_back("medicine"); }
    void place_prop(int) override { calls.push_back("place_prop"); }
    void ore_scan() override { calls.push_back("ore_scan"); }
    void toggle_pager() override { calls.push_back("pager"); }
    void plant_sapling() override { calls.push_back("plant_sapling"); }
    void till_soil() override { calls.push_back("till_soil"); }
    void bucket_action(int) override { calls.push_back("bucket"); }
    void place_big(int) override { calls.push_back("place_big"); }
    bool water_in_reach() override { return water; }
    void fill_bucket() override { calls.push_back("fill_bucket"); }
};

// The middle of face 4; the hero stands on the grass of layer 64.
inline constexpr int FACE = 4, MID = 2176, GROUND_Y = 64;

inline BlockCell cell_at(int di, int dj, int y) { return {FACE, MID + di, MID + dj, y}; }

struct HandScene {
    FakeHero hero;
    FakeWorld world;
    FakeFx fx;
    FakeReach reach;
    FakeUses uses;
    Mining mining;
    BlockPlacer placer{{hero, world, fx, reach, uses}};

    explicit HandScene(int64_t seed = 7) : mining({hero, world, fx, reach, uses}, seed) {
        // Centre of the body 0.9 m above the ground's top.
        const glm::dvec3 dir = Geom::direction(FACE, MID + 0.5, MID + 0.5);
        hero.pos = dir * (Geom::layer_radius(GROUND_Y + 1) + 0.9);
        const auto axes = Geom::grid_axes(FACE, MID + 0.5, MID + 0.5);
        hero.aim = axes[0];
    }
    // Aims at a block with the cell in front of the given face.
    void aim(const BlockCell& block, const BlockCell& prev) {
        hero.aimed = TargetRecord{block, prev, Geom::block_center(prev.face, prev.i, prev.j, prev.y),
                                  world.get_block(block)};
    }
    void hold(int item, int count = 1) {
        hero.bag[item] = count;
        hero.selected = item;
    }
};

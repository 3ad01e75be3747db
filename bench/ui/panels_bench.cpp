// BM_CraftPanelRefresh: one redraw of the crafting panel at the workbench,
// as the hero asks for it after every bag change: all recipe rows through the
// station filter and the categories, the selected recipe's cells and the bag
// grid, with a bag of 49 kinds of item and a hero who scans 200 props near
// for the stations in reach.
// BM_ContainerRefresh: one redraw of the container panel on a full chest
// (98 cells used) with a bag of 49 kinds of item.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "frontend/settings.h"
#include "items/items.h"
#include "planet/vox.h"
#include "ui/hud.h"
#include "items/hud_container.h"
#include "ui/hud_player.h"

namespace {

class BenchHero final : public engine::Node, public HudPlayer {
public:
    BenchHero() : engine::Node("Player") {
        // 200 props around, a workbench and a furnace among them.
        for (int k = 0; k < 200; ++k)
            props.push_back({k == 17 ? ItemId(Vox::TABLE) : k == 90 ? ItemId(Vox::FURNACE) : ItemId(Items::CHEST),
                             {std::cos(k * 0.7) * (1.0 + k * 0.2), 0.0, std::sin(k * 0.7) * (1.0 + k * 0.2)}});
        std::vector<ItemId> ids(Items::item_ids().begin(), Items::item_ids().end());
        // Takes every third id until the bag holds BAG_CELLS kinds or the ids run out. Counts
        // follow the index and stay within 1 to 40: k = 39 gives 40, k = 42 gives 3.
        for (size_t k = 0; k < ids.size() && bag.size() < size_t(Items::BAG_CELLS); k += 3) {
            bag[ids[k]] = 1 + int(k % 40);
            order.push_back(ids[k]);
        }
    }
    struct Prop {
        ItemId item;
        // Offset from the hero, who counts as standing at the origin wherever the node is.
        glm::dvec3 at;
    };
    std::vector<Prop> props;
    Inventory bag;
    // The bag's kinds in the order they were added; a kind put into the bag must be added here
    // too.
    std::vector<ItemId> order;
    CraftState progress;

    void select_slot(int) override {}
    void bag_pressed() override {}
    bool save_game() override { return true; }
    void toggle_pause_menu(bool) override {}
    HudTutorial* running_tutorial() const override { return nullptr; }
    void apply_live_setting(std::string_view) override {}
    int tool_left_of(ItemId) const override { return 0; }
    bool pointer_free() const override { return true; }
    void capture_pointer(bool) override {}
    Stations stations_near() override {
        Stations s;
        for (const Prop& p : props) {
            const double d = std::sqrt(p.at.x * p.at.x + p.at.y * p.at.y + p.at.z * p.at.z);
            // Props spiral outwards at 1 + 0.2k, so the table (k = 17) lies at 4.4 and is in
            // reach, while the furnace (k = 90) lies at 19 and is not. The scan has no early exit,
            // so its cost covers the whole list.
            if (d > 4.5) continue;
            if (p.item == Vox::TABLE) s.table = true;
            if (p.item == Vox::FURNACE) s.furnace = true;
        }
        return s;
    }
    std::vector<ItemId> ordered_items() override { return order; }
    Inventory bag_contents() const override { return bag; }
    // Points at the live bag, unlike bag_contents(), which copies it.
    const Inventory* carried() const override { return &bag; }
    const CraftState* craft_progress() const override { return &progress; }
    // The rest of the hero's answers: a redraw of these panels asks none.
    void toggle_pager() override {}
    const std::map<ItemId, int>* gun_shots() const override { return nullptr; }
    bool try_craft(int) override { return false; }
    std::vector<ItemStack> unpinned_stacks() override { return {}; }
    std::vector<ItemId> belt() const override { return {}; }
    int belt_selected() const override { return 0; }
    Gear gear() const override { return {}; }
    void swap_slots(int, int) override {}
    void drop_item(ItemId, bool) override {}
    bool equip(std::string_view, ItemId) override { return false; }
    void unequip(std::string_view) override {}
    void toggle_torch() override {}
    void pin_to_slot(int, ItemId) override {}
    void give(ItemId, int) override {}
    int bag_room(ItemId) const override { return 0; }
    void take_from_bag(ItemId, int) override {}
    void toggle_pod_panel(engine::Node*) override {}
    PodStatus pod_status() const override { return {}; }
    std::string display_name() override { return {}; }
    bool eating_now() const override { return false; }
    void eat_item(ItemId) override {}
    void set_eat_after_give(ItemId) override {}
    void load_pod_bio() override {}
    HudContainer* station_container(std::string_view) override { return nullptr; }
    void take_station_output(HudContainer*) override {}
};

// A chest with one CHEST_STACK of each kind, filled until CHEST_CELLS kinds are in or the ids run
// out. Items that take a slot singly are skipped, as a stack of them would not fit one cell.
class FullChest final : public engine::Node, public HudContainer {
public:
    FullChest() : engine::Node("Chest") {
        int k = 0;
        for (ItemId id : Items::item_ids()) {
            if (Items::single_slot(id)) continue;
            contents[id] = Items::CHEST_STACK;
            if (++k == Items::CHEST_CELLS) break;
        }
    }
    Inventory contents;
    Inventory& container_bio() override { return contents; }
    int prints_left() const override { return -1; }
    ItemId container_item() const override { return Items::CHEST; }
};

struct PanelScene {
    // Declared before the tree so that it is destroyed after it: the HUD in the tree keeps a
    // pointer to these settings.
    Settings settings{"/nonexistent/lv_bench_settings.cfg", false};
    engine::SceneTree tree;
    BenchHero* hero = nullptr;
    HUD* hud = nullptr;
    PanelScene() {
        settings.load_all();
        hero = tree.root()->make_child<BenchHero>();
        auto h = std::make_unique<HUD>();
        h->settings = &settings;
        hud = static_cast<HUD*>(tree.root()->add_child(std::move(h)));
        hud->player = hero;
        // One frame runs here, once the player is set, so its work stays out of the timed loops.
        tree.frame(1.0 / 60.0);
    }
};

}  // namespace

static void BM_CraftPanelRefresh(benchmark::State& state) {
    PanelScene p;
    p.hud->toggle_crafting(true, p.hero->stations_near(), p.hero->bag, "table");
    // stations_near() is called inside the loop, so the prop scan is part of the measured time. No
    // tree frame runs here, so work left to the frame is not counted.
    for (auto _ : state) p.hud->refresh_crafting(p.hero->stations_near(), p.hero->bag);
    state.counters["recipes"] = double(Items::recipes().size());
    state.counters["bag_kinds"] = double(p.hero->bag.size());
}
BENCHMARK(BM_CraftPanelRefresh)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_ContainerRefresh(benchmark::State& state) {
    PanelScene p;
    auto* chest = p.tree.root()->make_child<FullChest>();
    p.hud->toggle_pod(true, chest);
    for (auto _ : state) p.hud->refresh_pod();
    // Counted from the chest itself, to show how full it really was during the run.
    state.counters["cells_used"] = double(Items::cells_used(chest->contents, true));
}
BENCHMARK(BM_ContainerRefresh)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
